// Scenario: a script of what a child (and the Java part) does, parsed into steps. Times are seconds
// of game time, points design pixels. One step per line; `#` starts a comment.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/math/vec2.h"

namespace host {

struct ScenarioStep {
    enum class Kind { Wait, Tap, Down, Move, Up, Drag, KeyBack, KeyBackspace, Reply, Raw, Background,
                      Foreground, Shot, Dump, Quit, Http, DownloadProgress, DownloadFile, DownloadBatch };
    Kind kind = Kind::Wait;
    int line = 0;
    double seconds = 0.0;      // Wait, Drag
    engine::Vec2 from;         // Tap, Down, Move, Up, Drag start
    engine::Vec2 to;           // Drag end
    std::string name;          // Reply: message name; DownloadProgress/DownloadFile: the file's id
    std::string text;          // Reply: parameters JSON (may be empty); Raw: the text; Shot/Dump: file;
                               // Http/DownloadFile: the file holding the body or the file (may be empty)
    // KeyBack, KeyBackspace: pressed and released together, or only one of the two (`key back down`,
    // as a window reports them: a recording keeps the frames of both).
    enum class KeyEdge { PressAndRelease, Press, Release } keyEdge = KeyEdge::PressAndRelease;
    // Http and Download*: what the network answered the run's request (download batch) `number`, as
    // a recording keeps it; `failed` with `error` when no answer (or no file) came.
    uint64_t number = 0;
    long status = 0;                   // Http
    bool failed = false;
    std::string error;
    uint64_t received = 0, total = 0;  // DownloadProgress
};

struct ScenarioParse {
    std::vector<ScenarioStep> steps;
    std::string error;  // "line N: ..." when the script is bad
    bool ok() const { return error.empty(); }
};

ScenarioParse parseScenario(const std::string& text);

}  // namespace host
