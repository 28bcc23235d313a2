// LayoutDocument: node checks of one file, the cache by full path, and reference resolution with
// the limits counted across referenced files. Resolution is memoised per document, so a file
// referenced many times (or along many paths) is resolved once.
#include "engine/layout/layout_document.h"

#include <algorithm>
#include <map>

#include "engine/layout/layout_file_source.h"
#include "engine/layout/layout_node_types.h"
#include "engine/layout/timeline_parser.h"

namespace engine {
namespace {
using nlohmann::json;

// Takes a layout file from its name to a checked document with its references filled in; each
// stage reports failure as false or null plus a message in error. loadResolved finds the full
// path, loadParsed supplies the document from the cache or the disk, and resolve calls back into
// loadResolved for each reference. The chain passed along holds the paths being resolved at that
// moment, which is how a cycle is noticed. The cache is one static map without a lock, so loads
// and clears must not overlap between threads.
constexpr const char* kFormat = "sls-layout";
constexpr int kVersion = 1;

// Full path → parsed document. Holds documents whose resolution failed too (unresolved, without
// references held), so a failed resolution can never leave a cycle of owning pointers.
std::map<std::string, std::shared_ptr<LayoutDocument>>& cache() {
    // Built on the first call, so it exists even if a load runs during static initialisation.
    static std::map<std::string, std::shared_ptr<LayoutDocument>> documents;
    return documents;
}

// The constant false lets a check report and leave in one statement: where "root.pos" and problem
// "missing" give "root.pos: missing".
bool fail(std::string& error, const std::string& where, const std::string& problem) {
    error = where + ": " + problem;
    return false;
}

bool checkMembers(const json& node, const std::vector<LayoutMemberRule>& rules, const std::string& where,
                  std::string& error) {
    // Only names with a rule are looked up, so unknown members pass. An optional member may be
    // absent, but a present one must have its kind; an explicit null is refused.
    for (const auto& rule : rules) {
        const json* m = layout_json::member(node, rule.name);
        if (!m) {
            if (rule.required) return fail(error, where + "." + rule.name, "missing");
            continue;
        }
        if (!hasKind(*m, rule.kind))
            return fail(error, where + "." + rule.name, std::string("expected ") + kindName(rule.kind));
    }
    return true;
}

bool checkNode(const json& node, int depth, const std::string& where, LayoutDocument& doc, std::string& error) {
    // Both limits are tested before the node's content, so recursion stops at level 33 and the
    // walk at node 20001, whatever follows in the file.
    if (depth > LayoutLimits::kMaxDepth)
        return fail(error, where, "nesting deeper than " + std::to_string(LayoutLimits::kMaxDepth) + " levels");
    if (++doc.ownNodes > LayoutLimits::kMaxNodes)
        return fail(error, where, "more than " + std::to_string(LayoutLimits::kMaxNodes) + " nodes");
    if (!node.is_object()) return fail(error, where, "expected a node object");
    doc.ownDepth = std::max(doc.ownDepth, depth);
    if (!checkMembers(node, commonLayoutMembers(), where, error)) return false;
    // The common rules have just shown that type is present and a string, so this read cannot
    // throw.
    const std::string type = node["type"].get<std::string>();
    const LayoutNodeType* nodeType = findLayoutNodeType(type);
    // An unknown type is accepted here with only its common members checked.
    if (nodeType && !checkMembers(node, nodeType->members, where, error)) return false;
    // The depth stored is the wrapper's own level; resolve adds the referenced file's depth to it.
    if (type == "layout") doc.references.push_back({node["file"].get<std::string>(), depth});
    if (const json* children = layout_json::member(node, "children")) {
        for (size_t i = 0; i < children->size(); ++i)
            if (!checkNode((*children)[i], depth + 1, where + ".children[" + std::to_string(i) + "]", doc, error))
                return false;
    }
    return true;
}

std::shared_ptr<LayoutDocument> loadParsed(const std::string& fullPath, std::string& error) {
    auto& documents = cache();
    // A hit may be unresolved, because an earlier attempt failed or because it is still in
    // progress further up the chain; resolve tells these apart.
    if (auto it = documents.find(fullPath); it != documents.end()) return it->second;
    std::string text;
    if (!readLayoutText(fullPath, LayoutLimits::kMaxFileBytes, text, error)) return nullptr;
    // The false argument turns exceptions off, so bad syntax comes back as a discarded value.
    json parsed = json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        error = "not valid JSON";
        return nullptr;
    }
    auto doc = std::make_shared<LayoutDocument>();
    doc->fullPath = fullPath;
    if (!parseLayoutDocument(parsed, *doc, error)) return nullptr;
    // Stored only after every check has passed, so a file that failed is read again on the next
    // request.
    documents[fullPath] = doc;
    return doc;
}

std::shared_ptr<const LayoutDocument> loadResolved(const std::string& file, std::vector<std::string>& chain,
                                                   std::string& error);

bool resolve(LayoutDocument& doc, std::vector<std::string>& chain, std::string& error) {
    // Tested before the chain, so a document reached again along a second path returns at once.
    if (doc.resolved) return true;
    // If a references b and b references a, the chain is a, b when a comes up again, and the
    // message reads "reference cycle: a -> b -> a".
    if (std::find(chain.begin(), chain.end(), doc.fullPath) != chain.end()) {
        error = "reference cycle";
        for (size_t i = 0; i < chain.size(); ++i) error += (i ? " -> " : ": ") + chain[i];
        error += " -> " + doc.fullPath;
        return false;
    }
    chain.push_back(doc.fullPath);
    int depth = doc.ownDepth;
    size_t nodes = doc.ownNodes;
    // Gathered aside and moved into the document only once every reference has succeeded.
    std::unordered_map<std::string, std::shared_ptr<const LayoutDocument>> referenced;
    for (const auto& ref : doc.references) {
        auto found = referenced.find(ref.file);
        std::shared_ptr<const LayoutDocument> child;
        if (found != referenced.end()) {
            child = found->second;
        } else {
            std::string childError;
            child = loadResolved(ref.file, chain, childError);
            if (!child) {
                // A cycle names its whole chain already; other problems get the file they lie in.
                error = childError.rfind("reference cycle", 0) == 0 ? childError : ref.file + ": " + childError;
                return false;
            }
            referenced.emplace(ref.file, child);
        }
        // The child's root lies one level below its wrapper: a wrapper at level 3 and a child 4
        // levels deep reach level 7.
        depth = std::max(depth, ref.depth + child->totalDepth);
        // Added for each reference, repeated ones too, since each puts its own copy in the tree:
        // 50 own nodes and two references to a 100-node file make 250. The cap of one above the
        // limit still fails the test below.
        nodes = std::min(nodes + child->totalNodes, LayoutLimits::kMaxNodes + 1);
        if (depth > LayoutLimits::kMaxDepth)
            return fail(error, ref.file,
                        "nesting deeper than " + std::to_string(LayoutLimits::kMaxDepth) + " levels with references");
        if (nodes > LayoutLimits::kMaxNodes)
            return fail(error, ref.file,
                        "more than " + std::to_string(LayoutLimits::kMaxNodes) + " nodes with references");
    }
    // The failure returns skip this pop, which is harmless: a failure ends the whole load, and the
    // next load starts with an empty chain.
    chain.pop_back();
    doc.totalDepth = depth;
    doc.totalNodes = nodes;
    doc.referenced = std::move(referenced);
    doc.resolved = true;
    return true;
}

std::shared_ptr<const LayoutDocument> loadResolved(const std::string& file, std::vector<std::string>& chain,
                                                   std::string& error) {
    std::string fullPath = resolveLayoutPath(file);
    if (fullPath.empty()) {
        error = "file not found";
        return nullptr;
    }
    std::shared_ptr<LayoutDocument> doc = loadParsed(fullPath, error);
    // After a failed resolve the document stays cached unresolved, so a later load tries its
    // references again.
    if (!doc || !resolve(*doc, chain, error)) return nullptr;
    return doc;
}
}  // namespace

bool parseLayoutDocument(const json& parsed, LayoutDocument& doc, std::string& error) {
    if (!parsed.is_object()) return fail(error, "file", "expected an object");
    const json* format = layout_json::member(parsed, "format");
    if (!format || !format->is_string() || format->get<std::string>() != kFormat)
        return fail(error, "format", std::string("expected \"") + kFormat + "\"");
    const json* version = layout_json::member(parsed, "version");
    // The integer test comes before the read; a version written as 1.0 is a float and is refused.
    if (!version || !version->is_number_integer() || version->get<int64_t>() != kVersion)
        return fail(error, "version", "expected " + std::to_string(kVersion));
    const json* root = layout_json::member(parsed, "root");
    if (!root) return fail(error, "root", "missing");
    // Counts and references are added to what doc already holds, so the caller must pass a fresh
    // document.
    if (!checkNode(*root, 1, "root", doc, error)) return false;
    auto timeline = std::make_shared<TimelineData>();
    if (const json* t = layout_json::member(parsed, "timeline")) {
        if (!parseTimelineData(*t, *timeline, error)) return false;
    }
    doc.root = *root;
    doc.timeline = std::move(timeline);
    return true;
}

std::shared_ptr<const LayoutDocument> loadLayoutDocument(const std::string& file, std::string& error) {
    std::vector<std::string> chain;
    return loadResolved(file, chain, error);
}

// Documents already handed out live on through their shared pointers, together with those they
// reference.
void clearLayoutDocumentCache() { cache().clear(); }

}  // namespace engine
