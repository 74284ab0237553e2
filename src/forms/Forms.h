#pragma once

#include "forms/Placement.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QScrollArea;

// A top-level window with a fixed-size client area. The controls are children
// of client(); when the window is made smaller than the client area it scrolls,
// when made larger the extra area shows the window's colour.
class TForm : public QWidget
{
    Q_OBJECT

public:
    explicit TForm(QSize clientSize);
    ~TForm() override;

    QWidget *client() const { return m_client; }

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    void setCaption(const QString &caption) { setWindowTitle(caption); }
    void setPosition(TPosition position);
    // No frame, no title bar: the user can neither move nor resize it, and
    // with no caption to show it stays out of the task bar and the switcher.
    void setBorderless();

    // Make the window visible, bring it to the front and activate it.
    void Show();
    void Hide() { hide(); }
    void setVisible(bool visible) override;

signals:
    void OnCreate();
    void OnActivate();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    friend class TApplication;
    void frameReported();
    std::optional<QMargins> reportedFrame() const;
    QMargins likelyFrame() const;
    QPoint framePosition(const QMargins &frame) const;
    QRect outerRect() const;
    void scrollClient();

    QScrollArea *m_scroll = nullptr;
    QWidget *m_client = nullptr;
    QColor m_color;
    TPosition m_position = TPosition::poDesigned;
    Placement m_placement;
    // The last release of a key from the keyboard: key and time.
    int m_releasedKey = 0;
    quint64 m_releasedAt = 0;
    // The key last pressed while the window has had the keyboard.
    int m_pressedKey = 0;
    // Being hidden, the keyboard already handed on.
    bool m_handedOver = false;
};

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

extern TApplication *Application;
