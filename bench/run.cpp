// Runs the floor (a bare Qt window with a button and a line of text), the game
// and, under X, the peers side by side in one run, interleaved, and prints how
// the game compares. Figures only; nothing fails.
//   bench_run PLATFORM   (offscreen, xcb, ...); BENCH_RUNS, BENCH_LOOPS, BENCH_IDLE
#ifdef BENCH_WATCH
#include "Watch.h"
#endif

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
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

struct Started
{
    pid_t pid = 0;
    int out = -1;
    long long startedNs = 0;
};

// Starts `path`; its stdout comes back through a pipe, its stderr (the
// platform's chatter would drown the figures) goes nowhere.
Started start(const std::string &path, std::vector<std::string> args)
{
    // Let the last program's end settle first (the X server freeing its
    // resources, the session bus and accessibility registry dropping it), so
    // that each one starts on a quiet desktop, not behind its predecessor.
    usleep(150000);
    std::vector<char *> argv;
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
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Started started;
    started.startedNs = monotonicNs();
    if (posix_spawn(&started.pid, path.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", path.c_str());
        std::exit(2);
    }
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    started.out = out[0];
    return started;
}

// Waits for the program's end, reading all it wrote.
Run finish(const Started &started)
{
    Run run;
    run.startedNs = started.startedNs;
    char buffer[4096];
    for (ssize_t n; (n = read(started.out, buffer, sizeof buffer)) > 0;)
        run.output.append(buffer, size_t(n));
    close(started.out);
    int status = 0;
    rusage usage{};
    wait4(started.pid, &status, 0, &usage);
    run.peakKiB = usage.ru_maxrss;
    return run;
}

Run spawn(const std::string &program, std::vector<std::string> args = {})
{
    return finish(start(here + "/" + program, std::move(args)));
}

double paintedAfterMs(const Run &run)
{
    const size_t at = run.output.find("painted ");
    return at == std::string::npos ? -1 : double(std::atoll(run.output.c_str() + at + 8) - run.startedNs) / 1e6;
}

// The value below which a `q` share of the runs lie (0.5: the median), runs
// that never painted (-1) left out.
double quantile(std::vector<double> v, double q)
{
    v.erase(std::remove(v.begin(), v.end(), -1.0), v.end());
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[size_t(q * double(v.size() - 1) + 0.5)];
}

double median(std::vector<double> v)
{
    return quantile(std::move(v), 0.5);
}

// The machine's other work only ever adds time, sometimes doubling a run: the
// quickest quarter of each program's runs shows its own cost best, and varies
// far less from one bench to the next than the median does.
double quickQuarter(std::vector<double> v)
{
    return quantile(std::move(v), 0.25);
}

int fromEnvironment(const char *name, int fallback)
{
    const char *value = std::getenv(name);
    return value ? std::atoi(value) : fallback;
}

// Start-up and memory measured from inside the two Qt programs: each notes
// when its first paint is flushed and its peak memory by then, and quits.
void fromInside(const std::string &platform, int runs)
{
    // One of each first, so both find the libraries in the page cache.
    spawn("bench_bare");
    spawn("bench_start");
    std::vector<double> floorMs, gameMs, floorKiB, gameKiB;
    for (int i = 0; i < runs; ++i) {
        // Alternate which goes first, so neither always follows the other.
        const bool floorFirst = i % 2 == 0;
        const Run a = spawn(floorFirst ? "bench_bare" : "bench_start");
        const Run b = spawn(floorFirst ? "bench_start" : "bench_bare");
        const Run &floor = floorFirst ? a : b, &game = floorFirst ? b : a;
        floorMs.push_back(paintedAfterMs(floor));
        gameMs.push_back(paintedAfterMs(game));
        floorKiB.push_back(double(floor.peakKiB));
        gameKiB.push_back(double(game.peakKiB));
    }
    const double floor = median(floorMs), game = median(gameMs);
    std::printf("== %s, from inside each program, %d interleaved runs\n", platform.c_str(), runs);
    std::printf("first paint: median floor %.1f ms, game %.1f ms, game / floor %.3f; quickest quarter %.3f "
                "(goal <= 1.05)\n",
                floor, game, game / floor, quickQuarter(gameMs) / quickQuarter(floorMs));
    std::printf("peak resident memory: floor %.1f MiB, game %.1f MiB, game - floor %+.2f MiB (goal <= +3)\n",
                median(floorKiB) / 1024, median(gameKiB) / 1024, (median(gameKiB) - median(floorKiB)) / 1024);
}

#ifdef BENCH_WATCH
struct Subject
{
    std::string label;
    std::string path;
    std::vector<std::string> args;
    // One entry a round, -1 where it never painted.
    std::vector<double> ms, mappedMs, mib;
};

long highWaterKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

// The floor, the game and the peers as far as they are installed.
std::vector<Subject> linuxSubjects()
{
    const std::string build = here.substr(0, here.rfind('/'));
    std::vector<Subject> subjects = {
        {"floor: bare Qt window, button, text", here + "/bench_bare", {"--stay"}, {}, {}, {}},
        {"rivanelle", build + "/rivanelle", {}, {}, {}, {}},
    };
    for (const auto &[label, path] : {std::pair{"Net (sgt-puzzles, GTK 3)", "/usr/games/sgt-net"},
                                      {"GNOME Mines (GTK 3)", "/usr/games/gnome-mines"},
                                      {"KMines (Qt 5, KDE)", "/usr/games/kmines"}})
        if (access(path, X_OK) == 0)
            subjects.push_back({label, path, {}, {}, {}, {}});
    return subjects;
}

// The floor and the game built for Windows with the same static Qt, each
// under Wine (whose server the caller keeps running, as a desktop session
// would).
std::vector<Subject> wineSubjects(const std::string &windowsBuild)
{
    return {
        {"floor under Wine: bare Qt window", "/usr/bin/wine", {windowsBuild + "/bench_bare.exe", "--stay"}, {}, {}, {}},
        {"rivanelle.exe under Wine", "/usr/bin/wine", {windowsBuild + "/rivanelle.exe"}, {}, {}, {}},
    };
}

// Every program started the same way and watched from outside on the same X
// server: time from its start to its first painted window, and its peak
// resident memory at that moment. Then it is killed.
void fromOutside(PaintWatch &watch, int runs, std::vector<Subject> subjects, const char *what)
{
    if (!watch.ok()) {
        std::printf("no figures from outside: %s\n", watch.error().c_str());
        return;
    }

    std::vector<double> insideFloorMs;
    const auto once = [&](Subject &s, bool keep) {
        watch.reset();
        const Started started = start(s.path, s.args);
        const long long painted = watch.waitForPaint(started.pid, 20000);
        const long kib = highWaterKiB(started.pid);
        kill(started.pid, SIGKILL);
        const Run run = finish(started);
        if (!keep)
            return;
        if (!painted) {
            s.ms.push_back(-1);
            s.mappedMs.push_back(-1);
            s.mib.push_back(-1);
            return;
        }
        s.ms.push_back(double(painted - started.startedNs) / 1e6);
        s.mappedMs.push_back(double(watch.mappedAt() - started.startedNs) / 1e6);
        s.mib.push_back(double(kib) / 1024);
        if (&s == &subjects.front())
            insideFloorMs.push_back(paintedAfterMs(run));
    };
    for (Subject &s : subjects)
        once(s, false); // into the page cache
    for (int i = 0; i < runs; ++i)
        // A different program goes first in each round.
        for (size_t k = 0; k < subjects.size(); ++k)
            once(subjects[(i + k) % subjects.size()], true);

    std::printf("== %s, first painted window seen from outside (DAMAGE), %d interleaved runs\n", what, runs);
    std::printf("(median and quickest quarter (25th percentile) of the time to the first paint, each over the\n"
                " floor's; the median time its window was mapped; the median peak memory)\n");
    std::printf("%-38s %9s %8s %9s %8s %9s %9s %8s\n", "program", "paint ms", "x floor", "quick ms", "x floor",
                "mapped ms", "peak MiB", "- floor");
    const double floorMs = median(subjects[0].ms), floorQuick = quickQuarter(subjects[0].ms),
                 floorMiB = median(subjects[0].mib);
    for (const Subject &s : subjects) {
        const double ms = median(s.ms), quick = quickQuarter(s.ms), mib = median(s.mib);
        std::printf("%-38s %9.1f %8.3f %9.1f %8.3f %9.1f %9.1f %+8.2f", s.label.c_str(), ms, ms / floorMs, quick,
                    quick / floorQuick, median(s.mappedMs), mib, mib - floorMiB);
        if (const auto failed = std::count(s.ms.begin(), s.ms.end(), -1.0))
            std::printf("  (%td runs never painted)", failed);
        std::printf("\n");
    }
    const double game = median(subjects[1].ms);
    // Under Wine the floor holds the same Qt, linked in: the same goals but Net's.
    if (subjects.front().path == "/usr/bin/wine") {
        std::printf("goals: game <= 1.05 x floor, game memory <= floor + 3 MiB\n");
        return;
    }
    std::printf("goals: game <= Net, game <= 1.05 x floor, game memory <= floor + 3 MiB\n");
    if (subjects.size() > 2 && subjects[2].path.find("sgt-net") != std::string::npos)
        std::printf("  game / Net %.3f, quickest quarter %.3f\n", game / median(subjects[2].ms),
                    quickQuarter(subjects[1].ms) / quickQuarter(subjects[2].ms));
    std::printf("  the floor's first paint as the floor itself notes it: %.1f ms\n",
                median(insideFloorMs));
}
#endif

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
    const int runs = fromEnvironment("BENCH_RUNS", 40);

    if (platform == "wine") {
#ifdef BENCH_WATCH
        if (argc < 3) {
            std::fprintf(stderr, "usage: bench_run wine WINDOWS_BUILD\n");
            return 2;
        }
        PaintWatch watch;
        if (watch.ok())
            watch.parkPointer();
        fromOutside(watch, runs, wineSubjects(argv[2]), "Wine");
#else
        std::printf("no figures under Wine: built without xcb-damage (libxcb-damage0-dev)\n");
#endif
        return 0;
    }

#ifdef BENCH_WATCH
    if (platform == "xcb") {
        // Open through every run, the runs from inside too: when its last
        // client leaves, Xvfb resets and compiles its keymap again, which then
        // competes with the next program's start-up.
        PaintWatch watch;
        // The game opens in the middle of the screen, the others in its top
        // left corner: with the pointer in neither, none handles its entry.
        if (watch.ok())
            watch.parkPointer();
        fromInside(platform, runs);
        fromOutside(watch, runs, linuxSubjects(), "xcb");
    } else {
        fromInside(platform, runs);
    }
#else
    fromInside(platform, runs);
    if (platform == "xcb")
        std::printf("no figures from outside: built without xcb-damage (libxcb-damage0-dev)\n");
#endif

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
