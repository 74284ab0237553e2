#include "forms/Application.h"

#include "forms/FormActivation.h"
#include "forms/Graphics.h"
#include "forms/Platform.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <cstdlib>

void TApplication::choosePlatform()
{
    platform::chooseWindowSystem();
}

TApplication::TApplication()
    : m_keys(newKeyHandOff())
{
    qApp->installEventFilter(m_keys.get());
}

TApplication::~TApplication()
{
    releaseForms();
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
    created->setMainForm(m_forms.empty() ? created : MainForm());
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
