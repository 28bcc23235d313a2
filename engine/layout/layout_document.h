// LayoutDocument: one layout file read, checked against the format and kept parsed, together with
// the documents it references. Documents are cached by full path; a document handed out has had
// every reference resolved and the limits checked across references (nesting depth, node count,
// cycles), so building a tree from it cannot fail half-way.
// Depends on: nlohmann-json, engine/layout (file source, node types, timeline data).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/layout/timeline_data.h"

namespace engine {

struct LayoutLimits {
    static constexpr size_t kMaxFileBytes = 4u * 1024u * 1024u;
    static constexpr int kMaxDepth = 32;         // levels of nodes, referenced layouts included
    static constexpr size_t kMaxNodes = 20000;   // nodes of the whole tree, referenced layouts included
};

struct LayoutDocument {
    std::string fullPath;
    nlohmann::json root;                          // the checked root node object
    std::shared_ptr<const TimelineData> timeline;  // never null (empty when the file has none)

    struct Reference {
        std::string file;  // as written in the `layout` node
        int depth = 0;     // level of the wrapper node in this file (the root is level 1)
    };
    std::vector<Reference> references;
    int ownDepth = 0;
    size_t ownNodes = 0;

    // Set when the references are resolved.
    bool resolved = false;
    int totalDepth = 0;
    size_t totalNodes = 0;
    std::unordered_map<std::string, std::shared_ptr<const LayoutDocument>> referenced;
};

// The resolved document of a file, or null with the problem in `error` (naming the referenced file
// when the problem lies in one).
std::shared_ptr<const LayoutDocument> loadLayoutDocument(const std::string& file, std::string& error);
void clearLayoutDocumentCache();

// Checks a parsed file and fills the document (references left unresolved); false with the problem.
bool parseLayoutDocument(const nlohmann::json& json, LayoutDocument& document, std::string& error);

}  // namespace engine
