#include "forms/RxGifAnimator.h"

#include "forms/Graphics.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <tuple>
#include <utility>

qint64 TFrameSchedule::start(qint64 now, int ms, std::function<void()> expired)
{
    m_expired = std::move(expired);
    // A wait started as the last one ends counts from when that one was due,
    // so that late wake-ups do not add up; one more than a wait late starts afresh.
    m_due = (m_firing ? m_due : now) + ms;
    if (m_due < now)
        m_due = now + ms;
    return m_due - now;
}

void TFrameSchedule::expire()
{
    // The call back usually starts the next wait, which replaces it: run it
    // from here, not from the member it overwrites.
    const std::function<void()> expired = std::exchange(m_expired, nullptr);
    m_firing = true;
    if (expired)
        expired();
    m_firing = false;
}

TTimerClock::TTimerClock()
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    m_since.start();
    QObject::connect(&m_timer, &QTimer::timeout, [this] { m_schedule.expire(); });
}

void TTimerClock::start(int ms, std::function<void()> expired)
{
    m_timer.start(int(m_schedule.start(m_since.elapsed(), ms, std::move(expired))));
}

void TTimerClock::stop()
{
    m_timer.stop();
}

TRxGIFAnimator::TRxGIFAnimator(QWidget *parent, const char *name, const QRect &geometry, const QString &picture)
    : QWidget(parent)
    , m_clock(std::make_unique<TTimerClock>())
{
    setObjectName(QLatin1String(name));
    std::tie(m_path, m_ratio) = pictureForScreen(picture);
    setGeometry(geometry);
}

TRxGIFAnimator::TRxGIFAnimator(QWidget *parent, const rivanelle::layout::Control &line)
    : TRxGIFAnimator(parent, line.name.data(), QRect(line.left, line.top, line.width, line.height),
                     QStringLiteral(":/pictures/") + toQString(line.picture))
{
}

TRxGIFAnimator::~TRxGIFAnimator()
{
    m_clock->stop();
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
        m_delays.append(qBound(minimumDelay, reader.nextImageDelay(), maximumDelay));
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

void TRxGIFAnimator::setClock(std::unique_ptr<TFrameClock> clock)
{
    m_clock->stop();
    m_clock = std::move(clock);
    if (m_animate)
        wait();
}

void TRxGIFAnimator::setAnimate(bool animate)
{
    if (animate == m_animate)
        return;
    m_animate = animate;
    if (animate)
        wait();
    else
        m_clock->stop();
}

void TRxGIFAnimator::setFrameIndex(int index)
{
    if (index < 0 || index >= frameCount() || index == m_index)
        return;
    m_index = index;
    update();
    if (m_animate)
        wait();
}

void TRxGIFAnimator::wait()
{
    // A picture with a single frame (or none) has nothing to change to.
    if (frameCount() < 2)
        return;
    m_clock->start(m_delays[m_index], [this] { advance(); });
}

void TRxGIFAnimator::advance()
{
    m_index = (m_index + 1) % frameCount();
    update();
    wait();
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
