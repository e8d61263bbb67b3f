// Time from starting the game to its first presented frame, headless (SDL's
// dummy video and audio drivers) with the music started and loaded: the
// process is spawned for every iteration, so the figure includes loading the
// program, the window, the device, the synthesizer with its SoundFont, the
// pictures and the two pieces.
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

std::vector<std::string> HeadlessEnvironment() {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        if (strncmp(*e, "SDL_VIDEODRIVER=", 16) == 0 || strncmp(*e, "SDL_AUDIODRIVER=", 16) == 0)
            continue;
        env.emplace_back(*e);
    }
    env.emplace_back("SDL_VIDEODRIVER=dummy");
    env.emplace_back("SDL_AUDIODRIVER=dummy");
    return env;
}

// Runs the probe once; returns the seconds to its first present, or a
// negative value when it ended without one.
double TimeToFirstPresent(const std::vector<std::string>& env, double* wholeRunSeconds) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return -1;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);

    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(TIDEMARK_PROBE), nullptr};

    auto start = std::chrono::steady_clock::now();
    pid_t pid;
    int spawned = posix_spawn(&pid, TIDEMARK_PROBE, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return -1;
    }

    double seconds = -1;
    pollfd pfd{fds[0], POLLIN, 0};
    char byte;
    if (poll(&pfd, 1, 30000) == 1 && read(fds[0], &byte, 1) == 1)
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    close(fds[0]);

    if (seconds < 0) kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    *wholeRunSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return seconds;
}

void BM_StartToFirstFrame(benchmark::State& state) {
    std::vector<std::string> env = HeadlessEnvironment();
    double wholeRuns = 0;
    for (auto _ : state) {
        double wholeRun = 0;
        double seconds = TimeToFirstPresent(env, &wholeRun);
        if (seconds < 0) {
            state.SkipWithError("the game ended without presenting a frame (another copy running?)");
            return;
        }
        state.SetIterationTime(seconds);
        wholeRuns += wholeRun;
    }
    state.counters["whole_run_ms"] =
        benchmark::Counter(wholeRuns * 1000.0 / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
