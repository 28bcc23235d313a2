// The values in which the seven activity scenes differ: one row per activity, read by the shared
// skeleton (ActivityScene). Positions are design pixels of the 960 × 640 area; times are seconds.
// Depends on: engine/math, framework/screen_routes.h (the screen each next button opens).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "framework/screen_routes.h"
#include "engine/math/vec2.h"

namespace activities {

using framework::Screen;

enum class ActivityId { Eating, Spa, Makeup, Dressup, Playing, Repairing, Cleaning };
inline constexpr int kActivityCount = 7;

// A walk from a node down to one of its descendants: each step picks a child by tag, or by name
// when the step's name is not empty.
struct NodeStep {
    int tag = -1;
    std::string name;
};
using NodePath = std::vector<NodeStep>;

struct ActivityValues {
    ActivityId id;
    Screen screen;                 // this activity's own screen
    bool physics;                  // accelerometer listener (the physics world has no visible effect)
    std::string layoutFile;
    int layoutZ;
    int waveAnimations;            // "w1" .. "wN" on the set's own timeline
    std::array<std::string, 2> characterFiles;
    std::array<NodePath, 2> girls;  // from the set
    std::array<NodePath, 2> eyes;   // from each girl; empty: the activity finds them itself
    std::array<float, 2> eyeFactors;
    int level;
    std::optional<engine::Vec2> bucketPosition;  // none: the overlay's own default
    engine::Vec2 home;
    engine::Vec2 next;
    engine::Vec2 sound;
    std::optional<engine::Vec2> camera;
    bool cameraHiddenAtFirst;      // also: next works only while visible
    int menuZ;
    int handZ;
    std::string startSound;
    bool stopEffectsBeforeStartSound;
    bool buttonsStopLayerActions;  // home and next end the idle loop and every layer sequence
    Screen nextScreen;
};

const ActivityValues& activityValues(ActivityId id);
// The row whose own screen is `screen`, or null for a screen that is not an activity.
const ActivityValues* activityValuesOf(Screen screen);

}  // namespace activities
