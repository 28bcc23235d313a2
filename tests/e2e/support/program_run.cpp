// ProgramRun: posix_spawn into the run's folder, a polled wait with a wall-clock guard, and the
// trace and dump readers.
#include "e2e/support/program_run.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string_view>
#include <thread>

extern char** environ;

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Far beyond any scenario here (each runs in well under a few seconds unpaced); only a child
// that stopped making progress reaches it.
constexpr auto kWallGuard = std::chrono::seconds(120);

// The process id keeps test processes running side by side apart, and the counter keeps runs
// within one process apart: process 4321 gets sls-e2e-4321-0, then sls-e2e-4321-1. An earlier
// process may have had the same id, so anything left under the name is cleared first.
fs::path freshFolder() {
    static std::atomic<int> counter{0};
    fs::path dir = fs::temp_directory_path() /
                   ("sls-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The environment a run gets: this process's, without the locale's variables, so that the game's
// language (and the trace's first event, which says what chose it) is the same on every machine.
// A test that wants a language says so with --lang.
std::vector<char*> runEnvironment() {
    // The pointers are borrowed from environ, not copied, so the list is good only while the
    // environment stays unchanged.
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) {
        const std::string_view var(*e);
        bool locale = false;
        // The equals sign is part of each name, so only the exact variable matches: LANG=de_DE is
        // dropped, while LANGX=1 is kept.
        for (const char* name : {"LANGUAGE=", "LC_ALL=", "LC_MESSAGES=", "LANG="}) locale = locale || var.starts_with(name);
        if (!locale) env.push_back(*e);
    }
    env.push_back(nullptr);
    return env;
}

// args[0] is the program to start, so args must not be empty. The result is the child's exit code;
// a failed spawn, a failed wait, the guard's kill and death by a signal all give -1.
int spawnAndWait(const std::vector<std::string>& args, const fs::path& cwd) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // File actions run in the child in the order added, so the change of folder comes first and
    // affects the child alone; the test process stays where it is.
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    const std::string out = (cwd / "stdout.txt").string(), err = (cwd / "stderr.txt").string();
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    std::vector<char*> env = runEnvironment();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    const auto deadline = std::chrono::steady_clock::now() + kWallGuard;
    int wstatus = 0;
    while (true) {
        // With WNOHANG the call returns 0 while the child still runs, which lets the loop reach
        // the deadline check instead of blocking.
        const pid_t done = ::waitpid(pid, &wstatus, WNOHANG);
        if (done == pid) break;
        if (done < 0) return -1;
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &wstatus, 0);
            // The blocking wait has already collected the killed child, so no zombie stays behind.
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
}

// Visits a node before its children. A true from visit skips that node's children only; its
// siblings are still visited. A node without a name goes into the path by its type, so a nameless
// root of type Layer with a child eating gives /Layer, then /Layer/eating.
void collect(const Event& node, const std::string& path, const std::function<bool(const Event&, const std::string&)>& visit) {
    const std::string name = node.value("name", "");
    const std::string here = path + "/" + (name.empty() ? node.value("type", "") : name);
    if (visit(node, here)) return;
    if (node.contains("children"))
        for (const Event& child : node["children"]) collect(child, here, visit);
}

}  // namespace

std::string scenarioPath(const std::string& name) { return std::string(SLS_SOURCE_DIR) + "/tests/e2e/scenarios/" + name; }
std::string programPath() { return SLS_PROGRAM; }

ProgramRun::ProgramRun(const RunOptions& options) : m_dir(freshFolder()) {
    std::ostringstream seconds;
    seconds << options.seconds;
    std::vector<std::string> args = {programPath(), "--headless", "--trace", (m_dir / "trace.jsonl").string(),
                                     "--data", (m_dir / "data").string(), "--seconds", seconds.str()};
    if (!options.scenario.empty()) args.insert(args.end(), {"--script", scenarioPath(options.scenario)});
    // The extra options go last. With an empty scenario no --script is added above, so a test can
    // pass its own script here.
    args.insert(args.end(), options.extra.begin(), options.extra.end());
    // This blocks until the child has ended, so the trace below is read only once nothing more is
    // written to it. A missing trace file leaves the text and the event list empty.
    m_status = spawnAndWait(args, m_dir);
    std::ifstream in(m_dir / "trace.jsonl", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    m_traceText = text.str();
    std::istringstream lines(m_traceText);
    for (std::string line; std::getline(lines, line);) {
        // Parsing without exceptions marks a bad line as discarded, such as one cut short when the
        // child was killed. It is left out of the events but stays in the raw text.
        Event e = Event::parse(line, nullptr, false);
        if (!e.is_discarded()) m_trace.push_back(std::move(e));
    }
}

ProgramRun::~ProgramRun() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(m_dir, ec);
}

std::vector<Event> ProgramRun::events(const std::string& ev) const {
    return events(ev, [](const Event&) { return true; });
}

std::vector<Event> ProgramRun::events(const std::string& ev, const std::function<bool(const Event&)>& keep) const {
    // The kind is tested before the filter runs, so a filter may rely on fields that only this
    // kind of event has.
    std::vector<Event> out;
    for (const Event& e : m_trace)
        if (e.value("ev", "") == ev && keep(e)) out.push_back(e);
    return out;
}

int ProgramRun::sceneFrame(const std::string& name, const std::string& phase) const {
    for (const Event& e : m_trace)
        if (e.value("ev", "") == "scene" && e.value("name", "") == name && e.value("phase", "") == phase)
            return e["f"].get<int>();
    return -1;
}

// The cover's event counts only from the creation frame on, as earlier ones belong to other
// screens. The later of the two frames wins: entered at 130 and cover down at 145 gives 145, but
// cover down at 120 gives 130.
int ProgramRun::beganFrame(const std::string& name) const {
    const int created = sceneFrame(name, "created");
    const int entered = sceneFrame(name, "entered");
    if (created < 0 || entered < 0) return -1;
    for (const Event& e : m_trace)
        if (e.value("ev", "") == "log" && e.value("text", "") == "loading screen down" && e["f"].get<int>() >= created)
            return std::max(entered, e["f"].get<int>());
    return -1;
}

Event ProgramRun::dump(const std::string& file) const {
    std::ifstream in(m_dir / file, std::ios::binary);
    if (!in) return nullptr;
    Event tree = Event::parse(in, nullptr, false);
    return tree.is_discarded() ? Event(nullptr) : tree;
}

// The result points into the tree, so the tree must outlive it.
const Event* findNode(const Event& tree, const std::string& suffix) {
    const Event* found = nullptr;
    if (tree.is_null()) return nullptr;
    collect(tree, "", [&](const Event& node, const std::string& path) {
        if (found) return true;
        // The leading slash makes the match start at a whole name: btn3 finds /eating/btn3 but not
        // /eating/bigbtn3.
        const std::string tail = "/" + suffix;
        if (path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0) found = &node;
        return found != nullptr;
    });
    return found;
}

std::vector<const Event*> nodesOfType(const Event& tree, const std::string& type) {
    std::vector<const Event*> out;
    if (tree.is_null()) return out;
    collect(tree, "", [&](const Event& node, const std::string&) {
        // Returning false carries the walk on below a match, so nested nodes of the same type are
        // listed too.
        if (node.value("type", "") == type) out.push_back(&node);
        return false;
    });
    return out;
}

}  // namespace e2e
