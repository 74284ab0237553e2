#pragma once

#include "game/Layout.h"
#include "forms/KeyRepeat.h"
#include "forms/Placement.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <string_view>

class QScrollArea;

// A top-level window with a fixed-size client area. The controls are children
// of client(); when the window is made smaller than the client area it scrolls,
// when made larger the extra area shows the window's colour.
class TForm : public QWidget
{
    Q_OBJECT

public:
    // The window as its layout has it: name, caption, colour, client size and
    // frame. Its controls are made with make(), bottom to top.
    explicit TForm(const rivanelle::layout::Form &layout);
    ~TForm() override;

    const rivanelle::layout::Form &layout() const { return m_layout; }

    // The control `name` of the layout, made on the client area over those
    // made before, hidden if the layout starts it hidden.
    template<class T>
    T *make(std::string_view name)
    {
        const rivanelle::layout::Control &line = rivanelle::layout::control(m_layout, name);
        T *control = new T(m_client, line);
        describe(control, line);
        if (!line.shown)
            control->hide();
        return control;
    }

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
    static void describe(QWidget *control, const rivanelle::layout::Control &line);
    void frameReported();
    std::optional<QMargins> reportedFrame() const;
    QMargins likelyFrame() const;
    QPoint framePosition(const QMargins &frame) const;
    QRect outerRect() const;
    void scrollClient();

    const rivanelle::layout::Form &m_layout;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_client = nullptr;
    QColor m_color;
    TPosition m_position = TPosition::poDesigned;
    Placement m_placement;
    KeyRepeat m_keyRepeat;
    // Being hidden, the keyboard already handed on.
    bool m_handedOver = false;
};
