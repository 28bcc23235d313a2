// Node dump: the running scene's tree as JSON, for scenario `dump` lines and reviewers.
// Each node: name, tag, type, pos, anchor, size, scale, rot, opacity, visible, z, box (its bounding
// box in design pixels of the screen) and children.
#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Node;
}

namespace host {

nlohmann::ordered_json dumpNode(const engine::Node& node);

}  // namespace host
