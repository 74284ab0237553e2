#include "forms/Forms.h"

#include "forms/Controls.h"
#include "forms/Graphics.h"
#include "forms/X11.h"

#include <QAccessibleWidget>
#include <QElapsedTimer>
#include <QApplication>
#include <QResizeEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QWindow>

TApplication *Application = nullptr;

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

// The window a hand-off of the activation chose, and when.
QPointer<TForm> handedTo;
QElapsedTimer handedAt;

// The window shown for the first time, to activate once painted.
QPointer<TForm> activeOncePainted;

} // namespace

TForm::TForm(QSize clientSize)
    : m_color(palette().color(QPalette::Window))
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

TForm::~TForm() = default;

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
    // The program's own choice of window comes before a hand-off.
    handedTo = nullptr;
    // Placed before its X window exists, the window is created where it goes:
    // moved once created, it would wait on the X server before its first paint.
    if (m_placement == Placement::Pending && m_position != TPosition::poDesigned
        && !testAttribute(Qt::WA_WState_Created))
        place(likelyFrame());
    const bool created = testAttribute(Qt::WA_WState_Created);
    show();
    // A later showing supersedes an activation still waiting for a paint.
    activeOncePainted = created ? nullptr : this;
    if (!created)
        return;
    raise();
    activateWindow();
}

// Placement, one rule: each time a window with a placement is shown it has a
// target for its frame's corner: on its first showing the centre computed with
// the frame known then (its own, else the board's, else none), on later ones
// where it was. It is asked for before mapping; once mapped, when the window
// manager reports the frame, the target is computed again if the frame is not
// the one it was computed with, and the window moved there if it is elsewhere.
// Where the user moves it, it stays.
//
// Before mapping, Qt asks for the client's corner (static gravity); after, the
// frame's (north-west gravity, user position). openbox, xfwm4, KWin, mutter,
// icewm and fluxbox all honour both.

std::optional<QMargins> TForm::reportedFrame() const
{
    if (windowFlags().testFlag(Qt::FramelessWindowHint))
        return QMargins();
    const QWindow *window = windowHandle();
    if (!window || !isVisible())
        return std::nullopt;
    const QMargins frame = window->frameMargins();
    // KWin first parents a new window in a 1 x 1 frame: negative margins.
    if (frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0)
        return std::nullopt;
    // No frame reported yet, or no window manager to report one.
    if (frame.isNull())
        return std::nullopt;
    return frame;
}

QMargins TForm::likelyFrame() const
{
    if (const auto frame = reportedFrame())
        return *frame;
    // The window manager frames our windows alike: the board's frame is the
    // best guess for the solution window's.
    const TForm *main = Application ? Application->MainForm() : nullptr;
    if (main && main != this && !windowFlags().testFlag(Qt::FramelessWindowHint)) {
        if (const auto frame = main->reportedFrame())
            return *frame;
    }
    return {};
}

QRect TForm::outerRect() const
{
    return geometry().marginsAdded(reportedFrame().value_or(QMargins()));
}

void TForm::place(const QMargins &frame)
{
    const QSize outer = size().grownBy(frame);
    QPoint at;
    if (m_position == TPosition::poDesktopCenter) {
        // The area of all monitors together, its origin left out.
        const QSize desktop = screen() ? screen()->virtualSize() : QSize();
        at = {(desktop.width() - outer.width()) / 2, (desktop.height() - outer.height()) / 2};
    } else if (m_position == TPosition::poMainFormCenter) {
        const TForm *main = Application ? Application->MainForm() : nullptr;
        if (!main || main == this)
            return;
        const QRect board = main->outerRect();
        at = {board.left() + (board.width() - outer.width()) / 2,
              board.top() + (board.height() - outer.height()) / 2};
    } else {
        return;
    }
    m_placedWith = frame;
    m_target = QPoint(qMax(0, at.x()), qMax(0, at.y()));
    if (m_placement == Placement::Pending)
        setGeometry(QRect(m_target + QPoint(frame.left(), frame.top()), size()));
    else
        moveFrameTo(m_target);
}

void TForm::moveFrameTo(QPoint target)
{
    // Also where the window manager moved it: xfwm4 pushes a window that
    // straddles two monitors onto one, then lets the program move it back.
    if (QWindow *window = windowHandle(); window && window->framePosition() != target)
        window->setFramePosition(target);
}

void TForm::frameReported()
{
    const QWindow *window = windowHandle();
    if (m_placement == Placement::None || m_placement == Placement::Pending || !window || !window->isExposed())
        return;
    const auto frame = reportedFrame();
    if (!frame)
        return;
    switch (m_placement) {
    case Placement::Showing:
        m_placement = Placement::Placed;
        if (*frame != m_placedWith)
            place(*frame);
        else
            moveFrameTo(m_target);
        break;
    case Placement::Returning:
        m_placement = Placement::Placed;
        m_placedWith = *frame;
        moveFrameTo(m_target);
        break;
    default:
        // fluxbox may report a frame, then its final one: the window follows
        // as long as it stays where it was put.
        if (*frame != m_placedWith && window->framePosition() == m_target)
            place(*frame);
        break;
    }
}

void TForm::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
    // A window created just now is on top already, and asked for the
    // activation once its first picture is out: asked for before, Qt would
    // wait on the X server between mapping the window and painting it.
    if (activeOncePainted == this) {
        QMetaObject::invokeMethod(this, [this] {
            // Not if another window was shown since.
            if (activeOncePainted == this) {
                activeOncePainted = nullptr;
                activateWindow();
            }
        }, Qt::QueuedConnection);
    }
}

void TForm::keyPressEvent(QKeyEvent *event)
{
    // Keys the focused control leaves alone come here. A picture's key clicks
    // the topmost picture bound to it that a click could reach, shown and
    // enabled; when none can, the key does nothing, as such a click would. With
    // Ctrl, Alt or Meta it is someone else's shortcut; Shift is Caps Lock's.
    const Qt::KeyboardModifiers extra = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    bool bound = false;
    TImage *target = nullptr;
    if (extra == Qt::NoModifier && event->key() != 0) {
        for (TImage *picture : m_client->findChildren<TImage *>(Qt::FindDirectChildrenOnly)) {
            if (picture->key() != event->key())
                continue;
            bound = true;
            if (picture->clickable() && picture->isShown() && picture->isEnabled())
                target = picture;
        }
    }
    if (!bound) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // A held key clicks once, not once per repeat. Under X a repeat is a
    // release and a press with one timestamp; Qt flags them only when both
    // arrive together, so on a busy machine the press may come unflagged.
    // Synthetic events, which carry no scan code, are never repeats unflagged.
    const bool repeat = event->isAutoRepeat()
        || (event->nativeScanCode() != 0 && event->key() == m_releasedKey && event->timestamp() == m_releasedAt);
    if (target && !repeat)
        emit target->OnClick();
}

void TForm::keyReleaseEvent(QKeyEvent *event)
{
    if (event->nativeScanCode() != 0) {
        m_releasedKey = event->key();
        m_releasedAt = event->timestamp();
    }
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
        x11::keepOutOfTaskbar(windowHandle());
    // Left unset, Qt 6.4 tells the window manager a base size of -1 scaled,
    // which at scale 2 fluxbox turns into a window 65534 pixels wide.
    if (QWindow *window = windowHandle(); window && !window->baseSize().isValid())
        window->setBaseSize(QSize(0, 0));
    if (m_position == TPosition::poDesigned) {
        m_placement = Placement::None;
    } else if (m_placement == Placement::Pending) {
        x11::watchFrameExtents([](WId id) {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *form = qobject_cast<TForm *>(widget); form && form->internalWinId() == id)
                    // Qt reads the new extents only once it has seen the event.
                    QMetaObject::invokeMethod(form, &TForm::frameReported, Qt::QueuedConnection);
            }
        });
        place(likelyFrame());
        m_clientAt = geometry().topLeft();
        m_frameAt = m_target;
        m_placement = Placement::Showing;
    } else {
        // Qt would map the window again where its frame was, taken for the
        // client's corner (static gravity): mutter then shows it a title bar higher.
        setGeometry(QRect(m_clientAt, size()));
        m_target = m_frameAt;
        m_placement = Placement::Returning;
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
        if (isVisible() && windowHandle()) {
            m_clientAt = geometry().topLeft();
            m_frameAt = windowHandle()->framePosition();
        }
        Q_FALLTHROUGH();
    case QEvent::Resize:
    case QEvent::WindowActivate:
        frameReported();
        break;
    // The player's own choice of window comes before a hand-off.
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
        handedTo = nullptr;
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void TForm::changeEvent(QEvent *event)
{
    static quint64 activations = 0;
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        m_activated = ++activations;
        // xfwm4 passes the focus on unmapping to the top-most window that is
        // in the task bar, the board, maybe after our hand-off: the chosen
        // window is asked for again, if that comes at once.
        if (handedTo && handedTo != this && handedTo->isVisible() && handedAt.elapsed() < 500) {
            handedTo->activateWindow();
            handedTo = nullptr;
        }
        emit OnActivate();
    }
    QWidget::changeEvent(event);
}

void TForm::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Hiding the active window hands the activation to the program's window
    // used most recently, as a desktop would. Without a window manager no one
    // does, and this window would miss its OnActivate when shown again. By now
    // Qt may already have let the activation go.
    const QWidget *active = QApplication::activeWindow();
    if (event->spontaneous() || (active && active != this))
        return;
    TForm *next = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *form = qobject_cast<TForm *>(widget);
        if (form && form != this && form->isVisible() && (!next || form->m_activated > next->m_activated))
            next = form;
    }
    handedTo = next;
    handedAt.start();
    if (next)
        next->activateWindow();
}

void TApplication::choosePlatform()
{
    // Qt would pick Wayland by WAYLAND_DISPLAY or XDG_SESSION_TYPE. Wayland
    // still serves if the X server does not answer.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
}

TApplication::TApplication()
{
    Application = this;
}

TApplication::~TApplication()
{
    // Later windows may refer to earlier ones while they go.
    while (!m_forms.empty()) {
        m_forms.back().release();
        m_forms.pop_back();
    }
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize()
{
    // Both sizes at any scale: task bars and window switchers draw the icon
    // larger than a title bar does. Loaded by name, the "@2x" file would be a
    // 32 px picture at ratio 2, not the 64 px one wanted here. Added as
    // pictures, not as files: for a file the icon asks every image plug-in
    // whether it knows the format, which loads them all.
    QIcon icon;
    icon.addPixmap(readPicture(QStringLiteral(":/pictures/mainicon.png")));
    icon.addPixmap(readPicture(QStringLiteral(":/pictures/mainicon@2x.png")));
    QApplication::setWindowIcon(icon);
    // Ties the windows to the installed desktop entry (its icon and name).
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.rivanelle.Rivanelle"));
}

void TApplication::adopt(std::unique_ptr<TForm> form, std::function<void()> release)
{
    // Only the main window keeps the program alive.
    if (!m_forms.empty())
        form->setAttribute(Qt::WA_QuitOnClose, false);
    TForm *created = form.get();
    m_forms.push_back({std::move(form), std::move(release)});
    emit created->OnCreate();
}

int TApplication::Run()
{
    if (TForm *main = MainForm())
        main->Show();
    return QApplication::exec();
}
