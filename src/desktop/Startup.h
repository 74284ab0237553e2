#pragma once

#include "forms/Application.h"

#include <functional>
#include <thread>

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

// The application object of the program's run, once createWindows has it.
extern TApplication *Application;

// The language the user wants, of those the game has (Text.h).
int userLanguage();

// Told the name of each step of a start-up once it is done.
using StartupSteps = std::function<void(const char *step)>;

// Initialises the application and creates its three windows in order: the
// board first, so that it becomes the main window, then the rules and the
// solution windows, hidden until asked for.
void createWindows(TApplication &application, const StartupSteps &steps = {});

// The game's start-up, for the program and its benchmarks alike: the font
// configuration read meanwhile, the window system chosen, Qt brought up
// seeing only the program's name, the three windows created. `started` runs
// once they exist; then the event loop, until the board is closed. Returns
// the loop's exit code.
int runGame(char *programName, const std::function<void()> &started = {}, const StartupSteps &steps = {});
