#pragma once

#include "forms/KeyRepeat.h"
#include "forms/Placement.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <utility>

class QScrollArea;

// A top-level window with a fixed-size client area. The controls are children
// of client(); when the window is made smaller than the client area it scrolls,
// when made larger the extra area shows the window's colour.
class TForm : public QWidget
{
    Q_OBJECT

public:
    // A window named `name` with a client area of `clientSize` in `colour`;
    // borderless, it has neither frame nor title bar. Its controls are made
    // on client(), bottom to top.
    TForm(const char *name, const QString &caption, QSize clientSize, const QColor &colour, bool borderless);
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

    // The window the application runs on: closing it ends the program, and
    // main-form-centred windows are placed over it.
    void setMainForm(const TForm *main) { m_main = main; }
    bool isMainForm() const { return m_main == this; }

    // A key as the windows name it: "Enter" (Return or Enter), "Escape",
    // "F1", or the capital of a letter key; empty for any other.
    struct Key
    {
        QString name;
        bool alt;
        bool control; // Ctrl or Meta
    };
    // Whether the window binds `key`, and the control it clicks now, if any.
    // Keys the focused control leaves alone come here; by default none is bound.
    virtual std::pair<bool, QWidget *> keyTarget(const Key &key) const;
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
    const TForm *m_main = nullptr;
    Placement m_placement;
    KeyRepeat m_keyRepeat;
    // Being hidden, the keyboard already handed on.
    bool m_handedOver = false;
};
