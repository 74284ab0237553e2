#include "Startup.h"

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include "forms/Platform.h"

#include <system_error>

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

void createWindows(TApplication &application)
{
    application.Initialize();
    application.CreateForm(Form1);
    application.CreateForm(Form2);
    application.CreateForm(Form3);
}
