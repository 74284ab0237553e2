#pragma once

#include <string>
#include <sys/types.h>

// Watches an X server from outside for a program's first painted window: the
// first top-level window that, once mapped, is drawn into (DAMAGE) and then
// holds more than one colour. A window the server merely clears to its
// background is one colour; so is the screen under a window without a
// background, as long as the server runs with a plain black root (-br).
// The same test serves every program, whatever its toolkit.
class PaintWatch
{
public:
    PaintWatch();
    ~PaintWatch();
    PaintWatch(const PaintWatch &) = delete;
    PaintWatch &operator=(const PaintWatch &) = delete;

    bool ok() const { return m_ok; }
    const std::string &error() const { return m_error; }

    // Puts the pointer in the screen's bottom right corner, under none of the
    // windows measured: a window that opens under it handles its entry first.
    void parkPointer();
    // Forgets the windows of earlier runs; call just before starting a program.
    void reset();
    // Waits until a window is painted or `pid` exits or the time is up; returns
    // the monotonic nanoseconds when the damage that completed the paint arrived,
    // or 0.
    long long waitForPaint(pid_t pid, int timeoutMs);
    // When the window found painted was mapped, on the same clock; 0 if none.
    long long mappedAt() const { return m_mappedAt; }

private:
    struct State;
    State *m = nullptr;
    bool m_ok = false;
    long long m_mappedAt = 0;
    std::string m_error;
};
