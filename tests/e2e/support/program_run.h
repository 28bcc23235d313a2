// ProgramRun: the real program, run headless in a child process over one of the scenarios in
// tests/e2e/scenarios/, in a fresh folder of its own (its `dump` files land there). The run is
// bounded twice: by `--seconds` of game time, and by a wall-clock guard that kills a child that
// stops making progress, so a test can fail but never hang. The trace is read back as JSON lines.
// Depends on: the program sunny-lagoon (SLS_PROGRAM, built before the test program), nlohmann-json.
#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace e2e {

using Event = nlohmann::json;

struct RunOptions {
    RunOptions(std::string scenarioFile, std::vector<std::string> moreOptions = {}, double gameSeconds = 120.0)
        : scenario(std::move(scenarioFile)), extra(std::move(moreOptions)), seconds(gameSeconds) {}
    std::string scenario;             // a file name under tests/e2e/scenarios/, or none
    std::vector<std::string> extra;   // more options, e.g. {"--java", "auto"}
    double seconds;                   // game-time bound
};

class ProgramRun {
public:
    // Runs the program to its end. The folder is removed with the object.
    explicit ProgramRun(const RunOptions& options);
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    int status() const { return m_status; }  // exit status, or -1 when killed or not started
    const std::string& traceText() const { return m_traceText; }
    const std::vector<Event>& trace() const { return m_trace; }
    const std::filesystem::path& folder() const { return m_dir; }

    // Trace events of one kind, in order; and those that also pass a filter.
    std::vector<Event> events(const std::string& ev) const;
    std::vector<Event> events(const std::string& ev, const std::function<bool(const Event&)>& keep) const;
    // The frame of the first scene event of this name and phase, or -1.
    int sceneFrame(const std::string& name, const std::string& phase) const;
    // The frame an activity of this name began in: entered, and its loading screen gone (the
    // first "loading screen down" after it was made); -1 when it did not.
    int beganFrame(const std::string& name) const;
    // A node tree written by a `dump` line of the scenario (null when missing or unreadable).
    Event dump(const std::string& file) const;

private:
    std::filesystem::path m_dir;
    int m_status = -1;
    std::string m_traceText;
    std::vector<Event> m_trace;
};

std::string scenarioPath(const std::string& name);
std::string programPath();

// The first node of a dump, depth first, whose slash-joined path of names ends with `suffix`
// (e.g. "eating/btn3/c1"); null when none.
const Event* findNode(const Event& tree, const std::string& suffix);
// Every node of a dump of this type, depth first.
std::vector<const Event*> nodesOfType(const Event& tree, const std::string& type);

}  // namespace e2e
