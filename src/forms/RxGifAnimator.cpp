#include "forms/RxGifAnimator.h"

#include "forms/Graphics.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <tuple>
#include <utility>

TTimerClock::TTimerClock()
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    m_since.start();
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        // The call back usually sets the next wait, which replaces it: run it
        // from here, not from the member it overwrites.
        if (const std::function<void()> expired = std::exchange(m_expired, nullptr))
            expired();
    });
}

void TTimerClock::wakeAt(qint64 due, std::function<void()> expired)
{
    m_expired = std::move(expired);
    m_timer.start(int(qMax<qint64>(0, due - now())));
}

TRxGIFAnimator::TRxGIFAnimator(QWidget *parent, const char *name, const QRect &geometry, const QString &picture)
    : QWidget(parent)
{
    setObjectName(QLatin1String(name));
    std::tie(m_path, m_ratio) = pictureForScreen(picture);
    setGeometry(geometry);
}

void TRxGIFAnimator::decode()
{
    if (m_decoded)
        return;
    m_decoded = true;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // From memory: the reader goes over the file twice, to count, then to decode.
    QByteArray bytes = file.readAll();
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    // Reading past the last frame fails instead of ending, so count first.
    const int count = reader.imageCount();
    for (int i = 0; i < count; ++i) {
        QImage image = reader.read();
        if (image.isNull())
            break;
        QPixmap frame = QPixmap::fromImage(image);
        frame.setDevicePixelRatio(m_ratio);
        m_frames.append(frame);
        // Qt reads a stored 0 or 1 hundredth as 100 ms, as browsers do.
        m_delays.append(reader.nextImageDelay());
    }
}

int TRxGIFAnimator::frameCount()
{
    decode();
    return int(m_frames.size());
}

int TRxGIFAnimator::frameDelay(int index)
{
    decode();
    return index >= 0 && index < m_delays.size() ? m_delays[index] : 0;
}

const QPixmap &TRxGIFAnimator::currentFrame()
{
    static const QPixmap none;
    decode();
    return m_frames.isEmpty() ? none : m_frames[m_index];
}

void TRxGIFAnimator::setFrameIndex(int index)
{
    if (index < 0 || index >= frameCount() || index == m_index)
        return;
    m_index = index;
    update();
}

void TRxGIFAnimator::paintEvent(QPaintEvent *)
{
    decode();
    if (m_frames.isEmpty())
        return;
    m_scaled.resize(m_frames.size());
    QPainter painter(this);
    drawPicture(painter, m_frames[m_index], m_scaled[m_index]);
}
