// Cold start of the real program, headless (release build; figures only, nothing is asserted): the
// time from starting the process to its exit with `--headless --seconds 0`, which sets up the
// services, launches the game (the delegate and the start scene's creation) and ends before the
// first frame. Each run gets a fresh data folder. Also prints how many shared libraries the
// dynamic loader maps at start (the loader's own list; what is opened later, the mixer's stack for
// real audio, is not among them).
// Goal: at most 60 ms.
// Depends on: the built program (its path is given at build time), POSIX spawn.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::vector<double> g_startMs;

// Runs the program with `args` and `extraEnv` to its end; its standard output when `output` is
// given, else nothing is kept.
int run(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, std::string* output) {
    std::vector<std::string> envText = extraEnv;
    for (char** e = environ; *e; ++e) envText.emplace_back(*e);
    std::vector<char*> env, argv;
    for (std::string& e : envText) env.push_back(e.data());
    env.push_back(nullptr);
    std::vector<std::string> all = {SLS_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, SLS_PROGRAM, &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        if (output) output->append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_ColdStart(benchmark::State& state) {
    for (auto _ : state) {
        char pattern[] = "/tmp/cold_start_bench_XXXXXX";
        const std::string data = mkdtemp(pattern);
        const auto start = std::chrono::steady_clock::now();
        const int status = run({"--headless", "--seconds", "0", "--data", data},
                               {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, nullptr);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::filesystem::remove_all(data);
        if (status != 0) {
            state.SkipWithError("the program did not exit with 0");
            return;
        }
        state.SetIterationTime(seconds);
        g_startMs.push_back(seconds * 1e3);
    }
}
BENCHMARK(BM_ColdStart)->UseManualTime()->Iterations(1)->Repetitions(20)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (!g_startMs.empty()) {
        std::sort(g_startMs.begin(), g_startMs.end());
        std::printf("\nheadless cold start, process start to exit, ms: min / median / max (goal <= 60)\n");
        std::printf("  %.1f / %.1f / %.1f  (%zu runs)\n", g_startMs.front(), g_startMs[g_startMs.size() / 2],
                    g_startMs.back(), g_startMs.size());
    }
    std::string listed;
    run({}, {"LD_TRACE_LOADED_OBJECTS=1"}, &listed);
    const long libraries = std::count(listed.begin(), listed.end(), '\n');
    std::printf("  shared libraries mapped at start: %ld\n", libraries);
    benchmark::Shutdown();
    return 0;
}
