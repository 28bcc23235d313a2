// View: the device frame and the design area mapped onto it. The game designs for 960 × 640; under
// the exact-fit policy the design area is stretched to the whole frame, each axis on its own.
#pragma once

#include <string>

#include "engine/math/rect.h"

namespace engine {

enum class ResolutionPolicy { ExactFit, ShowAll, NoBorder };

class View {
public:
    explicit View(std::string name = "view") : m_name(std::move(name)) {}

    const std::string& getName() const { return m_name; }
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return m_frameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return m_designSize; }
    ResolutionPolicy getResolutionPolicy() const { return m_policy; }
    // Frame pixels per design pixel.
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // The part of the design area that is on screen, in design pixels.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // The rectangle of the frame, in frame pixels, that the design area is drawn into.
    Rect getViewport() const;
    // Frame pixel (origin top-left, as windows report it) to design pixel (origin bottom-left).
    Vec2 frameToDesign(Vec2 framePoint) const;

    // The largest rectangle of `shape`'s proportions inside `outer`, centred, in whole pixels
    // (origin top-left): where a window shows the device frame, with bars around it.
    static Rect letterbox(Size outer, Size shape);

private:
    void update();

    std::string m_name;
    Size m_frameSize{960.0f, 640.0f};
    Size m_designSize{960.0f, 640.0f};
    ResolutionPolicy m_policy = ResolutionPolicy::ExactFit;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
};

}  // namespace engine
