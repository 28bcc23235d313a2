// Scenario: a script of what a child (and the Java part) does, parsed into steps. Times are seconds
// of game time, points design pixels. One step per line; `#` starts a comment. A wait or a drag
// longer than kMaxScenarioSeconds is an error naming its line, so no count of frames can overflow
// and every script ends.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/vec2.h"

namespace host {

struct ScenarioStep {
    enum class Kind { Wait, Tap, Down, Move, Up, Cancel, Drag, Finger, KeyBack, KeyBackspace, Reply, Raw, Background,
                      Foreground, Shot, Dump, Quit, Http, DownloadProgress, DownloadFile, DownloadBatch };
    Kind kind = Kind::Wait;
    int line = 0;
    double seconds = 0.0;      // Wait, Drag
    engine::Vec2 from;         // Tap, Down, Move, Up, Drag start; Finger: fractions of the window
    engine::Vec2 to;           // Drag end
    int touch = 0;             // Tap, Down, Move, Up, Cancel, Drag: which touch (finger) it is;
                               // Finger: the platform's finger number
    int phase = 0;             // Finger: as EventTouch::Phase numbers it (down 0, move 1, up 2)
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

// Touch ids a script may name: `down ID X Y` for 0 <= ID <= kMaxScenarioTouch (`down X Y` is touch 0).
constexpr int kMaxScenarioTouch = 9999;

// The longest `wait` (and `drag`) a script may ask for: a day of game time, 2,592,000 frames.
constexpr double kMaxScenarioSeconds = 24.0 * 60.0 * 60.0;

// Reads a scenario one line at a time, so that memory stays flat however long the script is.
class ScenarioReader {
public:
    enum class Line { Step, Blank, Error };
    // `dropIncompleteLastLine`: a last line without its newline (a recording cut off by a kill) is
    // not read; droppedIncompleteLine() then says so.
    explicit ScenarioReader(std::istream& in, bool dropIncompleteLastLine = false);
    // The next step; nothing at the end of the script or at a bad line (error() then says which).
    std::optional<ScenarioStep> next();
    const std::string& error() const { return m_error; }
    bool droppedIncompleteLine() const { return m_droppedIncomplete; }

private:
    std::istream& m_in;
    bool m_dropIncomplete;
    bool m_droppedIncomplete = false;
    int m_lineNo = 0;
    std::string m_error;
};

// One line of a script: a step, nothing (blank, a comment), or an error naming the line.
ScenarioReader::Line parseScenarioLine(std::string raw, int lineNo, ScenarioStep& step, std::string& error);

// A whole script at once (tests, fuzzing): its steps, or the first bad line's error and no steps.
ScenarioParse parseScenario(const std::string& text);

}  // namespace host
