#include "forms/Platform.h"

#include <QTest>
#include <QWindow>

// The frame extents against the frame the X window tree shows, as the window
// managers here set them around the board (left, top, right, bottom, in the
// X server's pixels).
class X11Test : public QObject
{
    Q_OBJECT

private slots:
    void extentsUnscaled_data()
    {
        QTest::addColumn<QMargins>("extents");
        QTest::addColumn<QMargins>("tree");
        QTest::addColumn<bool>("unscaled");

        // The tree agrees with the extents.
        QTest::newRow("openbox") << QMargins(1, 20, 1, 5) << QMargins(1, 20, 1, 5) << false;
        QTest::newRow("xfwm4") << QMargins(5, 29, 5, 5) << QMargins(5, 29, 5, 5) << false;
        QTest::newRow("kwin_x11, Breeze") << QMargins(0, 41, 0, 0) << QMargins(0, 41, 0, 0) << false;
        QTest::newRow("icewm") << QMargins(5, 24, 5, 5) << QMargins(5, 24, 5, 5) << false;
        // Its frame window has a border of 1, counted in the tree's frame.
        QTest::newRow("fluxbox") << QMargins(1, 20, 1, 4) << QMargins(1, 20, 1, 4) << false;
        QTest::newRow("KWin 6 at 200 %") << QMargins(0, 74, 0, 0) << QMargins(0, 74, 0, 0) << false;
        // mutter's frame window holds invisible borders for resizing: larger, not scaled.
        QTest::newRow("mutter --x11") << QMargins(0, 37, 0, 0) << QMargins(10, 45, 10, 10) << false;
        // KWin 5.27 with X11 programs scaling themselves: its own pixels.
        QTest::newRow("KWin 5.27 at 200 %") << QMargins(0, 37, 0, 0) << QMargins(0, 74, 0, 0) << true;
        // The frame ends a pixel inside the client, rounded.
        QTest::newRow("KWin 5.27 at 150 %") << QMargins(0, 37, 0, 0) << QMargins(0, 56, 0, -1) << true;
        QTest::newRow("KWin 5.27 at 200 %, a theme with borders")
            << QMargins(4, 30, 4, 4) << QMargins(8, 60, 8, 8) << true;
        QTest::newRow("scaled but for one side") << QMargins(4, 30, 4, 4) << QMargins(8, 60, 8, 4) << false;
        // Extents set before the frame has its size.
        QTest::newRow("KWin's first frame, 1 x 1") << QMargins(0, 37, 0, 0) << QMargins(0, 0, -702, -347) << false;
        QTest::newRow("no extents") << QMargins() << QMargins(0, 37, 0, 0) << false;
    }

    void extentsUnscaled()
    {
        QFETCH(QMargins, extents);
        QFETCH(QMargins, tree);
        QFETCH(bool, unscaled);
        QCOMPARE(platform::extentsUnscaled(extents, tree), unscaled);
    }

    // Not on X11 (here offscreen): the extents as Qt reads them.
    void shownFrameOffX11IsTheReportedOne()
    {
        QWindow window;
        window.create();
        QCOMPARE(platform::shownFrame(&window, QMargins(0, 37, 0, 0)), QMargins(0, 37, 0, 0));
    }
};

QTEST_MAIN(X11Test)
#include "tst_x11.moc"
