// Timeline member checks and conversion to TimelineData.
#include "engine/layout/timeline_parser.h"

#include <algorithm>

#include "engine/layout/layout_json.h"

namespace engine {
namespace {
using nlohmann::json;

// Ties a property name in the file to the track property and to the kind each key's value must
// have.
struct PropertyName {
    const char* name;
    TrackProperty property;
    MemberKind kind;
};
// parseKey converts by the kind given here, so a property with a new kind also needs a case there,
// and a new property needs handling in Timeline::applyTrack.
constexpr PropertyName kProperties[] = {
    {"position", TrackProperty::Position, MemberKind::Vec2}, {"scale", TrackProperty::Scale, MemberKind::Vec2},
    {"rotation", TrackProperty::Rotation, MemberKind::Number}, {"opacity", TrackProperty::Opacity, MemberKind::Byte},
    {"color", TrackProperty::Color, MemberKind::Color},        {"visible", TrackProperty::Visible, MemberKind::Bool},
    {"image", TrackProperty::Image, MemberKind::String},
};

struct EaseName {
    const char* name;
    TimelineEase ease;
};
constexpr EaseName kEases[] = {
    {"linear", TimelineEase::Linear},       {"sineIn", TimelineEase::SineIn},     {"sineOut", TimelineEase::SineOut},
    {"sineInOut", TimelineEase::SineInOut}, {"cubicIn", TimelineEase::CubicIn},   {"cubicOut", TimelineEase::CubicOut},
    {"cubicInOut", TimelineEase::CubicInOut}, {"backOut", TimelineEase::BackOut}, {"step", TimelineEase::Step},
};

// Returns false so that a check can report and leave in one statement. The nested paths give
// messages such as "timeline.tracks[2].keys[0].frame: missing".
bool fail(std::string& error, const std::string& where, const std::string& problem) {
    error = where + ": " + problem;
    return false;
}

// A member that must be present with the kind, or may be absent when optional.
bool check(const json& object, const char* key, MemberKind kind, bool required, const std::string& where,
           std::string& error) {
    const json* m = layout_json::member(object, key);
    if (!m) return required ? fail(error, where + "." + key, "missing") : true;
    if (!hasKind(*m, kind)) return fail(error, where + "." + key, std::string("expected ") + kindName(kind));
    return true;
}

// An absent member reads as 0 and passes, so a required one needs check as well. Call check first
// in any case, so that the value is known to be an integer.
bool nonNegative(const json& object, const char* key, const std::string& where, std::string& error) {
    if (layout_json::getInt(object, key, 0) >= 0) return true;
    return fail(error, where + "." + key, "negative frame");
}

bool parseKey(const json& k, const PropertyName& prop, const std::string& where, TimelineKey& key,
              std::string& error) {
    if (!k.is_object()) return fail(error, where, "expected an object");
    // The order counts: each test stops the chain on failure, so the reads below meet only members
    // that are present and of the right kind.
    if (!check(k, "frame", MemberKind::Int, true, where, error) || !nonNegative(k, "frame", where, error) ||
        !check(k, "value", prop.kind, true, where, error) || !check(k, "ease", MemberKind::String, false, where, error))
        return false;
    key.frame = k["frame"].get<int>();
    const json& v = k["value"];
    // Numbers fill value from the front and leave the remaining slots at 0; a string goes to image
    // and leaves value all zeros. Booleans become 1 or 0, which applyTrack compares with 0.
    switch (prop.kind) {
        case MemberKind::Vec2: key.value = {v[0].get<float>(), v[1].get<float>(), 0.0f}; break;
        case MemberKind::Color: key.value = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()}; break;
        case MemberKind::Number:
        case MemberKind::Byte: key.value = {v.get<float>(), 0.0f, 0.0f}; break;
        case MemberKind::Bool: key.value = {v.get<bool>() ? 1.0f : 0.0f, 0.0f, 0.0f}; break;
        case MemberKind::String: key.image = v.get<std::string>(); break;
        default: break;
    }
    std::string ease = layout_json::getString(k, "ease", "linear");
    // A name missing from kEases is no error: the key stays linear.
    key.ease = TimelineEase::Linear;
    for (const auto& e : kEases)
        if (ease == e.name) key.ease = e.ease;
    return true;
}

// Appends at most one track to data. True means the file may go on loading, not that a track was
// added.
bool parseTrack(const json& t, const std::string& where, TimelineData& data, std::string& error) {
    if (!t.is_object()) return fail(error, where, "expected an object");
    if (!check(t, "actionTag", MemberKind::Int, true, where, error) ||
        !check(t, "property", MemberKind::String, true, where, error) ||
        !check(t, "keys", MemberKind::Array, true, where, error))
        return false;
    const std::string property = t["property"].get<std::string>();
    // Stays null for an unknown name. The track is then dropped before its keys are looked at, so
    // their contents cannot make the file fail.
    const PropertyName* prop = nullptr;
    for (const auto& p : kProperties)
        if (property == p.name) prop = &p;
    // A property this build does not know: the track is skipped.
    if (!prop) return true;
    const json& keys = t["keys"];
    // Filled locally and moved into data only after every key has passed.
    TimelineTrack track;
    track.actionTag = t["actionTag"].get<int>();
    track.property = prop->property;
    for (size_t i = 0; i < keys.size(); ++i) {
        TimelineKey key;
        if (!parseKey(keys[i], *prop, where + ".keys[" + std::to_string(i) + "]", key, error)) return false;
        // Timeline finds keys by binary search and relies on this order. Equal frames are let
        // through and make a jump: frames 0, 10, 10 pass, while 0, 10, 5 fails.
        if (!track.keys.empty() && key.frame < track.keys.back().frame)
            return fail(error, where + ".keys", "not sorted by frame");
        track.keys.push_back(std::move(key));
    }
    // A track without keys drives nothing.
    if (!track.keys.empty()) data.tracks.push_back(std::move(track));
    return true;
}
}  // namespace
// Fills data as it goes, so after a false return it may hold part of the timeline. Animations and
// tracks are appended, so data should come in empty.
bool parseTimelineData(const json& timeline, TimelineData& data, std::string& error) {
    const std::string where = "timeline";
    if (!timeline.is_object()) return fail(error, where, "expected an object");
    if (!check(timeline, "fps", MemberKind::Number, false, where, error) ||
        !check(timeline, "duration", MemberKind::Int, false, where, error) ||
        !nonNegative(timeline, "duration", where, error) ||
        !check(timeline, "animations", MemberKind::Array, false, where, error) ||
        !check(timeline, "tracks", MemberKind::Array, false, where, error))
        return false;
    data.fps = layout_json::getFloat(timeline, "fps", 60.0f);
    // Written as a negated comparison so that a NaN is refused too. Timeline::step multiplies time
    // by fps; zero would freeze playback and a negative rate would run it backwards.
    if (!(data.fps > 0.0f)) return fail(error, where + ".fps", "not positive");
    int lastFrame = 0;

    if (const json* animations = layout_json::member(timeline, "animations")) {
        for (size_t i = 0; i < animations->size(); ++i) {
            const json& a = (*animations)[i];
            std::string aw = where + ".animations[" + std::to_string(i) + "]";
            if (!a.is_object()) return fail(error, aw, "expected an object");
            if (!check(a, "name", MemberKind::String, true, aw, error) ||
                !check(a, "start", MemberKind::Int, true, aw, error) ||
                !check(a, "end", MemberKind::Int, true, aw, error) || !nonNegative(a, "start", aw, error))
                return false;
            AnimationInfo info{a["name"].get<std::string>(), a["start"].get<int>(), a["end"].get<int>()};
            // Equal frames are allowed and make a one-frame animation. As start is already known
            // to be non-negative, this test also rules out a negative end.
            if (info.endFrame < info.startFrame) return fail(error, aw, "end before start");
            lastFrame = std::max(lastFrame, info.endFrame);
            data.animations.push_back(std::move(info));
        }
    }
    if (const json* tracks = layout_json::member(timeline, "tracks")) {
        for (size_t i = 0; i < tracks->size(); ++i)
            if (!parseTrack((*tracks)[i], where + ".tracks[" + std::to_string(i) + "]", data, error)) return false;
    }
    // Keys are sorted and keyless tracks were dropped, so back() exists and is the track's latest
    // frame. Skipped tracks do not count.
    for (const auto& t : data.tracks) lastFrame = std::max(lastFrame, t.keys.back().frame);
    // A duration in the file wins, even when it is shorter than the content. With an animation
    // ending at 40 and a last key at 55, the result is 55 if none is given, but 30 if the file
    // says 30. Playing from a frame without naming an end stops there.
    data.duration = layout_json::getInt(timeline, "duration", lastFrame);
    return true;
}

}  // namespace engine
