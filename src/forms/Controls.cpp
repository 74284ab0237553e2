#include "forms/Controls.h"

#include "forms/Graphics.h"
#include "forms/Platform.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace {

void setName(QWidget *widget, const char *name, const QRect &geometry)
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
}

// Lets a screen reader press a clickable picture as it would a button.
class TImageAccessible : public QAccessibleWidget
{
public:
    explicit TImageAccessible(TImage *image)
        : QAccessibleWidget(image, image->clickable() ? QAccessible::Button : QAccessible::Graphic)
    {
    }

    QStringList actionNames() const override
    {
        return image()->clickable() ? QStringList{pressAction()} : QStringList();
    }

    void doAction(const QString &action) override
    {
        if (action == pressAction() && image()->clickable() && image()->isEnabled() && image()->isVisible())
            emit image()->OnClick();
    }

    // A screen reader announces the key with the button.
    QStringList keyBindingsForAction(const QString &action) const override
    {
        if (action != pressAction() || !image()->clickable() || !image()->key())
            return {};
        return {QKeySequence(image()->key()).toString(QKeySequence::PortableText)};
    }

private:
    TImage *image() const { return static_cast<TImage *>(widget()); }
};

QAccessibleInterface *accessibleImage(const QString &className, QObject *object)
{
    if (className == QLatin1String("TImage") && object && object->isWidgetType())
        return new TImageAccessible(static_cast<TImage *>(object));
    return nullptr;
}

} // namespace

TImage::TImage(QWidget *parent, const char *name, const QRect &geometry, const QString &picture,
               bool handCursor)
    : QWidget(parent)
    , m_handCursor(handCursor)
{
    static const bool accessible = (QAccessible::installFactory(accessibleImage), true);
    Q_UNUSED(accessible);
    setName(this, name, geometry);
    m_file = picture;
    if (m_handCursor)
        setCursor(Qt::PointingHandCursor);
}

const QPixmap &TImage::picture() const
{
    if (!m_file.isEmpty())
        m_picture = loadPicture(std::exchange(m_file, QString()));
    return m_picture;
}

void TImage::setEnabled(bool enabled)
{
    if (enabled == isEnabled())
        return;
    if (!enabled && m_handCursor)
        unsetCursor();
    QWidget::setEnabled(enabled);
    if (enabled && m_handCursor)
        setCursor(Qt::PointingHandCursor);
}

void TImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawPicture(painter, picture(), m_scaled);
}

void TImage::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    event->accept();
}

void TImage::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    event->accept();
    if (rect().contains(event->position().toPoint()))
        emit OnClick();
}

namespace {

bool allFitted = false;

// Measures the lines still waiting once the first window is on screen, after
// its first paint has been flushed.
class FitWhenShown : public QObject
{
public:
    FitWhenShown()
        : QObject(qApp)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_posted) {
            m_posted = true;
            QTimer::singleShot(0, this, &TLabel::fitAll);
        }
        return false;
    }

private:
    bool m_posted = false;
};

// Goes with the application, if that ends first.
QPointer<FitWhenShown> fitWhenShown;

} // namespace

TLabel::TLabel(QWidget *parent, const char *name, const QPoint &topLeft, const QString &caption,
               const QColor &color, int pixelHeight, bool bold)
    : QLabel(parent)
{
    if (!allFitted && !fitWhenShown)
        fitWhenShown = new FitWhenShown;
    setObjectName(QLatin1String(name));
    setTextFormat(Qt::PlainText);
    setFont(uiFont(pixelHeight, bold));
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, color);
    setPalette(palette);
    // Sized by hand: Qt would size a line never resized by its hint as it is
    // shown, measuring it before its time.
    setGeometry(QRect(topLeft, QSize(0, 0)));
    setCaption(caption);
}

void TLabel::setCaption(const QString &caption)
{
    setText(caption);
    m_fitted = false;
    if (allFitted || QAccessible::isActive() || (isVisible() && !caption.isEmpty()))
        fit();
}

void TLabel::fit()
{
    if (m_fitted)
        return;
    m_fitted = true;
    // Grow from the left edge; an empty line keeps the font's height.
    resize(fontMetrics().horizontalAdvance(text()), fontMetrics().height());
}

void TLabel::fitAll()
{
    if (allFitted)
        return;
    allFitted = true;
    // Not from under its own filter call.
    if (fitWhenShown)
        fitWhenShown->deleteLater();
    for (QWidget *widget : QApplication::allWidgets())
        if (auto *label = qobject_cast<TLabel *>(widget))
            label->fit();
}

bool TLabel::event(QEvent *event)
{
    // Every widget is polished at the first turn of the event loop, shown or
    // not: only a line on screen is measured then. An empty line draws
    // nothing, so it may wait.
    if ((event->type() == QEvent::Polish || event->type() == QEvent::Show) && isVisible() && !text().isEmpty())
        fit();
    return QLabel::event(event);
}

TShape::TShape(QWidget *parent, const char *name, const QRect &geometry, const QColor &fill)
    : QWidget(parent)
    , m_fill(fill)
{
    setName(this, name, geometry);
}

void TShape::paintEvent(QPaintEvent *)
{
    // Filled rather than stroked: on a dense screen a stroked outline sits half
    // a pixel inside the edge and leaves a sliver of the fill outside it. On
    // whole device pixels, the outline as wide as one pixel scaled and rounded,
    // it keeps one width all round at a fractional scale too.
    QPainter painter(this);
    const QRect outline = deviceArea(painter, QRectF(rect()));
    const int width = qMax(1, qRound(painter.deviceTransform().m11()));
    fillDeviceArea(painter, outline, Qt::black);
    fillDeviceArea(painter, outline.adjusted(width, width, -width, -width), m_fill);
}

TButton::TButton(QWidget *parent, const char *name, const QRect &geometry, const QString &caption)
    : QPushButton(caption, parent)
{
    setName(this, name, geometry);
    setCursor(Qt::PointingHandCursor);
    // With the focus it becomes the window's default button, with that look,
    // except where the style would make it pulse for ever.
    setAutoDefault(!platform::defaultButtonPulses());
    // Qt's own mnemonic would fire a tenth of a second late and only with
    // Alt: the window presses it at once, with or without.
    setShortcut(QKeySequence());
}

void TButton::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || (key >= Qt::Key_A && key <= Qt::Key_Z)) {
        event->ignore();
        return;
    }
    QPushButton::keyPressEvent(event);
}
