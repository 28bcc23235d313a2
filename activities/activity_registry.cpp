// The built-in rows, and the rows in use.
#include "activities/activity_registry.h"

#include <cassert>

#include "activities/game_play_scene_cleaning.h"
#include "activities/game_play_scene_dressup.h"
#include "activities/game_play_scene_eating.h"
#include "activities/game_play_scene_makeup.h"
#include "activities/game_play_scene_playing.h"
#include "activities/game_play_scene_repairing.h"
#include "activities/game_play_scene_spa.h"

namespace activities {
namespace {

using R = ActivityRegistry;

// The game's activities in chain order. Read only once main has begun (screen table, options).
const std::vector<ActivityRow> kBuiltIn = {
    R::rowOf<GamePlaySceneEating>("eating", {.picture = {189, 499}, .layoutFile = "eating.csb", .waveAnimations = 2,
                                             .characterFiles = {"girl11.csb", "girl21.csb"},
                                             .girls = {byTag(56), byTag(96)},
                                             .eyes = {byTag(212, 49), byTag(213, 94)},
                                             .eyeFactors = {1.0f, 3.0f},
                                             .startSound = "eating/s-start.mp3"}),
    R::rowOf<GamePlaySceneSpa>("spa", {.picture = {651, 499}, .layoutFile = "spa.csb",
                                       .characterFiles = {"girl21.csb", "girl22.csb"},
                                       .eyes = {byTag(212, 49), byTag(213, 94)},
                                       .eyeFactors = {3.0f, 3.0f},
                                       .startSound = "spa/s-start.mp3"}),
    // Make-up finds its six pupils itself.
    R::rowOf<GamePlaySceneMakeup>("makeup", {.picture = {1120, 498}, .layoutFile = "makeup.csb",
                                             .characterFiles = {"girl14.csb", "girl24.csb"},
                                             .eyes = {NodePath{}, NodePath{}},
                                             .bucketPosition = engine::Vec2{325, 580},
                                             .startSound = "makeup/s-start.mp3",
                                             .buttons = kStageButtons,
                                             .style = kStageStyle}),
    R::rowOf<GamePlaySceneDressup>("dressup", {.picture = {1478, 499}, .layoutFile = "dressup.csb",
                                               .characterFiles = {"girl13.csb", "girl23.csb"},
                                               .eyes = {byTag(2428, 2426), byTag(2494, 2498)},
                                               .eyeFactors = {1.3f, 0.7f},
                                               .bucketPosition = engine::Vec2{325, 560},
                                               .startSound = "dress-up/s-start.mp3",
                                               .buttons = kStageButtons,
                                               .style = kStageStyle}),
    R::rowOf<GamePlayScenePlaying>("playing", {.picture = {419, 278}, .layoutFile = "playing.csb",
                                               .characterFiles = {"girl15.csb", "girl22.csb"},
                                               .eyeFactors = {1.0f, 1.3f},
                                               .bucketPosition = engine::Vec2{800, 560},
                                               .startSound = "packing/s-start.mp3"}),
    R::rowOf<GamePlaySceneRepairing>("repairing", {.picture = {851, 279}, .layoutFile = "repair.csb",
                                                   .characterFiles = {"girl15.csb", "girl22.csb"},
                                                   .eyeFactors = {1.0f, 1.3f},
                                                   .bucketPosition = engine::Vec2{800, 560},
                                                   .startSound = "repairing/s-start.mp3"}),
    // Next sits beyond the right edge on purpose: the child leaves through home or the camera.
    R::rowOf<GamePlaySceneCleaning>("cleaning", {.picture = {1320, 278}, .layoutFile = "cleaning.csb",
                                                 .waveAnimations = 2,
                                                 .characterFiles = {"girl15.csb", "girl25.csb"},
                                                 .startSound = "cleaning/s-start.mp3",
                                                 .buttons = {.next = {1160, 580}, .camera = engine::Vec2{880, 560}}}),
};

// The single list behind install(), rows(), byClassName() and screenOf(). Being a function-local
// static, it is copied from the built-in rows at the first call, so that call must come after
// kBuiltIn has been constructed. If install() is the first caller, the copy is made and then
// replaced at once.
std::vector<ActivityRow>& inUse() {
    static std::vector<ActivityRow> rows = kBuiltIn;
    return rows;
}

}  // namespace

// A view of the constant list, which install() does not change; a caller can therefore go back to
// the game's own rows with install(builtIn()).
std::span<const ActivityRow> ActivityRegistry::builtIn() { return kBuiltIn; }

// Replaces the whole list, so pointers and spans obtained earlier from rows() or byClassName()
// must not be used afterwards. The argument must not be a view of the list in use, since assign()
// may not read from the vector it is overwriting; builtIn() is a separate vector and can be
// passed. An empty span leaves no rows, and every lookup then gives null.
void ActivityRegistry::install(std::span<const ActivityRow> rows) { inUse().assign(rows.begin(), rows.end()); }

// A view, not a copy: ask again after install() instead of keeping it.
std::span<const ActivityRow> ActivityRegistry::rows() { return inUse(); }

// Compares the text, not the pointers, so each row's className must be a real string and not null.
// If two rows share a class name the earlier one is found, and with it the earlier place in the
// chain.
const ActivityRow* ActivityRegistry::byClassName(std::string_view className) {
    for (const ActivityRow& row : inUse())
        if (className == row.className) return &row;
    // An unknown name is reported by null and not asserted here; ActivityScene's constructor does
    // assert, since it cannot work without a row.
    return nullptr;
}

// Finds the place by the row's address, not its contents. The argument must therefore be a
// reference into the list in use, as byClassName() returns; a copy of a row, or one taken from
// builtIn(), does not qualify even if its values are equal.
framework::Screen ActivityRegistry::screenOf(const ActivityRow& row) {
    const std::vector<ActivityRow>& rows = inUse();
    // The text is a non-null pointer and so always true; it is there to appear in the failure
    // message. With NDEBUG defined the check disappears, and the caller alone answers for the row.
    assert(&row >= rows.data() && &row < rows.data() + rows.size() && "a row in use");
    // Subtracting the pointers counts rows, not bytes: with the built-in list, "makeup" is the
    // third row and gives 2. Reordering rows thus changes their screens.
    return framework::activityScreen(static_cast<int>(&row - rows.data()));
}

}  // namespace activities
