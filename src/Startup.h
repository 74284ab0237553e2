#pragma once

#include <functional>
#include <thread>

class TApplication;

// Runs one job on a thread of its own, started by the constructor and waited
// for by wait() or the destructor, whichever comes first.
class BackgroundJob
{
public:
    explicit BackgroundJob(std::function<void()> job);
    ~BackgroundJob();
    BackgroundJob(const BackgroundJob &) = delete;
    BackgroundJob &operator=(const BackgroundJob &) = delete;
    void wait();

private:
    std::thread m_thread;
};

// Reads the system's font configuration (on Linux fontconfig's XML files, some
// 6 ms of work) while Qt connects to the display and the windows are built;
// the first text measured would otherwise wait for it. Wait for it before
// anything measures text: a lookup that came first would read the files a
// second time.
class FontConfigPreload : public BackgroundJob
{
public:
    FontConfigPreload();
};

// Initialises the application and creates its three windows in order: the
// board first, so that it becomes the main window, then the rules and the
// solution windows, hidden until asked for.
void createWindows(TApplication &application);
