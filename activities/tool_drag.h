// ToolDrag: a tool that the child holds and drags over a target, as the spa, repairing and
// cleaning activities use them. It keeps which tool is held and where its home is, makes the tool
// follow the finger, tests it against a target by bounding box (`checkCollosion`), plays the
// tool's looping sound while it is held, and sends it home: bobbing when the finger lets go early
// (`onBtnTouchEnded`), straight when the step is done. Rubbing, which changes a target's opacity
// by a fixed amount per move event until a threshold, is `rub`.
// The activity owns one ToolDrag and configures each pick-up from its step table; the helper keeps
// no timing of its own: every movement is one of the screen's effects (framework/animations.h).
// Depends on: framework/load_ad.h (the screen's effects and sounds), engine/node.
#pragma once

#include <string>

#include "engine/math/vec2.h"
#include "engine/services/audio/audio_engine.h"

class loadAd;
namespace engine {
class Node;
}

namespace activities {

class ToolDrag {
public:
    // Opacity rubbed on rises to the top (done above kRubOnDone, snapped to 255); rubbed off, it
    // falls to the bottom (done at kRubOffDone or less, snapped to 0).
    static constexpr int kRubOnDone = 230;
    static constexpr int kRubOffDone = 19;

    enum class Rub { Missed, Rubbed, Done };

    explicit ToolDrag(loadAd& screen) : m_screen(screen) {}

    // The finger takes the tool: its bobbing stops (with the button sound when `clickSound`), it
    // comes to the front at `z` (unless z is negative) and `loopSound` (unless empty) loops.
    void pickUp(engine::Node* tool, engine::Vec2 home, int z, const std::string& loopSound, bool clickSound = true);
    bool isHolding() const { return m_tool != nullptr; }
    bool isHolding(const engine::Node* tool) const { return tool && m_tool == tool; }
    engine::Node* tool() const { return m_tool; }
    engine::Vec2 home() const { return m_home; }

    // The held tool's position becomes the finger's point (in the tool's parent's space).
    void follow(engine::Vec2 point) const;
    // Whether the held tool's bounding box meets the target's (both in their parents' space).
    bool overlaps(engine::Node* target) const;

    // The finger let go before the step was done: home in 0.5 s, bobbing there unless `bob` is
    // false; every effect stops and the hand hides. The opacity rubbed so far stays.
    void release(bool bob = true);
    // The step is done: the tool slides home in 0.5 s without bobbing; nothing is held any more.
    void finish();
    // Nothing is held any more; the tool stays where it is (the activity moves it itself).
    void drop() { m_tool = nullptr; }

    // One move event of rubbing: when `touching`, the target's opacity moves by `delta` (positive:
    // rubbed on, negative: rubbed off); Done once it passes its threshold, snapped to the end.
    static Rub rub(engine::Node* target, int delta, bool touching);

private:
    loadAd& m_screen;
    engine::Node* m_tool = nullptr;  // owned by the scene's child tree
    engine::Vec2 m_home;
    engine::EffectId m_loop = 0;
};

}  // namespace activities
