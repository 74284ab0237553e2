// The game's start-up exactly as main runs it, measured from inside: it notes
// when the board's first paint is flushed and the peak memory by then, and
// ends there, so that a profile of it (callgrind) holds start-up and nothing
// after. It links only what the game links.
#include "Painted.h"
#include "Startup.h"
#include "Unit1.h"

#include <sys/resource.h>

#include <cstdlib>

int main(int argc, char *argv[])
{
    int programNameOnly = argc > 0 ? 1 : 0;
    FontConfigPreload fonts;
    QApplication qtApplication(programNameOnly, argv);
    TApplication application;
    createWindows(application);
    fonts.wait();
    FirstPaint painted(Form1, [] {
        reportFirstPaint();
        rusage r{};
        getrusage(RUSAGE_SELF, &r);
        std::printf("peak_rss_kib %ld\n", r.ru_maxrss);
        std::fflush(stdout);
        std::_Exit(0);
    });
    return application.Run();
}
