// LayoutReader: builds node trees and timelines from layout files (docs/layout-format.md).
// Each call returns a fresh instance; the file itself is read and checked once and kept parsed
// (clearCache drops the parsed files). A file that breaks the format or a limit gives one log line
// naming the file and the problem, and an empty node or an empty timeline, never a partial tree.
// Depends on: engine/node, engine/layout (documents, node types, Timeline), engine/base (Log).
#pragma once

#include <string>

#include "engine/base/ref_ptr.h"
#include "engine/layout/timeline.h"
#include "engine/node/node.h"

namespace engine {

class LayoutReader {
public:
    // The file's node tree, referenced layouts instantiated in place; a plain empty Node on failure.
    static RefPtr<Node> createNode(const std::string& file);
    // The file's timeline (unbound until run on a node); an empty timeline on failure.
    static RefPtr<Timeline> createTimeline(const std::string& file);
    static void clearCache();
};

}  // namespace engine
