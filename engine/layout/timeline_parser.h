// Reads the `timeline` member of a layout file into TimelineData, checking every member's kind and
// the order of the keys. Tracks of a property this build does not know are skipped, and unknown
// ease names ease linearly, so newer files still load.
// Depends on: nlohmann-json, engine/layout/timeline_data.h.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/layout/timeline_data.h"

namespace engine {

bool parseTimelineData(const nlohmann::json& timeline, TimelineData& data, std::string& error);

}  // namespace engine
