#include "desktop/Startup.h"

#include "desktop/GameForm.h"
#include "desktop/Unit1.h"
#include "desktop/Unit2.h"
#include "desktop/Unit3.h"

#include "forms/Application.h"
#include "forms/Graphics.h"
#include "game/Layout.h"
#include "forms/Platform.h"

#include <QApplication>

#include <string>
#include <system_error>
#include <vector>

BackgroundJob::BackgroundJob(std::function<void()> job)
{
    try {
        m_thread = std::thread(job);
    } catch (const std::system_error &) {
        // No thread to be had (a process limit): the work is done all the same.
        job();
    }
}

BackgroundJob::~BackgroundJob()
{
    wait();
}

void BackgroundJob::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

FontConfigPreload::FontConfigPreload()
    : BackgroundJob(platform::readFontConfiguration)
{
}

TApplication *Application = nullptr;

int userLanguage()
{
    std::vector<std::string> names;
    for (const QString &name : platform::preferredLanguages())
        names.push_back(name.toStdString());
    const std::vector<std::string_view> preferences(names.begin(), names.end());
    return rivanelle::text::choose(preferences);
}

void createWindows(TApplication &application, const StartupSteps &steps)
{
    Application = &application;
    QStringList families;
    for (std::string_view family : rivanelle::layout::fontFamilies)
        families.append(toQString(family));
    setUiFontFamilies(families);
    const auto done = [&steps](const char *step) {
        if (steps)
            steps(step);
    };
    application.Initialize();
    done("Initialize");
    application.CreateForm(Form1);
    done("Form1");
    application.CreateForm(Form2);
    done("Form2");
    application.CreateForm(Form3);
    done("Form3");
}

int runGame(char *programName, const std::function<void()> &started, const StartupSteps &steps)
{
    // The game reads no command line: Qt sees only the program's name (its
    // default application name), so its own options (-title, -geometry,
    // -stylesheet, ...) change nothing. Its environment variables still apply.
    char *arguments[] = {programName, nullptr};
    int count = programName ? 1 : 0;
    // Read while Qt connects to the display; needed once the board is shown.
    FontConfigPreload fonts;
    TApplication::choosePlatform();
    QApplication qtApplication(count, arguments);
    if (steps)
        steps("QApplication");
    jeu.setLanguage(userLanguage());
    TApplication application;
    createWindows(application, steps);
    fonts.wait();
    if (started)
        started();
    return application.Run();
}
