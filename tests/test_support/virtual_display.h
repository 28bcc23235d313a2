// VirtualDisplay: the X server the window tests share, as the ctest fixture started it
// (tests/window/xvfb_fixture.sh writes its display to <build>/tests/xvfb.display), and the rule
// for when none can be had: in CI (CI set) a window test fails with the reason, elsewhere it skips.
// Depends on: the standard library, POSIX kill (and SLS_BINARY_DIR, the build folder).
#pragma once

#include <signal.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace testing_support {

// ":N" of the fixture's server, or "" when it was not started (the test program run by hand,
// or the server could not be had).
inline std::string sharedDisplay() {
    const std::string file = std::string(SLS_BINARY_DIR) + "/tests/xvfb.display";
    std::ifstream in(file), pidIn(file + ".pid");
    std::string display;
    long pid = 0;
    std::getline(in, display);
    pidIn >> pid;
    // A file left by an interrupted run names a server that has gone.
    if (pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) != 0) return {};
    return display.size() > 1 && display[0] == ':' ? display : std::string();
}

// Window tests may skip only outside CI.
inline bool windowTestsMustRun() {
    const char* ci = std::getenv("CI");
    return ci && *ci;
}

}  // namespace testing_support

// In a test body or SetUp: skip, or in CI fail, saying why there is no window.
#define SLS_NO_WINDOW(reason)                                                          \
    do {                                                                               \
        if (::testing_support::windowTestsMustRun()) FAIL() << "CI: " << (reason);     \
        GTEST_SKIP() << (reason);                                                      \
    } while (0)
