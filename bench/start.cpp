// The game's start-up, the very one main runs, measured from inside: it notes
// when the board's first paint is flushed and the peak memory by then, and
// ends there, so that a profile of it (callgrind) holds start-up and nothing
// after. It links only what the game links.
#include "Painted.h"
#include "desktop/Startup.h"
#include "desktop/Unit1.h"

#include <sys/resource.h>

#include <cstdlib>
#include <memory>

int main(int argc, char *argv[])
{
    std::unique_ptr<FirstPaint> painted;
    return runGame(argc > 0 ? argv[0] : nullptr, [&painted] {
        painted = std::make_unique<FirstPaint>(Form1, [] {
            reportFirstPaint();
            rusage r{};
            getrusage(RUSAGE_SELF, &r);
            std::printf("peak_rss_kib %ld\n", r.ru_maxrss);
            std::fflush(stdout);
            std::_Exit(0);
        });
    });
}
