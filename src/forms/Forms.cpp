#include "forms/Forms.h"

#include "forms/Controls.h"
#include "forms/FormActivation.h"
#include "forms/Graphics.h"
#include "forms/Platform.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QWindow>

namespace {

// A screen reader announces each of our windows as a window, with its
// caption, and the animated picture inside one as an animation.
QAccessibleInterface *accessibleForm(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (className == QLatin1String("TForm"))
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (className == QLatin1String("TRxGIFAnimator"))
        return new QAccessibleWidget(widget, QAccessible::Animation);
    return nullptr;
}

KeyRepeat::Key keyEventOf(const QKeyEvent *event)
{
    // Synthetic events carry no scan code.
    return {event->key(), event->isAutoRepeat(), event->nativeScanCode() != 0, event->timestamp()};
}

TForm::Key keyOf(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool control = mods & (Qt::ControlModifier | Qt::MetaModifier);
    const int key = event->key();
    QString name;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        name = QStringLiteral("Enter");
    else if (key == Qt::Key_Escape)
        name = QStringLiteral("Escape");
    else if (key == Qt::Key_F1)
        name = QStringLiteral("F1");
    else if (key >= Qt::Key_A && key <= Qt::Key_Z)
        name = QChar(key);
    return {name, bool(mods & Qt::AltModifier), control};
}

} // namespace

TForm::TForm(const char *name, const QString &caption, QSize clientSize, const QColor &colour, bool borderless)
    : m_color(colour)
    , m_keyRepeat(platform::releaseEndsRepeat())
{
    static const bool accessible = (QAccessible::installFactory(accessibleForm), true);
    Q_UNUSED(accessible);
    setFont(uiFont(11));

    // The client sits on the window itself until the window is made smaller
    // than it: a scroll area and its scroll bars built for every window at
    // start would cost the first paint more than the board does.
    m_client = new QWidget(this);
    m_client->setFixedSize(clientSize);
    resize(clientSize);

    setObjectName(QLatin1String(name));
    setCaption(caption);
    if (borderless)
        setBorderless();
}

std::pair<bool, QWidget *> TForm::keyTarget(const Key &) const
{
    return {false, nullptr};
}

void TForm::scrollClient()
{
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Left focusable, the scroll area would take the focus from the window's button.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The form paints its own colour; the viewport must let it through.
    m_scroll->viewport()->setAutoFillBackground(false);
    // Moving the client hands the focus on; it comes back to where it was.
    QWidget *focus = isAncestorOf(focusWidget()) ? focusWidget() : nullptr;
    m_scroll->setWidget(m_client);
    m_client->setAutoFillBackground(false);
    m_scroll->setGeometry(rect());
    m_scroll->show();
    if (focus)
        focus->setFocus();
}

TForm::~TForm()
{
    activation.forget(idOf(this));
}

void TForm::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void TForm::setBorderless()
{
    setWindowFlag(Qt::FramelessWindowHint, true);
    setFixedSize(size());
}

void TForm::Show()
{
    // Placed before its X window exists, the window is created where it goes:
    // moved once created, it would wait on the X server before its first paint.
    const bool created = testAttribute(Qt::WA_WState_Created);
    if (!created) {
        if (const auto corner = m_placement.firstClientCorner(likelyFrame()))
            setGeometry(QRect(*corner, size()));
    }
    show();
    // A window created just now is on top already, and asks for the
    // activation once painted.
    const bool now = activation.shown(idOf(this), !created);
    ACTIVATION_TRACE << "shown" << nameOf(this) << (now ? "activated" : "activated once painted");
    if (!now)
        return;
    raise();
    activateWindow();
}

void TForm::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
    // A window created just now asks for the activation once its first
    // picture is out: asked for before, Qt would wait on the X server between
    // mapping the window and painting it.
    if (activation.painted(idOf(this))) {
        QMetaObject::invokeMethod(this, [this] {
            if (activation.paintOut(idOf(this))) {
                ACTIVATION_TRACE << "painted" << nameOf(this) << "activated";
                activateWindow();
            }
        }, Qt::QueuedConnection);
    }
}

void TForm::keyPressEvent(QKeyEvent *event)
{
    const auto [bound, target] = keyTarget(keyOf(event));
    if (!bound) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // A held key clicks once, not once per repeat.
    if (m_keyRepeat.pressed(keyEventOf(event)) || !target)
        return;
    if (auto *button = qobject_cast<QAbstractButton *>(target))
        button->click();
    else if (auto *picture = qobject_cast<TImage *>(target))
        emit picture->OnClick();
}

void TForm::keyReleaseEvent(QKeyEvent *event)
{
    m_keyRepeat.released(keyEventOf(event));
    QWidget::keyReleaseEvent(event);
}

void TForm::showEvent(QShowEvent *event)
{
    // Qt 6.8 also tells when the window system maps the window: not a showing.
    if (event->spontaneous()) {
        QWidget::showEvent(event);
        return;
    }
    if (windowFlags().testFlag(Qt::FramelessWindowHint))
        platform::keepOutOfTaskbar(windowHandle());
    // Qt tells the window manager a resize increment, which it scales: 2 pixels
    // at scale 1.5 or 1.75. Window managers round a size down to the base size
    // plus a number of increments, so the window's own size is the base (left
    // unset, Qt 6.4 scales an invalid one, which at scale 2 fluxbox turns into a
    // window 65534 pixels wide). A base size also stands for a minimum size
    // where none is given: the window can still be made smaller.
    setBaseSize(size());
    if (minimumSize().isNull())
        setMinimumSize(1, 1);
    if (m_placement.placesWindow()) {
        platform::watchFrameExtents([](WId id) {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *form = qobject_cast<TForm *>(widget); form && form->internalWinId() == id)
                    // Qt reads the new extents only once it has seen the event.
                    QMetaObject::invokeMethod(form, &TForm::frameReported, Qt::QueuedConnection);
            }
        });
        // Qt would map the window again where its frame was, taken for the
        // client's corner (static gravity): mutter then shows it a title bar higher.
        if (const auto corner = m_placement.showing(likelyFrame()))
            setGeometry(QRect(*corner, size()));
    }
    QWidget::showEvent(event);
}

void TForm::resizeEvent(QResizeEvent *event)
{
    if (!m_scroll && (width() < m_client->width() || height() < m_client->height()))
        scrollClient();
    if (m_scroll)
        m_scroll->setGeometry(rect());
    QWidget::resizeEvent(event);
}

bool TForm::event(QEvent *event)
{
    switch (event->type()) {
    // openbox keeps the client where it was asked and sends no move once it
    // has framed the window; xfwm4 and mutter move it: either way one of these
    // or the frame extents tell the frame.
    case QEvent::Move:
        // Not our own move before mapping, while being shown.
        if (isVisible() && windowHandle() && windowHandle()->isVisible())
            m_placement.moved(geometry().topLeft(),
                              framePosition(reportedFrame().value_or(windowHandle()->frameMargins())));
        Q_FALLTHROUGH();
    case QEvent::Resize:
    case QEvent::WindowActivate:
        frameReported();
        break;
    // The player's own choice of window comes before a hand-off.
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
        ACTIVATION_TRACE << "pressed in" << nameOf(this);
        activation.pressed();
        break;
    // A key held since is held in another window.
    case QEvent::WindowDeactivate:
        ACTIVATION_TRACE << "inactive" << nameOf(this);
        m_keyRepeat.left();
        break;
    // Closing the board ends the program: where the windows go with the
    // process, none is hidden first.
    case QEvent::Close:
        if (platform::endsAtClose() && isMainForm()) {
            event->ignore();
            QCoreApplication::exit(0);
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void TForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // xfwm4 may take the keyboard back from the window a hand-off chose.
        const Activation::Window chosen = activation.activated(idOf(this), steadyMs());
        ACTIVATION_TRACE << "active" << nameOf(this) << "->" << nameOf(chosen);
        if (chosen)
            formOf(chosen)->activateWindow();
        emit OnActivate();
    }
    QWidget::changeEvent(event);
}

void TForm::setVisible(bool visible)
{
    // The window that takes the keyboard gets it first: hidden first, this
    // one would leave it for a moment to the X server and the window manager
    // (under Wine too), which give it to no one or to the board, and a key
    // typed at once, a second Escape, would be lost.
    if (!visible && isVisible()) {
        m_handedOver = true;
        const Activation::Window next = activation.hidden(idOf(this), false, steadyMs());
        ACTIVATION_TRACE << "hiding" << nameOf(this) << "active" << nameOf(QApplication::activeWindow()) << "->"
                         << nameOf(next);
        if (next) {
            QWidget *to = formOf(next);
            to->activateWindow();
            platform::handKeyboard(windowHandle(), to->windowHandle());
        }
    }
    QWidget::setVisible(visible);
    m_handedOver = false;
}

void TForm::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (m_handedOver)
        return;
    // Back to the window asked for before, when hidden before it had the
    // keyboard; else, when it had, on to the window used most recently.
    const Activation::Window next = activation.hidden(idOf(this), event->spontaneous(), steadyMs());
    ACTIVATION_TRACE << (event->spontaneous() ? "hidden by the window system" : "hidden") << nameOf(this) << "->"
                     << nameOf(next);
    if (next)
        formOf(next)->activateWindow();
}
