// ProgressBar: a horizontal bar that shows the left part of its image, in proportion to a
// percentage from 0 to 100. The image is a child node at the bar's bottom-left corner; the bar takes
// its size. getVisibleRect() names the shown part in the bar's own space: what the drawing clips to.
// Depends on: engine/node (Node).
#pragma once

#include "engine/node/node.h"

namespace engine {

class ProgressBar : public Node {
public:
    static RefPtr<ProgressBar> create(Node* image = nullptr, float percentage = 100.0f);
    const char* getTypeName() const override { return "ProgressBar"; }

    void setImage(Node* image);
    Node* getImage() const { return m_image.get(); }
    // Clamped to [0, 100]; a non-finite value is refused.
    void setPercentage(float percentage);
    float getPercentage() const { return m_percentage; }
    Rect getVisibleRect() const;

protected:
    ProgressBar() = default;

private:
    RefPtr<Node> m_image;
    float m_percentage = 100.0f;
};

}  // namespace engine
