// Animate: frame animation. Frames are shown one after the other, each for its own delay; the
// duration is the sum of the delays, and the last frame stays shown at the end.
// A frame is a call-back that shows it on the target (a sprite sets its image), which keeps this
// action independent of the sprite classes: the renderer side builds frames as
//   AnimationFrame{[frame](Node* n) { static_cast<Sprite*>(n)->setSpriteFrame(frame); }, 0.1f}.
// Only the frame reached at each update is applied; frames skipped by a long step are not.
// Depends on: engine/actions/action_interval.h.
#pragma once

#include <functional>
#include <vector>

#include "engine/actions/action_interval.h"

namespace engine {

struct AnimationFrame {
    std::function<void(Node* target)> apply;  // shows the frame; may be empty (shows nothing)
    float delay = 0.0f;                       // seconds; non-finite or negative counts as 0
};

class Animate : public ActionInterval {
public:
    static RefPtr<Animate> create(std::vector<AnimationFrame> frames);
    // Every frame for the same delay.
    static RefPtr<Animate> create(float delayPerFrame, const std::vector<std::function<void(Node*)>>& frames);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    size_t getFrameCount() const { return m_frames.size(); }

private:
    Animate(std::vector<AnimationFrame> frames, float duration);
    std::vector<AnimationFrame> m_frames;
    std::vector<double> m_starts;  // start time of each frame, ascending
    long m_shown = -1;             // index of the frame last applied; reset by startWithTarget
};

}  // namespace engine
