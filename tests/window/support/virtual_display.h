// VirtualDisplay: a virtual X server for window tests, the program in a window on it, and what a
// test does there from outside: xdotool for the window's size, place, clicks and keys, xwd for a
// screenshot of the whole window (bars included). The server picks a free display (-displayfd) and
// is taken once a client can talk to it; one window test at a time holds the machine-wide lock
// the recording tests take too. Everything it starts it ends; a test without a display skips, or
// with CI set fails (SLS_NO_WINDOW), when Xvfb, xdotool or xwd is missing
// (scripts/packages.d/window-tests.txt).
// Depends on: POSIX (fork, exec, flock), Xvfb, xdotool, xwd.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace window_test {

// A child process, killed when the object goes if it still runs.
class Child {
public:
    Child() = default;
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    // argv[0] is a path; `env` entries are added to the environment; output goes to `log`.
    void start(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& log);
    // The exit status; -1 when it had to be killed after `seconds`, or ended by a signal.
    int wait(double seconds);
    // Asks it to end (SIGTERM); wait() then reaps it.
    void terminate();
    bool running() const { return m_pid > 0; }

private:
    pid_t m_pid = -1;
};

// The pixels of a screenshot, 0xRRGGBB each, row by row from the top.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

class VirtualDisplay {
public:
    // Starts a server with one screen of the given size; display() is empty when it could not.
    VirtualDisplay(int width, int height);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    const std::string& display() const { return m_display; }
    // Why there is none (a tool missing, or the server did not come up).
    const std::string& whyNot() const { return m_whyNot; }

    // Runs xdotool with `args` on this display; its first line of output.
    std::string xdotool(const std::string& args) const;
    // The id of the window with this title, waiting up to `seconds` for it; empty if none came.
    std::string waitForWindow(const std::string& title, double seconds) const;
    // The window's size and position as the server has them: {x, y, width, height}.
    std::vector<int> geometry(const std::string& windowId) const;
    // The window's content now; empty (width 0) when it cannot be read.
    Screenshot screenshot(const std::string& windowId) const;

    static void pause(double seconds);

private:
    Child m_server;
    std::string m_display;
    std::string m_whyNot;
    int m_lock = -1;
};

// The game's window title, by which xdotool finds it.
constexpr const char* kWindowTitle = "Sunny Lagoon Stylings";

// A whole file's text ("" when it cannot be read): logs and traces for a test's messages.
std::string readFile(const std::filesystem::path& path);

}  // namespace window_test
