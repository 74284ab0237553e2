#include "Fixture.h"

#include "Startup.h"
#include "Unit1.h"

#include <QTest>
#include <QWindow>

namespace {

QtMessageHandler defaultHandler = nullptr;

// The offscreen platform complains of every raise() and size hint; that says
// nothing about the game and would drown the reports.
void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    defaultHandler(type, context, message);
}

} // namespace

Fixture::Fixture()
    : m_application(std::make_unique<TApplication>())
{
    if (!defaultHandler)
        defaultHandler = qInstallMessageHandler(quietHandler);
    createWindows(*m_application);
    Form1->Show();
    if (!QTest::qWaitForWindowActive(Form1))
        qWarning("the board window did not become active");
}

Fixture::~Fixture() = default;

void Fixture::click(TForm *form, QPoint at)
{
    QTest::mouseClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
}

QPoint Fixture::centreOf(const QWidget *control)
{
    return control->mapTo(control->window(), control->rect().center());
}

void Fixture::click(QWidget *control)
{
    click(static_cast<TForm *>(control->window()), centreOf(control));
}
