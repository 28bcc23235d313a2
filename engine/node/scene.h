// Scene: the root of a screen's tree; what the director runs. Its position is its bottom-left corner
// and it covers the design area.
#pragma once

#include "engine/node/node.h"

namespace engine {

class Scene : public Node {
public:
    static RefPtr<Scene> create();
    const char* getTypeName() const override { return "Scene"; }

protected:
    Scene();
};

}  // namespace engine
