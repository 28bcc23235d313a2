/*
 * Holds one constant row of settings per activity and finds it in two ways: by id, used as an
 * index, or by screen, through a search. Each row also names the screen that follows, which links
 * the activities into a chain from Eating to Cleaning and on to the main menu.
 */
#include "activities/activity_values.h"

#include <cassert>

namespace activities {
namespace {

// Builds a path of one or two child tags; a negative second tag means one step. The empty names
// make ActivityScene::follow search by tag: byTag(212, 49) leads to the child tagged 212, then to
// its child tagged 49.
NodePath byTag(int first, int second = -1) {
    NodePath path{{first, {}}};
    if (second >= 0) path.push_back({second, {}});
    return path;
}
// The tag of -1 is just a filler, since follow ignores the tag of a step that has a name.
NodePath byName(const char* first, const char* second = nullptr) {
    NodePath path{{-1, first}};
    if (second) path.push_back({-1, second});
    return path;
}

const std::array<ActivityValues, kActivityCount>& table() {
    const engine::Vec2 topHome{80, 580}, topNext{880, 580}, topSound{160, 580};
    const engine::Vec2 photoHome{640, 580}, photoNext{880, 580}, photoSound{720, 580}, photoCamera{800, 580};
    // Built on the first call and kept, so references and pointers to rows stay valid. Rows must
    // stand in the order of ActivityId, and their values are matched to fields by position.
    // Makeup's empty eye paths leave its eye nodes null in findCharacters.
    static const std::array<ActivityValues, kActivityCount> rows = {{
        {ActivityId::Eating, Screen::Eating, true, "eating.csb", 1, 2, {"girl11.csb", "girl21.csb"},
         {byTag(56), byTag(96)}, {byTag(212, 49), byTag(213, 94)}, {1.0f, 3.0f}, 1, std::nullopt,
         topHome, topNext, topSound, std::nullopt, false, 3, 5, "eating/s-start.mp3", false, true, Screen::Spa},
        {ActivityId::Spa, Screen::Spa, true, "spa.csb", 1, 3, {"girl21.csb", "girl22.csb"},
         {byName("girl1"), byName("girl2")}, {byTag(212, 49), byTag(213, 94)}, {3.0f, 3.0f}, 1, std::nullopt,
         topHome, topNext, topSound, std::nullopt, false, 3, 5, "spa/s-start.mp3", false, true, Screen::Makeup},
        {ActivityId::Makeup, Screen::Makeup, false, "makeup.csb", 0, 3, {"girl14.csb", "girl24.csb"},
         {byName("girl1"), byName("girl2")}, {NodePath{}, NodePath{}}, {1.0f, 1.0f}, 9, engine::Vec2{325, 580},
         photoHome, photoNext, photoSound, photoCamera, true, 12, 9, "makeup/s-start.mp3", true, false,
         Screen::Dressup},
        {ActivityId::Dressup, Screen::Dressup, false, "dressup.csb", 0, 3, {"girl13.csb", "girl23.csb"},
         {byName("girl1"), byName("girl2")}, {byTag(2428, 2426), byTag(2494, 2498)}, {1.3f, 0.7f}, 9,
         engine::Vec2{325, 560}, photoHome, photoNext, photoSound, photoCamera, true, 12, 9,
         "dress-up/s-start.mp3", true, false, Screen::Playing},
        {ActivityId::Playing, Screen::Playing, true, "playing.csb", 1, 3, {"girl15.csb", "girl22.csb"},
         {byName("girl1"), byName("girl2")}, {byName("body", "eyes"), byName("body", "eyes")}, {1.0f, 1.3f}, 1,
         engine::Vec2{800, 560}, topHome, topNext, topSound, std::nullopt, false, 3, 5, "packing/s-start.mp3",
         false, true, Screen::Repairing},
        {ActivityId::Repairing, Screen::Repairing, true, "repair.csb", 1, 3, {"girl15.csb", "girl22.csb"},
         {byName("girl1"), byName("girl2")}, {byName("body", "eyes"), byName("body", "eyes")}, {1.0f, 1.3f}, 1,
         engine::Vec2{800, 560}, topHome, topNext, topSound, std::nullopt, false, 3, 5, "repairing/s-start.mp3",
         false, true, Screen::Cleaning},
        // Next sits beyond the right edge on purpose: the child leaves through home or the camera.
        {ActivityId::Cleaning, Screen::Cleaning, true, "cleaning.csb", 1, 2, {"girl15.csb", "girl25.csb"},
         {byName("girl1"), byName("girl2")}, {byName("body", "eyes"), byName("body", "eyes")}, {1.0f, 1.0f}, 1,
         std::nullopt, topHome, engine::Vec2{1160, 580}, topSound, engine::Vec2{880, 560}, false, 3, 5,
         "cleaning/s-start.mp3", false, true, Screen::MainMenu},
    }};
    return rows;
}

}  // namespace

const ActivityValues& activityValues(ActivityId id) {
    // The id must belong to a row. The assert catches a misplaced row, in builds that keep
    // asserts.
    const auto& row = table()[static_cast<size_t>(id)];
    assert(row.id == id);
    return row;
}

// Null means the screen is no activity, as for Screen::MainMenu; builtScreenAlongChain relies on
// this to stop at the end of the chain.
const ActivityValues* activityValuesOf(Screen screen) {
    for (const ActivityValues& row : table())
        if (row.screen == screen) return &row;
    return nullptr;
}

}  // namespace activities
