// The floor to measure the game against: Qt Widgets showing one empty window
// the size of the board's client area, quitting after its first paint.
// With --text the window shows one line of text, the floor for any window
// that writes something: it pays for loading the fonts.
#include "Painted.h"

#include <QLabel>

#include <cstring>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.setFixedSize(703, 348);
    if (argc > 1 && !std::strcmp(argv[1], "--text"))
        (new QLabel(QStringLiteral("voyage"), &window))->move(48, 320);
    FirstPaint painted(&window, [] {
        reportFirstPaint();
        QApplication::quit();
    });
    window.show();
    return QApplication::exec();
}
