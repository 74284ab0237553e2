// The game started as main starts it, then driven, measured from inside
// (start-up alone is measured by start.cpp, which links only what the game does):
//   (no argument)     quit after the board's first paint
//   --idle S          then count wake-ups for S seconds with nothing to do
//   --animation N     then open the solution and time N loops of its animation
//   --scripted-game   then play one game through every window, and quit
#include "Painted.h"
#include "desktop/Startup.h"
#include "desktop/Unit1.h"
#include "desktop/Unit2.h"
#include "desktop/Unit3.h"

#include <QTest>
#include <QWindow>

#include <sys/resource.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct Usage
{
    long long cpuUs;
    long long wakeups;
    long long ns;
};

Usage usage()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return {(r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1000000LL + r.ru_utime.tv_usec + r.ru_stime.tv_usec,
            r.ru_nvcsw, monotonicNs()};
}

// CPU milliseconds and wake-ups per minute: a thread that sleeps and is woken
// gives up the processor of its own accord, one voluntary context switch.
void reportRate(const char *what, const Usage &from, const Usage &to)
{
    const double minutes = double(to.ns - from.ns) / 60e9;
    // The timer that ends the measurement wakes the program once itself.
    std::printf("%s cpu_ms_per_min %.1f wakeups_per_min %.1f\n", what,
                double(to.cpuUs - from.cpuUs) / 1000.0 / minutes, double(to.wakeups - from.wakeups - 1) / minutes);
}

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The real clock, noting how late each wait ended.
class TimedClock : public TFrameClock
{
public:
    qint64 now() const override { return m_inner.now(); }
    void wakeAt(qint64 due, std::function<void()> expired) override
    {
        const long long dueNs = monotonicNs() + (due - now()) * 1000000LL;
        m_inner.wakeAt(due, [this, dueNs, expired] {
            // `expired` starts the next wait, which replaces this very closure:
            // touch nothing of it afterwards.
            TimedClock *clock = this;
            const std::function<void()> next = expired;
            clock->lateness.push_back(double(monotonicNs() - dueNs) / 1e6);
            next();
            if (clock->lateness.size() == clock->wanted)
                clock->done.quit();
        });
    }
    void stop() override { m_inner.stop(); }

    std::vector<double> lateness; // ms, one per frame change
    size_t wanted = 0;
    QEventLoop done;

private:
    TTimerClock m_inner;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void clickAt(TForm *form, QWidget *control)
{
    QTest::mouseClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      control->mapTo(form, control->rect().center()));
}

void openSolution()
{
    clickAt(Form1, Form1->Image1);
    if (!QTest::qWaitForWindowActive(Form2))
        std::printf("the rules window did not become active\n");
    clickAt(Form2, Form2->Button1);
    if (!QTest::qWaitForWindowActive(Form3))
        std::printf("the solution window did not become active\n");
}

void animation(int loops)
{
    auto owned = std::make_unique<TimedClock>();
    TimedClock *clock = owned.get();
    Form3->setClock(std::move(owned));
    const Usage before = usage();
    openSolution();
    const int frames = Form3->RxGIFAnimator1->frameCount();
    const size_t changes = size_t(loops * frames);
    clock->wanted = changes;
    // Far longer than the loops take, in case the animation never starts.
    QTimer::singleShot(loops * 60000, &clock->done, &QEventLoop::quit);
    clock->done.exec();
    reportRate("animating", before, usage());
    if (clock->lateness.size() < changes) {
        std::printf("animation did not run\n");
        return;
    }
    const auto first = std::vector<double>(clock->lateness.begin(), clock->lateness.begin() + frames);
    const auto last = std::vector<double>(clock->lateness.begin() + long(changes) - frames,
                                          clock->lateness.begin() + long(changes));
    std::printf("frames %zu late_median_ms %.2f late_max_ms %.2f first_loop_median_ms %.2f last_loop_median_ms %.2f\n",
                changes, median(clock->lateness), *std::max_element(clock->lateness.begin(), clock->lateness.end()),
                median(first), median(last));
    clickAt(Form3, Form3->Image3);
    runFor(200);
}

void scriptedGame()
{
    clickAt(Form1, Form1->Vincent1); // lost at once
    clickAt(Form1, Form1->Button1);
    for (TImage *step : {Form1->chevre1, Form1->Vincent3, Form1->loup1, Form1->chevre3, Form1->chou1,
                         Form1->Vincent3, Form1->chevre1})
        clickAt(Form1, step);
    std::printf("won %d after %d trips\n", !Form1->Label2->isHidden(), compteur);
    openSolution();
    runFor(2500); // a frame change or two on the real clock
    clickAt(Form3, Form3->Image3);
    clickAt(Form2, Form2->Image1);
    QTest::keyClick(Form1->windowHandle(), Qt::Key_R, Qt::AltModifier);
    runFor(100);
}

// With BENCH_PHASES set, when each step of start-up ends, to find where the
// time goes.
void phase(const char *name)
{
    static const bool wanted = qEnvironmentVariableIsSet("BENCH_PHASES");
    if (wanted)
        std::fprintf(stderr, "%-12s %lld\n", name, monotonicNs() / 1000);
}

// What the run was asked for, once the board is on screen.
void afterFirstPaint(const char *mode, int amount)
{
    phase("painted");
    reportFirstPaint();
    if (!std::strcmp(mode, "--idle")) {
        const Usage before = usage();
        runFor(amount * 1000);
        reportRate("idle", before, usage());
    } else if (!std::strcmp(mode, "--animation")) {
        animation(amount);
        const Usage before = usage();
        runFor(30000);
        reportRate("idle_after_solution", before, usage());
    } else if (!std::strcmp(mode, "--scripted-game")) {
        scriptedGame();
    }
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    std::printf("peak_rss_kib %ld\n", r.ru_maxrss);
    std::fflush(stdout);
    QApplication::quit();
}

} // namespace

int main(int argc, char *argv[])
{
    phase("main");
    const char *mode = argc > 1 ? argv[1] : "";
    const int amount = argc > 2 ? std::atoi(argv[2]) : 0;
    std::unique_ptr<FirstPaint> painted;
    const auto started = [&painted, mode, amount] {
        painted = std::make_unique<FirstPaint>(Form1, [mode, amount] { afterFirstPaint(mode, amount); });
    };
    return runGame(argc > 0 ? argv[0] : nullptr, started, phase);
}
