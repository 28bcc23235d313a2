// VirtualDisplay: Xvfb started and probed, the window tools run through popen, and xwd's dump
// (a ZPixmap of 32-bit pixels, as Xvfb's 24-bit screen gives it) read into pixels.
#include "window/support/virtual_display.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace window_test {
namespace {

namespace fs = std::filesystem;

// The test goes through a shell because `command -v` is a shell builtin; it exits with 0 only when
// the shell can find the tool.
bool onPath(const std::string& tool) { return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0; }

// Collects what the command writes to stdout. The exit status is dropped, so callers know a failed
// command only by empty or short text. Appending by count keeps zero bytes, which xwd's binary
// dump needs.
std::string run(const std::string& command) {
    std::FILE* out = popen(command.c_str(), "r");
    if (!out) return {};
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) text.append(buffer, n);
    pclose(out);
    return text;
}

// The caller must have checked that four bytes exist from `at`. The casts to uint8_t stop a byte
// of 0x80 or more from being sign-extended over the higher ones. Bytes 00 00 03 C0 give 960.
uint32_t bigEndian(const std::string& bytes, size_t at) {
    return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
           uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
}

}  // namespace

Child::~Child() {
    // The guard matters beyond skipping work: kill() with -1 would signal every process this user
    // may signal.
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

void Child::start(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& log) {
    m_pid = fork();
    if (m_pid == 0) {
        // putenv keeps the pointer instead of copying, so the strings must live until the exec, as
        // `env` does here in the child's copy of memory.
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        std::freopen(log.c_str(), "w", stdout);
        // stdout has just truncated the log; opening it for append here keeps stderr from wiping
        // it again or writing over stdout's lines.
        std::freopen(log.c_str(), "a", stderr);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached only if execvp failed. _exit skips the parent's exit handlers and buffered
        // output copied by the fork; wait() then reports 127.
        _exit(127);
    }
}

void Child::terminate() {
    if (m_pid > 0) kill(m_pid, SIGTERM);
}

// Polls until the child ends or time runs out. Every path past the first check leaves m_pid at -1,
// so a second call returns -1 at once and the destructor has nothing to kill.
int Child::wait(double seconds) {
    if (m_pid <= 0) return -1;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        // With WNOHANG, waitpid returns 0 while the child still runs, so the loop keeps its
        // deadline.
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        VirtualDisplay::pause(0.02);
    }
    kill(m_pid, SIGKILL);
    waitpid(m_pid, &status, 0);
    m_pid = -1;
    return -1;
}

VirtualDisplay::VirtualDisplay(int width, int height) {
    for (const char* tool : {"Xvfb", "xdotool", "xwd"})
        if (!onPath(tool)) {
            m_whyNot = std::string("no ") + tool + " (scripts/packages.d/window-tests.txt)";
            return;
        }
    // One window test at a time on the machine: a paced window run wants its frames on time.
    m_lock = open((fs::temp_directory_path() / "sls-record-window.lock").c_str(), O_CREAT | O_RDWR, 0666);
    // Blocks until the other holder lets go. The server inherits this descriptor, and a flock
    // lasts until every copy is closed.
    if (m_lock >= 0) flock(m_lock, LOCK_EX);
    int fds[2];
    if (pipe(fds) != 0) {
        m_whyNot = "no pipe for the server's display number";
        return;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // The write end stays open in the child only (Child::start does not close inherited fds).
    m_server.start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp"}, {},
                   "/dev/null");
    // With the parent's copy closed, the read below sees end of file if the server dies before
    // writing its number, instead of blocking forever.
    close(fds[1]);
    char number[16] = {};
    const ssize_t n = read(fds[0], number, sizeof number - 1);
    close(fds[0]);
    if (n <= 0) {
        m_whyNot = "the virtual X server did not start";
        return;
    }
    // The newline is cut off: "99\n" has n = 3 and gives ":99".
    const std::string display = ":" + std::string(number, number + n - (number[n - 1] == '\n' ? 1 : 0));
    const std::string probe = "DISPLAY=" + display + " timeout 5 xdotool getdisplaygeometry >/dev/null 2>&1";
    // m_display is set only once a client got an answer, so a non-empty display() means a usable
    // server.
    for (int tries = 0; tries < 100 && m_display.empty(); ++tries) {
        if (std::system(probe.c_str()) == 0) m_display = display;
        else pause(0.1);
    }
    if (m_display.empty()) m_whyNot = "the virtual X server did not answer";
}

VirtualDisplay::~VirtualDisplay() {
    // Ended as a server should be, so that it takes its sockets with it before the next test's
    // server looks for a free display.
    m_server.terminate();
    // Reaped before the lock is released, so the next holder does not start beside a server still
    // shutting down.
    m_server.wait(10.0);
    if (m_lock >= 0) close(m_lock);
}

std::string VirtualDisplay::xdotool(const std::string& args) const {
    std::string text = run("DISPLAY=" + m_display + " timeout 20 xdotool " + args + " 2>/dev/null");
    // A search can print several window ids, one a line; the first is taken.
    const size_t end = text.find('\n');
    return end == std::string::npos ? text : text.substr(0, end);
}

std::string VirtualDisplay::waitForWindow(const std::string& title, double seconds) const {
    // Only the pauses are counted, so slow xdotool calls make the real wait longer than `seconds`.
    for (double waited = 0.0; waited < seconds; waited += 0.1) {
        std::string id = xdotool("search --name '" + title + "'");
        if (!id.empty()) return id;
        pause(0.1);
    }
    return {};
}

std::vector<int> VirtualDisplay::geometry(const std::string& windowId) const {
    // "X=..", "Y=..", "WIDTH=..", "HEIGHT=.." lines.
    std::istringstream lines(run("DISPLAY=" + m_display + " xdotool getwindowgeometry --shell " + windowId));
    // A value the output lacks stays -1, and the result has four entries even when the window is
    // gone.
    std::vector<int> g(4, -1);
    for (std::string line; std::getline(lines, line);) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq);
        const int value = std::atoi(line.c_str() + eq + 1);
        if (key == "X") g[0] = value;
        if (key == "Y") g[1] = value;
        if (key == "WIDTH") g[2] = value;
        if (key == "HEIGHT") g[3] = value;
    }
    return g;
}

Screenshot VirtualDisplay::screenshot(const std::string& windowId) const {
    const std::string bytes = run("DISPLAY=" + m_display + " xwd -silent -id " + windowId);
    Screenshot shot;
    // The 25 header fields take 100 bytes, so every field() below stays inside the dump.
    if (bytes.size() < 100) return shot;
    // XWDFileHeader: 25 big-endian 32-bit fields; then the window's name, the colour map (12 bytes
    // an entry) and the pixels.
    auto field = [&](int i) { return bigEndian(bytes, size_t(i) * 4u); };
    const uint32_t headerSize = field(0), format = field(2), width = field(4), height = field(5), byteOrder = field(7),
                   bitsPerPixel = field(11), bytesPerLine = field(12), colours = field(19);
    // The header size already includes the window's name. With a header of 107 bytes and 256
    // colours the pixels start at 107 + 3072 = 3179.
    const size_t first = size_t(headerSize) + size_t(colours) * 12u;
    // Format 2 is ZPixmap. Checking the length here lets the loops below index without further
    // tests.
    if (format != 2 || bitsPerPixel != 32 || width == 0 || height == 0 ||
        bytes.size() < first + size_t(bytesPerLine) * height)
        return shot;
    shot.width = int(width);
    shot.height = int(height);
    shot.pixels.resize(size_t(width) * height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            // Rows are stepped by bytesPerLine, not width * 4, since a row may end in padding.
            const size_t at = first + size_t(y) * bytesPerLine + size_t(x) * 4u;
            const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes.data()) + at;
            const uint32_t v = byteOrder == 0 ? (uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0])
                                              : (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
            // The top byte carries no colour on a 24-bit screen, so it is masked off to leave
            // 0xRRGGBB.
            shot.pixels[size_t(y) * width + x] = v & 0xFFFFFFu;
        }
    return shot;
}

void VirtualDisplay::pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace window_test
