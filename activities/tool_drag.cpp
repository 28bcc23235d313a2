/*
 * Carries one held tool from pick-up to its way home, leaving sound and movement to the screen. A
 * non-null `m_tool` is what counts as holding: pickUp sets it, release, finish or drop clears it,
 * and from then on follow, overlaps and both endings do nothing.
 */
#include "activities/tool_drag.h"

#include <algorithm>

#include "engine/node/node.h"
#include "framework/load_ad.h"

namespace activities {

void ToolDrag::pickUp(engine::Node* tool, engine::Vec2 home, int z, const std::string& loopSound, bool clickSound) {
    m_tool = tool;
    m_home = home;
    m_screen.onBtnTouchDrag(tool, clickSound);
    if (z >= 0) tool->setLocalZOrder(z);
    m_loop = loopSound.empty() ? 0 : m_screen.playEffect(loopSound, true);
}

void ToolDrag::follow(engine::Vec2 point) const {
    if (m_tool) m_tool->setPosition(point);
}

bool ToolDrag::overlaps(engine::Node* target) const { return m_tool && m_screen.checkCollosion(m_tool, target); }

void ToolDrag::release(bool bob) {
    if (!m_tool) return;
    // Cleared before the screen is called, so the drag already reads as empty during that call.
    engine::Node* tool = m_tool;
    m_tool = nullptr;
    m_screen.onBtnTouchEnded(tool, m_home, bob, true, true);
}

void ToolDrag::finish() {
    if (!m_tool) return;
    engine::Node* tool = m_tool;
    m_tool = nullptr;
    m_screen.resetPosition(tool, m_home);
}

ToolDrag::Rub ToolDrag::rub(engine::Node* target, int delta, bool touching) {
    if (!target || !touching) return Rub::Missed;
    // Summed as int and clamped before narrowing, since 250 + 10 would wrap to 4 in a uint8_t.
    const int opacity = std::clamp(static_cast<int>(target->getOpacity()) + delta, 0, 255);
    target->setOpacity(static_cast<uint8_t>(opacity));
    if (delta > 0 && opacity > kRubOnDone) {
        target->setOpacity(255);
        return Rub::Done;
    }
    if (delta < 0 && opacity <= kRubOffDone) {
        target->setOpacity(0);
        return Rub::Done;
    }
    return Rub::Rubbed;
}

}  // namespace activities
