// ActivityRow: everything the game knows about one activity outside its own class, as one row of
// the activity registry (activity_registry.h): its `--start` name, class and factory, its picture in
// the selection, and the values in which the shared skeleton (ActivityScene) differs from one
// activity to the next. Every field has the default of the pool activities, so a row written with
// designated initialisers names only what differs. Positions are design pixels of the 960 × 640 area.
// Depends on: engine/math, engine/node (Scene).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/ref_ptr.h"
#include "engine/math/vec2.h"
#include "engine/node/scene.h"

namespace activities {

// A walk from a node down to one of its descendants: each step picks a child by tag, or by name
// when the step's name is not empty.
struct NodeStep {
    int tag = -1;
    std::string name;
};
using NodePath = std::vector<NodeStep>;

inline NodePath byTag(int first, int second) { return {{first, {}}, {second, {}}}; }
inline NodePath byTag(int only) { return {{only, {}}}; }
inline NodePath byName(const char* first) { return {{-1, first}}; }
inline NodePath byName(const char* first, const char* second) { return {{-1, first}, {-1, second}}; }

// The buttons' places: the row along the top of the pool activities, or the stage activities' row
// with the camera (hidden until the first item is worn).
struct ActivityButtons {
    engine::Vec2 home{80.0f, 580.0f};
    engine::Vec2 next{880.0f, 580.0f};
    engine::Vec2 sound{160.0f, 580.0f};
    std::optional<engine::Vec2> camera{};
};
inline constexpr ActivityButtons kStageButtons{{640.0f, 580.0f}, {880.0f, 580.0f}, {720.0f, 580.0f}, engine::Vec2{800.0f, 580.0f}};

// How the scene is put together: the pool activities (the default) or the two stage activities
// (make-up, dress-up), which differ in all of these together.
struct ActivityStyle {
    bool physics = true;                       // accelerometer listener (the physics world has no visible effect)
    int layoutZ = 1;
    int level = 1;                             // handed to the coin overlay
    int menuZ = 3;
    int handZ = 5;
    bool cameraHiddenAtFirst = false;          // also: next works only while visible; late squeeze and hand
    bool stopEffectsBeforeStartSound = false;
    bool buttonsStopLayerActions = true;       // home and next end the idle loop and every layer sequence
};
inline constexpr ActivityStyle kStageStyle{false, 0, 9, 12, 9, true, true, false};

struct ActivityRow {
    // ---- who it is (the screen table, the selection and the chain are made from these)
    const char* startName = "";  // the program's `--start` name; the asset generator's NAMES list the same
    const char* className = "";  // the screen class, as the trace names its scene
    engine::RefPtr<engine::Scene> (*factory)() = nullptr;
    engine::Vec2 picture{};      // the centre of its picture in the selection's strip
    // ---- its set
    const char* layoutFile = "";
    int waveAnimations = 3;      // "w1" .. "wN" on the set's own timeline
    std::array<const char*, 2> characterFiles{};
    std::array<NodePath, 2> girls = {byName("girl1"), byName("girl2")};                       // from the set
    std::array<NodePath, 2> eyes = {byName("body", "eyes"), byName("body", "eyes")};          // from each girl; empty: the activity's own
    std::array<float, 2> eyeFactors = {1.0f, 1.0f};
    std::optional<engine::Vec2> bucketPosition{};  // none: the coin overlay's own default
    const char* startSound = "";
    ActivityButtons buttons{};
    ActivityStyle style{};
};

}  // namespace activities
