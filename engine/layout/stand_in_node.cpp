// StandInNode: recorded members of a layout node without its own engine class.
#include "engine/layout/stand_in_node.h"

namespace engine {

RefPtr<StandInNode> StandInNode::create(const std::string& layoutType) {
    return RefPtr<StandInNode>(new StandInNode(layoutType));
}

const std::string& StandInNode::getMember(const std::string& key) const {
    static const std::string kNone;
    auto it = m_members.find(key);
    return it == m_members.end() ? kNone : it->second;
}

}  // namespace engine
