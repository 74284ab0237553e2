#include "SolutionFrames.h"

#include "desktop/Unit1.h"
#include "forms/Graphics.h"

#include <QCoreApplication>
#include <QPainter>

const QList<int> solutionDelays(rivanelle::layout::solutionDelays.begin(), rivanelle::layout::solutionDelays.end());

namespace {

const QSize outer(711, 375);
const QPoint clientAt(4, 23);
constexpr int border = 4;

// A raised window frame: light outer edge top and left, dark bottom and right.
void drawBorder(QPainter &painter, int scale)
{
    const QRect all(QPoint(0, 0), outer * scale);
    painter.fillRect(all, QColor(192, 192, 192));
    const int s = scale;
    painter.fillRect(QRect(0, 0, all.width(), s), QColor(223, 223, 223));
    painter.fillRect(QRect(0, 0, s, all.height()), QColor(223, 223, 223));
    painter.fillRect(QRect(s, s, all.width() - 2 * s, s), Qt::white);
    painter.fillRect(QRect(s, s, s, all.height() - 2 * s), Qt::white);
    painter.fillRect(QRect(0, all.height() - s, all.width(), s), Qt::black);
    painter.fillRect(QRect(all.width() - s, 0, s, all.height()), Qt::black);
    painter.fillRect(QRect(s, all.height() - 2 * s, all.width() - 2 * s, s), QColor(128, 128, 128));
    painter.fillRect(QRect(all.width() - 2 * s, s, s, all.height() - 2 * s), QColor(128, 128, 128));
}

// The board as the animation pictures it: the exit icon lies where the help
// icon and the replay button would be. Hidden after every crossing, as the
// board shows every control the game says it shows each time it draws.
QImage grabClient(int scale)
{
    Form1->Image1->hide();
    Form1->Button1->hide();
    QImage board = Form1->grab(QRect(QPoint(0, 0), Form1->client()->size())).toImage();
    board.setDevicePixelRatio(1.0);
    return board.copy(QRect(QPoint(0, 0), Form1->client()->size() * scale)).convertToFormat(QImage::Format_RGB32);
}

} // namespace

QImage frameAround(const QImage &client, int scale)
{
    QImage frame(outer * scale, QImage::Format_RGB32);
    QPainter painter(&frame);
    drawBorder(painter, scale);
    const QPoint at = clientAt * scale;
    painter.drawImage(at, client);
    // Where a title bar would be, each column of the board carries on upward.
    const QImage topRow = client.copy(0, 0, client.width(), 1);
    for (int y = border * scale; y < at.y(); ++y)
        painter.drawImage(at.x(), y, topRow);
    return frame;
}

QList<QImage> renderSolutionFrames()
{
    const int scale = qRound(Form1->devicePixelRatioF());
    // A window shown a moment ago lays itself out only when its posted events run.
    QCoreApplication::sendPostedEvents();
    Form1->Button1Click();

    QList<QImage> frames{frameAround(grabClient(scale), scale)};
    for (std::string_view name : rivanelle::layout::solutionClicks) {
        emit Form1->findChild<TImage *>(toQString(name))->OnClick();
        frames.append(frameAround(grabClient(scale), scale));
    }

    Form1->Button1Click();
    Form1->Image1->show();
    Form1->Button1->show();
    return frames;
}
