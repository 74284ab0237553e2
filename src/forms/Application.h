#pragma once

#include "forms/Forms.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

// Owns the windows for the whole run; the first one created is the main window.
class TApplication
{
public:
    // Before the QApplication exists. In a Wayland session that also runs an
    // X server (Xwayland), the X11 platform: there the desktops honour where
    // the program puts its windows, natively they do not. A platform the user
    // names in QT_QPA_PLATFORM wins.
    static void choosePlatform();

    TApplication();
    ~TApplication();
    TApplication(const TApplication &) = delete;
    TApplication &operator=(const TApplication &) = delete;

    void Initialize();

    // Creates the window, stores it in `slot` until the application ends, and
    // raises its OnCreate once its layout is in place.
    template<class T>
    void CreateForm(T *&slot)
    {
        auto form = std::make_unique<T>();
        slot = form.get();
        adopt(std::move(form), [&slot] { slot = nullptr; });
    }

    TForm *MainForm() const { return m_forms.empty() ? nullptr : m_forms.front().form.get(); }

    // Shows the main window and runs the event loop until it is closed. Where
    // Qt's own teardown could hang, ends the process there and then.
    int Run();

private:
    void adopt(std::unique_ptr<TForm> form, std::function<void()> release);
    void releaseForms();

    struct Owned
    {
        std::unique_ptr<TForm> form;
        std::function<void()> release;
    };
    std::vector<Owned> m_forms;
    std::unique_ptr<QObject> m_keys;
};

