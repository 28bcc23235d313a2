// Timeline: the animations of a layout file, run as an action on a node (usually the node loaded
// from the same file, or a set that contains it). On start, each track binds by action tag to the
// first node in depth-first pre-order under the target (the target first); a track with no such
// node is ignored. The timeline is never done: it idles until told to play, and a play-once
// animation stays on its end frame.
// Frames advance at fps frames per second of game time; fractional frames carry over between
// steps. While a frame range plays, only the tracks with a key at or after its start frame and
// before its end frame are applied, so instances of one file playing different animations on one
// set leave each other's nodes alone; going to a frame and pausing applies every track.
// Depends on: engine/actions (Action), engine/node, engine/layout/timeline_data.h.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/action.h"
#include "engine/base/ref_ptr.h"
#include "engine/layout/timeline_data.h"

namespace engine {

class Node;

class Timeline : public Action {
public:
    // A timeline over the data; null data gives an empty timeline (no animations, no tracks).
    static RefPtr<Timeline> create(std::shared_ptr<const TimelineData> data);

    void startWithTarget(Node* target) override;
    void stop() override;
    float step(float dt) override;
    bool isDone() const override { return false; }
    // The same data, fresh playing state.
    RefPtr<Action> clone() const override;

    // Plays the named animation from its start frame; false (and a log line) if there is none.
    bool play(const std::string& name, bool loop);
    // Plays frames start..end; a range with end < start is refused with a log line.
    void gotoFrameAndPlay(int startFrame, int endFrame, bool loop);
    // Plays from the frame to the timeline's last frame.
    void gotoFrameAndPlay(int startFrame, bool loop) { gotoFrameAndPlay(startFrame, getDuration(), loop); }
    // Applies the frame to every track and stops there.
    void gotoFrameAndPause(int frame);
    void pause();
    // Continues a paused range; a play-once range that has reached its end stays there.
    void resume();

    int getCurrentFrame() const;
    bool isPlaying() const { return m_playing; }
    bool isLooping() const { return m_loop; }
    int getStartFrame() const { return m_startFrame; }
    int getEndFrame() const { return m_endFrame; }

    bool hasAnimation(const std::string& name) const { return getAnimationInfo(name) != nullptr; }
    // The named animation's frame range, or null.
    const AnimationInfo* getAnimationInfo(const std::string& name) const;
    const std::vector<AnimationInfo>& getAnimations() const { return m_data->animations; }
    int getDuration() const { return m_data->duration; }
    float getFps() const { return m_data->fps; }
    bool isEmpty() const { return m_data->tracks.empty() && m_data->animations.empty(); }
    // Tracks that found a node when the timeline started.
    size_t getBoundTrackCount() const;

    // Called when a play-once range reaches its end frame (after the frame is applied).
    void setLastFrameCallback(std::function<void()> callback) { m_lastFrameCallback = std::move(callback); }

private:
    explicit Timeline(std::shared_ptr<const TimelineData> data);
    void bindTracks(Node* target);
    void selectTracks(int startFrame, int endFrame);
    void applyFrame(int frame);
    void applyTrack(size_t index, int frame);

    std::shared_ptr<const TimelineData> m_data;  // never null
    std::vector<WeakRef<Node>> m_bindings;       // per track; empty until started
    std::vector<int> m_appliedImageKey;          // per track: key index last applied (image tracks)
    std::vector<size_t> m_activeTracks;          // tracks the current range drives

    double m_position = 0.0;  // current frame, fractional
    int m_startFrame = 0;
    int m_endFrame = 0;
    bool m_playing = false;
    bool m_loop = false;
    bool m_hasRange = false;  // set by a play or go-to call
    std::function<void()> m_lastFrameCallback;
};

}  // namespace engine
