// StandInNode: a plain node that a layout makes for a node type whose engine class is not in use
// (yet); it keeps the layout type name and the type's string members (image, text, file, ...) so
// that the tree keeps its shape and its content can be inspected.
// Depends on: engine/node.
#pragma once

#include <map>
#include <string>

#include "engine/node/node.h"

namespace engine {

class StandInNode : public Node {
public:
    static RefPtr<StandInNode> create(const std::string& layoutType);

    const char* getTypeName() const override { return "StandInNode"; }
    const std::string& getLayoutType() const { return m_layoutType; }
    // A recorded member ("" when absent). Timelines record image swaps under "image".
    const std::string& getMember(const std::string& key) const;
    void setMember(const std::string& key, const std::string& value) { m_members[key] = value; }

private:
    explicit StandInNode(std::string layoutType) : m_layoutType(std::move(layoutType)) {}

    std::string m_layoutType;
    std::map<std::string, std::string> m_members;
};

}  // namespace engine
