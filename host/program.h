// Program: one run of the game. Sets up the data folder, the trace, the platform services and their
// observers, launches the game through its application delegate, then runs frames: headless and
// unpaced, or in a window paced to the wall clock, optionally driven by a scenario or the monkey.
#pragma once

#include <memory>
#include <string>

#include "host/options.h"
#include "host/trace_writer.h"

namespace host {

class ScenarioRunner;

class Program {
public:
    explicit Program(Options options);
    ~Program();
    // The process exit status: 0, or 1 after a message on standard error.
    int run();

private:
    bool setUp(std::string& error);
    void installObservers();
    void runFrames(ScenarioRunner* runner);
    void tearDown(int status);

    Options m_options;
    TraceWriter m_trace;
    std::string m_dataDir;
};

}  // namespace host
