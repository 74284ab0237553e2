// Runs the bare window and the game side by side, on the same machine in the
// same run, and prints how the game compares. Figures only; nothing fails.
//   bench_run PLATFORM   (offscreen, xcb, ...); BENCH_RUNS, BENCH_LOOPS, BENCH_IDLE
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

extern char **environ;

namespace {

std::string here;

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

struct Run
{
    long long startedNs = 0;
    std::string output;
    long peakKiB = 0;
};

Run spawn(const std::string &program, std::vector<std::string> args = {})
{
    std::vector<char *> argv;
    const std::string path = here + "/" + program;
    argv.push_back(const_cast<char *>(path.c_str()));
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0)
        std::exit(2);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // The platform's chatter on stderr would drown the figures.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Run run;
    pid_t pid = 0;
    run.startedNs = monotonicNs();
    if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", path.c_str());
        std::exit(2);
    }
    close(out[1]);
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        run.output.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.peakKiB = usage.ru_maxrss;
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

double paintedAfterMs(const Run &run)
{
    const size_t at = run.output.find("painted ");
    return at == std::string::npos ? -1 : double(std::atoll(run.output.c_str() + at + 8) - run.startedNs) / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int fromEnvironment(const char *name, int fallback)
{
    const char *value = std::getenv(name);
    return value ? std::atoi(value) : fallback;
}

} // namespace

int main(int argc, char *argv[])
{
    const std::string platform = argc > 1 ? argv[1] : "offscreen";
    setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
        return 2;
    here = self;
    here.erase(here.rfind('/'));
    const int runs = fromEnvironment("BENCH_RUNS", 20);

    // One of each first, so both find the libraries in the page cache.
    spawn("bench_bare");
    spawn("bench_game");
    std::vector<double> bareMs, textMs, gameMs, bareKiB, textKiB, gameKiB;
    for (int i = 0; i < runs; ++i) {
        const Run bare = spawn("bench_bare");
        const Run text = spawn("bench_bare", {"--text"});
        const Run game = spawn("bench_game");
        bareMs.push_back(paintedAfterMs(bare));
        textMs.push_back(paintedAfterMs(text));
        gameMs.push_back(paintedAfterMs(game));
        bareKiB.push_back(double(bare.peakKiB));
        textKiB.push_back(double(text.peakKiB));
        gameKiB.push_back(double(game.peakKiB));
    }
    const double bare = median(bareMs), text = median(textMs), game = median(gameMs);
    std::printf("== %s, median of %d runs each\n", platform.c_str(), runs);
    std::printf("start-up to first paint: bare %.1f ms, bare with a line of text %.1f ms, game %.1f ms\n",
                bare, text, game);
    std::printf("  game / bare %.3f (goal <= 1.15), game / bare with text %.3f\n", game / bare, game / text);
    std::printf("peak resident memory: bare %.1f MiB, bare with text %.1f MiB, game %.1f MiB\n",
                median(bareKiB) / 1024, median(textKiB) / 1024, median(gameKiB) / 1024);
    std::printf("  game - bare %+.2f MiB (goal <= +8)\n", (median(gameKiB) - median(bareKiB)) / 1024);

    const Run idle = spawn("bench_game", {"--idle", std::to_string(fromEnvironment("BENCH_IDLE", 10))});
    const Run animation = spawn("bench_game", {"--animation", std::to_string(fromEnvironment("BENCH_LOOPS", 10))});
    std::printf("board idle, and the solution animation (goals: no wake-ups without animation; "
                "frames under 5 ms late at the median, no drift):\n");
    for (const Run *run : {&idle, &animation}) {
        for (size_t from = 0, to; (to = run->output.find('\n', from)) != std::string::npos; from = to + 1) {
            const std::string line = run->output.substr(from, to - from);
            if (line.rfind("painted ", 0) != 0 && line.rfind("peak_rss_kib ", 0) != 0)
                std::printf("  %s\n", line.c_str());
        }
    }
    std::printf("peak resident memory with the solution shown: %.1f MiB\n", double(animation.peakKiB) / 1024);
    return 0;
}
