// TimelineData: the parsed, immutable timeline of one layout file (animations and tracks), shared
// by every Timeline made from that file. Built and validated by the layout document parser.
// Depends on: nothing but the standard library.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace engine {

enum class TimelineEase { Linear, SineIn, SineOut, SineInOut, CubicIn, CubicOut, CubicInOut, BackOut, Step };

// Eased progress for t in [0, 1].
float applyTimelineEase(TimelineEase ease, float t);

enum class TrackProperty { Position, Scale, Rotation, Opacity, Color, Visible, Image };

struct TimelineKey {
    int frame = 0;
    // position/scale: x, y; rotation/opacity: [0]; color: r, g, b; visible: [0] is 0 or 1.
    std::array<float, 3> value{};
    std::string image;  // image tracks only
    TimelineEase ease = TimelineEase::Linear;
};

struct TimelineTrack {
    int actionTag = 0;
    TrackProperty property = TrackProperty::Position;
    std::vector<TimelineKey> keys;  // never empty; sorted by frame (equal frames allowed)
};

struct AnimationInfo {
    std::string name;
    int startFrame = 0;
    int endFrame = 0;  // >= startFrame
};

struct TimelineData {
    float fps = 60.0f;  // > 0
    int duration = 0;   // the last frame
    std::vector<AnimationInfo> animations;
    std::vector<TimelineTrack> tracks;
};

}  // namespace engine
