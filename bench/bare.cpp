// The floor to measure the game against: Qt Widgets showing one window the
// size of the board's client area with one button and one line of text, the
// least any Qt program that writes something pays. It quits after its first
// paint, or with --stay waits to be ended, for a harness watching from outside.
#include "Painted.h"

#include <QLabel>
#include <QPushButton>

#include <cstdlib>
#include <cstring>

int main(int argc, char *argv[])
{
    const bool stay = argc > 1 && !std::strcmp(argv[1], "--stay");
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.setFixedSize(703, 348);
    (new QPushButton(QStringLiteral("&Rejouer"), &window))->setGeometry(49, 7, 75, 25);
    (new QLabel(QStringLiteral("voyage"), &window))->move(48, 320);
    FirstPaint painted(&window, [stay] {
        reportFirstPaint();
        // Ends here, as the game's start-up run does, so that the two
        // programs' profiles hold the same span.
        if (!stay)
            std::_Exit(0);
    });
    window.show();
    return QApplication::exec();
}
