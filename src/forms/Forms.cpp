#include "forms/Forms.h"

#include "forms/Activation.h"
#include "forms/Controls.h"
#include "forms/Graphics.h"
#include "forms/Platform.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QResizeEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <cstdlib>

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

// The activation policy's ids are the windows' QWidget pointers. It answers
// with our own windows, ours to change.
Activation::Window idOf(const QWidget *window)
{
    return window;
}

const QWidget *widgetOf(Activation::Window id)
{
    return static_cast<const QWidget *>(id);
}

TForm *formOf(Activation::Window id)
{
    return static_cast<TForm *>(const_cast<QWidget *>(widgetOf(id)));
}

class FormWindows final : public Activation::Windows
{
public:
    bool visible(Activation::Window window) const override { return widgetOf(window)->isVisible(); }
    // Active for Qt, which has the keys: Windows makes a window shown the
    // foreground one at once, which isActiveWindow() takes for active.
    bool active(Activation::Window window) const override { return widgetOf(window) == QApplication::activeWindow(); }
    Activation::Window activeWindow() const override { return idOf(QApplication::activeWindow()); }
    std::vector<Activation::Window> visibleWindows() const override
    {
        std::vector<Activation::Window> windows;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *form = qobject_cast<TForm *>(widget); form && form->isVisible())
                windows.push_back(idOf(form));
        }
        return windows;
    }
};

// One keyboard, one window system: one policy for all the windows, whichever
// TApplication owns them, if any. Built at compile time: nothing at start-up.
constinit const FormWindows formWindows;
constinit Activation activation(formWindows);

std::int64_t now()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The window system hands the keyboard to a window some time after it is
// shown (one shown for the first time asks for it only once painted): keys
// typed in between, which reach the window the player is leaving, go to the
// one asked for. A click, the player's own choice of window, ends it, as
// does the activation of any of the windows.
class KeysFollowTheAskedWindow : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            activation.mousePressed();
            return false;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            break;
        default:
            return false;
        }
        if (!watched->isWidgetType())
            return false;
        const auto *from = qobject_cast<const TForm *>(static_cast<QWidget *>(watched)->window());
        const Activation::Window to = activation.keyTyped(from ? idOf(from) : nullptr);
        if (!to)
            return false;
        TForm *target = formOf(to);
        // Where the keyboard will be once the window is active: its button.
        QWidget *receiver = target->focusWidget();
        for (QWidget *next = target->nextInFocusChain(); !receiver && next != target; next = next->nextInFocusChain()) {
            if ((next->focusPolicy() & Qt::TabFocus) && next->isVisibleTo(target) && next->isEnabled()) {
                next->setFocus(Qt::ActiveWindowFocusReason);
                receiver = next;
            }
        }
        const std::unique_ptr<QEvent> copy(event->clone());
        QCoreApplication::sendEvent(receiver ? receiver : target, copy.get());
        return true;
    }
};

// What placement needs to know of the screens.
Desktop desktopOf(const QScreen *screen)
{
    if (!screen)
        return {};
    Desktop desktop{screen->virtualSize(), screen->availableVirtualGeometry(), {}};
    for (const QScreen *monitor : screen->virtualSiblings())
        desktop.monitors.append({monitor->geometry(), monitor->availableGeometry()});
    return desktop;
}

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
    if (!activation.shown(idOf(this), !created))
        return;
    raise();
    activateWindow();
}

void TForm::setPosition(TPosition position)
{
    m_position = position;
    if (position == TPosition::poDesigned) {
        m_placement = Placement();
        return;
    }
    m_placement = Placement([this](const QMargins &frame) {
        const TForm *main = Application ? Application->MainForm() : nullptr;
        const std::optional<QRect> board =
            main && main != this ? std::optional(main->outerRect()) : std::nullopt;
        return centredFrame(m_position, size().grownBy(frame), board, desktopOf(screen()));
    });
}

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
    const QMargins frame = platform::shownFrame(window, window->frameMargins());
    // No frame reported yet, or no window manager to report one.
    if (!Placement::isFrame(frame) || frame.isNull())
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

// Qt reckons the frame's corner with the extents, which may not be the frame shown.
QPoint TForm::framePosition(const QMargins &frame) const
{
    const QWindow *window = windowHandle();
    const QMargins extents = window->frameMargins();
    return window->framePosition() + QPoint(extents.left() - frame.left(), extents.top() - frame.top());
}

QRect TForm::outerRect() const
{
    return geometry().marginsAdded(reportedFrame().value_or(QMargins()));
}

void TForm::frameReported()
{
    QWindow *window = windowHandle();
    if (!window || !window->isExposed())
        return;
    const auto frame = reportedFrame();
    if (!frame)
        return;
    if (const auto target = m_placement.frameReported(*frame, framePosition(*frame)))
        window->setFramePosition(*target);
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
            if (activation.paintOut(idOf(this)))
                activateWindow();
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
    const bool releasedSince = event->key() == m_releasedKey;
    const bool repeat = platform::releaseEndsRepeat()
        ? event->isAutoRepeat() && (event->key() == m_pressedKey || !releasedSince)
        : event->isAutoRepeat()
            || (event->nativeScanCode() != 0 && releasedSince && event->timestamp() == m_releasedAt);
    // A release counts for the next press only.
    m_releasedKey = 0;
    m_pressedKey = event->key();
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
        activation.pressed();
        break;
    // A key held since is held in another window.
    case QEvent::WindowDeactivate:
        m_pressedKey = 0;
        break;
    // Closing the board ends the program: where the windows go with the
    // process, none is hidden first.
    case QEvent::Close:
        if (platform::endsAtClose() && Application && Application->MainForm() == this) {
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
        if (const Activation::Window chosen = activation.activated(idOf(this), now()))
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
        if (const Activation::Window next = activation.hidden(idOf(this), false, now()))
            formOf(next)->activateWindow();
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
    if (const Activation::Window next = activation.hidden(idOf(this), event->spontaneous(), now()))
        formOf(next)->activateWindow();
}

void TApplication::choosePlatform()
{
    platform::chooseWindowSystem();
}

TApplication::TApplication()
    : m_keys(std::make_unique<KeysFollowTheAskedWindow>())
{
    Application = this;
    qApp->installEventFilter(m_keys.get());
}

TApplication::~TApplication()
{
    releaseForms();
    if (Application == this)
        Application = nullptr;
}

void TApplication::releaseForms()
{
    // Later windows may refer to earlier ones while they go.
    while (!m_forms.empty()) {
        m_forms.back().release();
        m_forms.pop_back();
    }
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
    const int code = QApplication::exec();
    if (platform::endsAtClose()) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    if (platform::disconnectMayHang()) {
        // The game keeps nothing on disk: its windows go, then the process.
        releaseForms();
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}
