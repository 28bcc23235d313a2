// ProgressBar: a horizontal bar that shows the left part of its image, in proportion to a
// percentage from 0 to 100. The image is a child node at the bar's bottom-left corner; the bar takes
// its size. getVisibleRect() names the shown part in the bar's own space; a sprite image is cut to
// it (its texture rectangle keeps the left part). ProgressTo drives the bar.
// Depends on: engine/node (Node), engine/render (Sprite), engine/actions (ProgressTarget).
#pragma once

#include <string>

#include "engine/actions/progress_target.h"
#include "engine/node/node.h"

namespace engine {

class ProgressBar : public Node, public ProgressTarget {
public:
    static RefPtr<ProgressBar> create(Node* image = nullptr, float percentage = 100.0f);
    static RefPtr<ProgressBar> create(const std::string& imageFile, float percentage = 100.0f);
    const char* getTypeName() const override { return "ProgressBar"; }

    void setImage(Node* image);
    Node* getImage() const { return m_image.get(); }
    // Clamped to [0, 100]; a non-finite value is refused.
    void setPercentage(float percentage) override;
    float getPercentage() const override { return m_percentage; }
    Rect getVisibleRect() const;

protected:
    ProgressBar() = default;

private:
    void cutImage();

    RefPtr<Node> m_image;
    Rect m_fullTextureRect;  // a sprite image's whole rectangle, taken when the image is set
    float m_percentage = 100.0f;
};

}  // namespace engine
