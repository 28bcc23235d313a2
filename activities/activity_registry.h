// ActivityRegistry: the one list of the game's activities, one ActivityRow each, in the order of the
// chain of next buttons (eating first). Everything that lists the activities is made from it: the
// table of screens (app/screen_table.cpp: their screens, `--start` names and factories), the
// selection's pictures and their count, the next button of each activity and the test support;
// the asset generator's list (tools/assetgen/activities.py, Python) is compared with it by a test.
// Adding an activity is its own files and one row in builtIn().
//
// The rows in use are installed with the screen table (the application at launch, test harnesses
// at set-up, a test with rows of its own); until then the built-in rows are in use.
// Depends on: activities/activity_row.h, framework/screen_routes.h (an activity's screen).
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "activities/activity_row.h"
#include "framework/screen_routes.h"

namespace activities {

class ActivityRegistry {
public:
    // The game's own activities, in chain order.
    static std::span<const ActivityRow> builtIn();
    // The row of an activity class: its start name and values, its class name and factory from the
    // class itself (kScreenName, createScene).
    template <typename Activity>
    static ActivityRow rowOf(const char* startName, ActivityRow values) {
        values.startName = startName;
        values.className = Activity::kScreenName;
        values.factory = &Activity::createScene;
        return values;
    }

    // The rows in use from now on (copied; in chain order).
    static void install(std::span<const ActivityRow> rows);
    static std::span<const ActivityRow> rows();

    // The row of the activity class of this name, or null.
    static const ActivityRow* byClassName(std::string_view className);
    // The screen of a row in use: its place in the chain (framework::activityScreen).
    static framework::Screen screenOf(const ActivityRow& row);
};

}  // namespace activities
