// The desktop board as it stands after some clicks, grabbed offscreen at scale
// 1, for the web page's tests to compare with:
//   web_board_shot OUT.png [control...]
#include "Fixture.h"
#include "desktop/Unit1.h"

#include <QApplication>
#include <QPixmap>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc < 2)
        return 2;
    int programNameOnly = 1;
    QApplication application(programNameOnly, argv);
    QStringList clicks;
    for (int i = 2; i < argc; ++i)
        clicks << QString::fromLocal8Bit(argv[i]);
    Fixture fixture;
    Fixture::play(clicks);
    QApplication::processEvents();
    // The window, whose colour shows around the controls, at its client area.
    const QRect client(Form1->client()->mapTo(Form1, QPoint(0, 0)), Form1->client()->size());
    return Form1->grab(client).save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
