/*
 * Creates the game's windows for a test and lets it click on them and read the board back as text.
 * The static helpers work through globals such as Form1 and compteur, so call them only while a
 * Fixture is alive. Clicks end as mouse events on a window's handle, so the window decides what is
 * hit.
 */
#include "Fixture.h"

#include "RiverModel.h"
#include "desktop/Startup.h"
#include "desktop/Unit1.h"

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
    // Installed once per process: a second install would return quietHandler itself, which would
    // then forward to itself without end.
    if (!defaultHandler)
        defaultHandler = qInstallMessageHandler(quietHandler);
    createWindows(*m_application);
    Form1->Show();
    // Keys and the focus checks mean nothing on a board that is not active.
    if (!QTest::qWaitForWindowActive(Form1))
        QFAIL("the board window did not become active");
}

Fixture::~Fixture()
{
    // Reset by hand so that the application is destroyed before the global is cleared; members
    // otherwise go after this body.
    m_application.reset();
    Application = nullptr;
}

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

void Fixture::play(const QStringList &names)
{
    // An unknown name aborts the run in areaOf.
    for (const QString &name : names)
        click(Form1, river::areaOf(name).center());
}

QString Fixture::banks()
{
    QString result;
    // Only left-bank pictures are asked; a hidden one counts as R.
    for (const TImage *left : {Form1->Vincent1, Form1->loup1, Form1->chevre1, Form1->chou1})
        result += left->isShown() ? QLatin1Char('L') : QLatin1Char('R');
    return result;
}

QString Fixture::boardState()
{
    // A new game gives "LLLL 0 0 voyage '' #0000ff no banner": compteur, then the label showing
    // it.
    return banks() + QStringLiteral(" %1 %2 %3 '%4' %5 %6")
                         .arg(compteur)
                         .arg(Form1->Label3->caption(), Form1->Label4->caption(), Form1->Label1->caption())
                         .arg(Form1->color().name())
                         .arg(Form1->Label2->isHidden() ? QStringLiteral("no banner") : QStringLiteral("banner"));
}
