// SessionRecorder: writes what a window run's game receives as a scenario (host/scenario.h), so that
// `--headless --script FILE` plays it again frame for frame. Every input is stamped with the frame
// it is delivered in; the gaps become `wait` lines of whole frames. Each line is flushed as it is
// written, and a wait is written at least once a second of game time, so a killed run leaves a
// file that replays up to its last complete line.
//
// The file starts with a header of `# key: value` comments (a scenario ignores comments): what the
// run read that a scenario cannot carry. RecordingHeader reads it back for the replay.
// The network's answers are recorded as `http` and `download` lines at the frames they reached the
// game; bodies and downloaded files go to a folder beside the recording (the header's `answers`),
// each written before its line.
// Depends on: engine/math/vec2.h, the HTTP client's and downloader's answer types.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "engine/math/vec2.h"
#include "engine/services/net/downloader.h"
#include "engine/services/net/http_client.h"

namespace host {

struct RecordingHeader {
    static constexpr const char* kMarker = "# sunny-lagoon recording";

    std::string version;
    int frameWidth = 960;
    int frameHeight = 640;
    std::string start;
    std::string java;      // "auto" or "silent": who answered for the Java part while recording
    std::string promoUrl;  // empty: the run was offline
    std::string dataDir;   // the recorded run's data folder (its paths in the settings name it)
    // The starting data folder copied beside the recording: its name, relative to the recording's
    // folder. Empty: a replay leaves its data folder as it finds it.
    std::string startData;
    // The folder beside the recording that holds the network's answers, relative like `startData`.
    // Empty (a recording made before answers were kept): the replay runs offline.
    std::string answers;
    // The game's generator: lrand48, never seeded by the game (`seed` empty), or seeded with `seed`.
    std::optional<long> seed;
    // The language the run spoke and what chose it (host/language.h); empty in recordings made
    // before they were kept: a replay then chooses as any run does.
    std::string lang;
    std::string langFrom;

    // The answers folder of a recording at `recording`: "<its file name>.answers".
    static std::string answersName(const std::string& recording);

    std::string text() const;
    // The header of a scenario file, or nothing when the file is not a recording (no marker line
    // first). A bad value is an error naming the line.
    static std::optional<RecordingHeader> parse(const std::string& scenario, std::string& error);
};

class SessionRecorder {
public:
    static constexpr int kFramesPerSecond = 30;

    SessionRecorder() = default;
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // Creates the file (and the header's answers folder, made afresh) and writes the header; false
    // when either cannot be created.
    bool open(const std::string& path, const RecordingHeader& header);
    bool isOpen() const { return m_file != nullptr; }

    // What reaches the game before frame `frame` runs. Frames never go back.
    // `phase` as the engine's EventTouch::Phase numbers it (began 0, moved 1, ended 2, cancelled 3);
    // every line names its touch (`down ID X Y`), the mouse's (0) too.
    void touch(uint64_t frame, int id, int phase, engine::Vec2 designPoint);
    void key(uint64_t frame, bool backspace, bool pressed);
    void fromJava(uint64_t frame, const std::string& text);
    void background(uint64_t frame);
    void foreground(uint64_t frame);
    // Answers delivered to the game in frame `frame` (requests and batches numbered as the HTTP
    // client and the downloader number them). A downloaded file is copied while it is at its path.
    void httpAnswer(uint64_t frame, uint64_t request, const engine::HttpResponse& response);
    void downloadReport(uint64_t frame, uint64_t batch, const engine::DownloadTapReport& report);
    // After frame `ran` has run: writes the frames gathered once they make a second.
    void frameRan(uint64_t ran);
    // The run ended after `ran` frames: the wait up to then and `quit`; the file is closed.
    void finish(uint64_t ran);

    // `wait` text for whole frames, exact under the scenario's round(S × 30).
    static std::string waitLine(uint64_t frames);

private:
    void advanceTo(uint64_t frame);
    void writeLine(const std::string& line);

    // Writes `bytes` to a new file of the answers folder; the name to put in a line, or empty.
    std::string keepAnswer(const std::string& name, const std::string& bytes, const std::string& copyOf);

    std::FILE* m_file = nullptr;
    std::string m_answersDir;   // where answers are written
    std::string m_answersName;  // the same folder as the lines name it
    uint64_t m_keptFiles = 0;
    uint64_t m_at = 1;  // the frame the next line is delivered in; a scenario's first steps reach frame 1
};

}  // namespace host
