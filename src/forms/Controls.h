#pragma once

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

// A picture drawn at its top-left corner, unscaled (smoothly scaled on a screen
// of fractional scale), the same whether enabled or not (QLabel would grey
// it). It is clicked like a button: press and release over it.
class TImage : public QWidget
{
    Q_OBJECT

public:
    TImage(QWidget *parent, const char *name, const QRect &geometry, const QString &picture,
           bool handCursor = false);

    // Read from its file when first needed: a picture hidden at start costs
    // nothing until it is shown.
    const QPixmap &picture() const;

    // A picture with the hand cursor answers clicks; a screen reader sees it
    // as a button, the others as graphics.
    bool clickable() const { return m_handCursor; }

    // The picture's own visibility flag, whether or not its window is on screen.
    bool isShown() const { return !isHidden(); }

    // Hides QWidget::setEnabled: X keeps showing a stale cursor unless the hand
    // is taken away before the picture is disabled.
    void setEnabled(bool enabled);

    // The key that clicks the picture from anywhere in its window, as a
    // screen reader announces it; the window decides what it clicks.
    Qt::Key key() const { return m_key; }
    void setKey(Qt::Key key) { m_key = key; }

signals:
    void OnClick();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    mutable QString m_file; // still to be read
    mutable QPixmap m_picture;
    QPixmap m_scaled; // at a fractional scale
    bool m_handCursor;
    bool m_pressed = false;
    Qt::Key m_key = Qt::Key(0);
};

// A single line of text on a transparent background that grows to the right
// from its left edge as its text changes.
//
// Measuring a text loads its font at its size, a good part of start-up. A line
// that nobody sees yet (hidden, empty, or in a window not shown) is measured
// when it is shown, or else once the first window has been painted; while an
// accessibility client is active, at once.
class TLabel : public QLabel
{
    Q_OBJECT

public:
    TLabel(QWidget *parent, const char *name, const QPoint &topLeft, const QString &caption,
           const QColor &color, int pixelHeight, bool bold = false);

    QString caption() const { return text(); }
    void setCaption(const QString &caption);

    // Measures every line still waiting; from then on each is measured at once.
    static void fitAll();

protected:
    bool event(QEvent *event) override;

private:
    void fit();
    bool m_fitted = false;
};

// A filled rectangle with a one-pixel black outline.
class TShape : public QWidget
{
    Q_OBJECT

public:
    TShape(QWidget *parent, const char *name, const QRect &geometry, const QColor &fill);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
};

// A push button with a mnemonic. It is meant to be its window's only control
// that takes the focus. It answers Space itself; Enter, Return and letters go
// on to its window, which knows what they press.
class TButton : public QPushButton
{
    Q_OBJECT

public:
    TButton(QWidget *parent, const char *name, const QRect &geometry, const QString &caption);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
