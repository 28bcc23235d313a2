// Timeline: binding by action tag, frame stepping with carried fractions, and applying key values.
#include "engine/layout/timeline.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/base/log.h"
#include "engine/layout/layout_node_types.h"
#include "engine/node/node.h"

namespace engine {
namespace {
// Slack for frame comparisons: 1/30 s steps of a 60-fps timeline sum to 1.9999999 or 2.0000001.
constexpr double kFrameSlack = 1e-4;

// One shared instance stands in for null data, which lets the other methods read m_data without a
// null check.
const std::shared_ptr<const TimelineData>& emptyData() {
    static const std::shared_ptr<const TimelineData> empty = std::make_shared<TimelineData>();
    return empty;
}

// Rounds, then clamps: 254.6 gives 255 and -3 gives 0. The clamp matters because BackOut
// overshoots; a fade from 0 to 255 peaks near 280, which a bare cast would wrap to a small number.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

// Index of the last key at or before the frame, or -1 when the frame is before the first key.
int keyAtOrBefore(const std::vector<TimelineKey>& keys, int frame) {
    // With equal frames the last key wins: for keys at 0, 10, 10, 20 and frame 10 the search stops
    // at index 3, giving 2.
    auto it = std::upper_bound(keys.begin(), keys.end(), frame,
                               [](int f, const TimelineKey& k) { return f < k.frame; });
    return static_cast<int>(it - keys.begin()) - 1;
}
}  // namespace

RefPtr<Timeline> Timeline::create(std::shared_ptr<const TimelineData> data) {
    return RefPtr<Timeline>(new Timeline(data ? std::move(data) : emptyData()));
}

Timeline::Timeline(std::shared_ptr<const TimelineData> data) : m_data(std::move(data)) {}

// Only the data carries over; range, position, bindings and the last-frame callback do not.
RefPtr<Action> Timeline::clone() const { return create(m_data); }

void Timeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // Binding comes before applyFrame, which does nothing while m_bindings is empty.
    bindTracks(target);
    // A range asked for before the timeline ran shows its current frame now.
    if (m_hasRange) applyFrame(getCurrentFrame());
}

// The range and position survive, so a later startWithTarget shows the same frame again, paused
// until resume or a new play call.
void Timeline::stop() {
    m_playing = false;
    m_bindings.clear();
    Action::stop();
}

void Timeline::bindTracks(Node* target) {
    m_bindings.assign(m_data->tracks.size(), WeakRef<Node>());
    // -2 matches no key index, so the first image key is applied after every start.
    m_appliedImageKey.assign(m_data->tracks.size(), -2);
    if (!target || m_data->tracks.empty()) return;
    std::unordered_map<int, Node*> firstByTag;
    std::vector<Node*> pending{target};  // explicit stack: pre-order, children in listed order
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        // emplace keeps the entry already there, so the first node in visiting order wins a
        // duplicated tag. Tag 0 counts as no tag, and a track with action tag 0 stays unbound.
        if (node->getActionTag() != 0) firstByTag.emplace(node->getActionTag(), node);
        const auto& children = node->getChildren();
        // Pushed in reverse so that the first child is popped first: children A, B go on as B, A
        // and come off as A, B.
        for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(it->get());
    }
    for (size_t i = 0; i < m_data->tracks.size(); ++i) {
        auto found = firstByTag.find(m_data->tracks[i].actionTag);
        if (found != firstByTag.end()) m_bindings[i].reset(found->second);
    }
}

size_t Timeline::getBoundTrackCount() const {
    return static_cast<size_t>(
        std::count_if(m_bindings.begin(), m_bindings.end(), [](const WeakRef<Node>& w) { return !w.expired(); }));
}

// The pointer refers into m_data and lasts as long as that data does. If two animations share a
// name, the first is returned.
const AnimationInfo* Timeline::getAnimationInfo(const std::string& name) const {
    for (const auto& a : m_data->animations)
        if (a.name == name) return &a;
    return nullptr;
}

bool Timeline::play(const std::string& name, bool loop) {
    const AnimationInfo* info = getAnimationInfo(name);
    if (!info) {
        Log::warning("engine", "Timeline::play: no animation named \"%s\"", name.c_str());
        return false;
    }
    gotoFrameAndPlay(info->startFrame, info->endFrame, loop);
    return true;
}

void Timeline::gotoFrameAndPlay(int startFrame, int endFrame, bool loop) {
    // Checked before any state changes, so a refused call leaves the current range playing.
    if (endFrame < startFrame) {
        Log::warning("engine", "Timeline::gotoFrameAndPlay: end frame %d before start frame %d", endFrame, startFrame);
        return;
    }
    m_startFrame = startFrame;
    m_endFrame = endFrame;
    m_loop = loop;
    m_playing = true;
    m_hasRange = true;
    m_position = startFrame;
    selectTracks(startFrame, endFrame);
    // Without a target the range is only stored; startWithTarget then shows its frame.
    if (m_target) applyFrame(startFrame);
}

void Timeline::gotoFrameAndPause(int frame) {
    m_startFrame = frame;
    // Start and end are the same frame and looping is off, so resume finds the range already at
    // its end and leaves it paused.
    m_endFrame = frame;
    m_loop = false;
    m_playing = false;
    m_hasRange = true;
    m_position = frame;
    m_activeTracks.resize(m_data->tracks.size());
    for (size_t i = 0; i < m_activeTracks.size(); ++i) m_activeTracks[i] = i;
    if (m_target) applyFrame(frame);
}

void Timeline::pause() { m_playing = false; }

void Timeline::resume() {
    if (!m_hasRange) return;
    if (!m_loop && m_position + kFrameSlack >= m_endFrame) return;
    m_playing = true;
}

// The slack is added before rounding down, so 1.9999999 counts as frame 2, not 1.
int Timeline::getCurrentFrame() const { return static_cast<int>(std::floor(m_position + kFrameSlack)); }

void Timeline::selectTracks(int startFrame, int endFrame) {
    m_activeTracks.clear();
    for (size_t i = 0; i < m_data->tracks.size(); ++i) {
        const auto& keys = m_data->tracks[i].keys;
        // Only the first key at or after the start matters. With ranges 0..10 and 10..20, a track
        // whose keys are at 10 and 20 is left out of the first and taken by the second. A track
        // with keys at 0 and 30 is left out of 10..20, although its value changes across it.
        auto first = std::lower_bound(keys.begin(), keys.end(), startFrame,
                                      [](const TimelineKey& k, int f) { return k.frame < f; });
        // A key on the end frame alone does not count: adjacent ranges share their boundary
        // frame, and the track that starts there belongs to the next range.
        bool inside = first != keys.end() &&
                      (first->frame < endFrame || (startFrame == endFrame && first->frame == endFrame));
        if (inside) m_activeTracks.push_back(i);
    }
}

float Timeline::step(float dt) {
    if (!m_playing || !m_target) return 0.0f;
    m_position += static_cast<double>(dt) * m_data->fps;
    bool finished = false;
    if (m_position + kFrameSlack >= m_endFrame) {
        if (!m_loop) {
            m_position = m_endFrame;
            m_playing = false;
            finished = true;
        } else if (m_position > m_endFrame + kFrameSlack) {
            double length = m_endFrame - m_startFrame;
            // Keeps the overshoot: in range 10..20, position 21.5 becomes 11.5. Landing on the end
            // frame within the slack does not wrap, so that frame is shown too. A zero-length
            // range goes back to its start, since fmod by zero gives no number.
            m_position = length > 0.0 ? m_startFrame + std::fmod(m_position - m_startFrame, length) : m_startFrame;
        }
    }
    applyFrame(getCurrentFrame());
    if (finished && m_lastFrameCallback) {
        RefPtr<Timeline> keep(this);  // the call-back may stop this action or drop its node
        // Called through a copy, because the callback may set a new one and so destroy the stored
        // function while it runs. Playing is already off here, so it can also start another range.
        auto callback = m_lastFrameCallback;
        callback();
    }
    return 0.0f;
}

void Timeline::applyFrame(int frame) {
    if (m_bindings.empty()) return;
    for (size_t index : m_activeTracks) applyTrack(index, frame);
}

void Timeline::applyTrack(size_t index, int frame) {
    // Bindings are weak, so a node destroyed during playback is just skipped.
    Node* node = m_bindings[index].get();
    if (!node) return;
    const TimelineTrack& track = m_data->tracks[index];
    const auto& keys = track.keys;
    int at = keyAtOrBefore(keys, frame);

    if (track.property == TrackProperty::Visible || track.property == TrackProperty::Image) {
        // These properties switch at a key instead of blending; before the first key, the first
        // key's value already holds.
        int k = std::max(at, 0);
        if (track.property == TrackProperty::Visible) {
            node->setVisible(keys[k].value[0] != 0.0f);
        } else if (m_appliedImageKey[index] != k) {
            // Remembering the key avoids setting the same image on every step. An image changed
            // from elsewhere therefore stays until another key is reached or the timeline is
            // started again.
            m_appliedImageKey[index] = k;
            setLayoutNodeImage(node, keys[k].image);
        }
        return;
    }

    std::array<float, 3> v;
    if (at < 0) {
        v = keys.front().value;
    } else if (static_cast<size_t>(at) + 1 >= keys.size()) {
        v = keys.back().value;
    } else {
        const TimelineKey& a = keys[at];
        const TimelineKey& b = keys[at + 1];  // b.frame > frame >= a.frame
        // The frames differ even when keys share a frame, because keyAtOrBefore picks the last of
        // the equals, so the divisor is not zero. Keys at 10 and 20 give t = 0.5 on frame 15.
        float t = static_cast<float>(frame - a.frame) / static_cast<float>(b.frame - a.frame);
        // The earlier key's ease shapes the stretch up to the next key; the last key's ease has no
        // effect.
        float e = applyTimelineEase(a.ease, t);
        for (size_t i = 0; i < 3; ++i) v[i] = a.value[i] + (b.value[i] - a.value[i]) * e;
    }
    switch (track.property) {
        case TrackProperty::Position: node->setPosition(v[0], v[1]); break;
        case TrackProperty::Scale: node->setScale(v[0], v[1]); break;
        case TrackProperty::Rotation: node->setRotation(v[0]); break;
        case TrackProperty::Opacity: node->setOpacity(toByte(v[0])); break;
        case TrackProperty::Color: node->setColor(Color3B{toByte(v[0]), toByte(v[1]), toByte(v[2])}); break;
        case TrackProperty::Visible:
        case TrackProperty::Image: break;
    }
}

}  // namespace engine
