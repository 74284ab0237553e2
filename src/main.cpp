#include "Startup.h"
#include "forms/Forms.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The game reads no command line: Qt sees only the program's name (its
    // default application name), so its own options (-title, -geometry,
    // -stylesheet, ...) change nothing. Its environment variables still apply.
    int programNameOnly = argc > 0 ? 1 : 0;
    // Read while Qt connects to the display; needed once the board is shown.
    FontConfigPreload fonts;
    TApplication::choosePlatform();
    QApplication qtApplication(programNameOnly, argv);
    TApplication application;
    createWindows(application);
    fonts.wait();
    return application.Run();
}
