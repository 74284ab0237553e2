// Writes the solution animation from the board itself:
//   make-solution-gif OUT.gif [SCALE]
// SCALE 2 renders at twice the pixel density, for dense screens.
#include "GifWriter.h"
#include "SolutionFrames.h"
#include "desktop/Startup.h"
#include "desktop/Unit1.h"
#include "forms/Application.h"

#include <QApplication>
#include <QSaveFile>

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    if (argc < 2 || argc > 3 || (argc == 3 && std::strcmp(argv[2], "1") && std::strcmp(argv[2], "2"))) {
        std::fprintf(stderr, "usage: %s OUT.gif [1|2]\n", argv[0]);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    // Offscreen and at an exact density, whatever the desktop: the same board
    // must always give the same file.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", argc == 3 ? argv[2] : "1");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qunsetenv("QT_ENABLE_HIGHDPI_SCALING");

    QApplication qtApplication(argc, argv);
    TApplication application;
    createWindows(application);
    Form1->Show();

    const QByteArray gif = encodeGif({renderSolutionFrames(), solutionDelays});
    QSaveFile out(path);
    if (gif.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(gif) != gif.size() || !out.commit()) {
        std::fprintf(stderr, "make-solution-gif: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
