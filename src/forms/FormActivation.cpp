#include "forms/FormActivation.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <memory>

// The activation policy's ids are the windows' QWidget pointers. It answers
// with our own windows, ours to change.
Activation::Window idOf(const QWidget *window)
{
    return window;
}

namespace {

const QWidget *widgetOf(Activation::Window id)
{
    return static_cast<const QWidget *>(id);
}

// The window of ours that holds `widget`, if any: Qt's own top-levels (a
// tooltip) take no part.
const QWidget *formHolding(const QWidget *widget)
{
    const QWidget *window = widget ? widget->window() : nullptr;
    return window && window->inherits("TForm") ? window : nullptr;
}

} // namespace

bool tracingActivation()
{
    static const bool tracing = qEnvironmentVariableIsSet("RIVANELLE_TRACE_ACTIVATION");
    return tracing;
}

TraceLine::~TraceLine()
{
    std::fprintf(stderr, "%s\n", qUtf8Printable(text));
    std::fflush(stderr);
}

QDebug traceLine(TraceLine &&line)
{
    return QDebug(&line.text) << steadyMs();
}

QByteArray nameOf(Activation::Window id)
{
    return id ? widgetOf(id)->objectName().toLatin1() : QByteArrayLiteral("-");
}

QWidget *formOf(Activation::Window id)
{
    return const_cast<QWidget *>(widgetOf(id));
}

namespace {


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
            if (formHolding(widget) == widget && widget->isVisible())
                windows.push_back(idOf(widget));
        }
        return windows;
    }
};

constinit const FormWindows formWindows;

} // namespace

// One keyboard, one window system: one policy for all the windows, whichever
// TApplication owns them, if any. Built at compile time: nothing at start-up.
constinit Activation activation(formWindows);

std::int64_t steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}


namespace {

// The window system hands the keyboard to a window some time after it is
// shown (one shown for the first time asks for it only once painted): keys
// typed in between, which reach the window the player is leaving, go to the
// one asked for. A click, the player's own choice of window, ends it, as
// does the activation of any of the windows.
class KeysFollowTheAskedWindow final : public QObject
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
        const QWidget *from = formHolding(static_cast<QWidget *>(watched));
        Activation::Window to = activation.keyTyped(from ? idOf(from) : nullptr, steadyMs());
        ACTIVATION_TRACE << (event->type() == QEvent::KeyPress ? "press" : "release")
                         << static_cast<QKeyEvent *>(event)->key() << "in" << nameOf(from) << "active"
                         << nameOf(QApplication::activeWindow()) << "->" << nameOf(to);
        // A key typed before its window's hiding was handled reaches it hidden:
        // it belongs to the window that has the keyboard now.
        if (!to && from && from->isHidden()) {
            const QWidget *active = formHolding(QApplication::activeWindow());
            if (active && active != from && active->isVisible())
                to = idOf(active);
        }
        if (!to)
            return false;
        QWidget *target = formOf(to);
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

} // namespace

std::unique_ptr<QObject> newKeyHandOff()
{
    return std::make_unique<KeysFollowTheAskedWindow>();
}
