#include "forms/Forms.h"

#include "forms/Controls.h"
#include "forms/Graphics.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QHBoxLayout>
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

} // namespace

TForm::TForm(QSize clientSize)
    : m_color(palette().color(QPalette::Window))
{
    static const bool accessible = (QAccessible::installFactory(accessibleForm), true);
    Q_UNUSED(accessible);
    setFont(uiFont(11));

    m_client = new QWidget;
    m_client->setFixedSize(clientSize);

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Left focusable, the scroll area would take the focus from the window's button.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The form paints its own colour; the viewport must let it through.
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setWidget(m_client);
    m_client->setAutoFillBackground(false);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);

    resize(clientSize);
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
    show();
    raise();
    activateWindow();
}

QRect TForm::outerRect() const
{
    // The frame is known only once the window manager has framed the window;
    // the window's own record of it is then right, QWidget's may lag behind.
    return isVisible() && windowHandle() ? windowHandle()->frameGeometry() : QRect(pos(), size());
}

void TForm::place()
{
    const QSize outer = outerRect().size();
    QPoint at;
    if (m_position == TPosition::poDesktopCenter) {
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
    const QPoint target(qMax(0, at.x()), qMax(0, at.y()));
    // Once framed, QWidget::move may take the frame for the client's corner.
    if (isVisible() && windowHandle())
        windowHandle()->setFramePosition(target);
    else
        move(target);
}

void TForm::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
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
    // A held key clicks once, not once per repeat.
    if (target && !event->isAutoRepeat())
        emit target->OnClick();
}

void TForm::showEvent(QShowEvent *event)
{
    if (!m_placed) {
        m_placed = true;
        place();
        // Centre again once the window manager tells the frame's real size.
        m_recentre = m_position != TPosition::poDesigned && !windowFlags().testFlag(Qt::FramelessWindowHint);
    }
    QWidget::showEvent(event);
}

bool TForm::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    // A window manager that keeps the client where it was asked (openbox)
    // sends no move once it has framed the window; by its activation the
    // frame is known.
    case QEvent::WindowActivate:
        if (m_recentre && windowHandle() && !windowHandle()->frameMargins().isNull()) {
            m_recentre = false;
            place();
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
        // Once the user handles the window, it stays where they leave it.
        m_recentre = false;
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
    if (next)
        next->activateWindow();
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
    // 32 px picture at ratio 2, not the 64 px one wanted here.
    QIcon icon(QStringLiteral(":/pictures/mainicon.png"));
    QPixmap large(QStringLiteral(":/pictures/mainicon@2x.png"));
    large.setDevicePixelRatio(1.0);
    icon.addPixmap(large);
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
