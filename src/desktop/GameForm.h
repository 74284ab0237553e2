#pragma once

#include "forms/Controls.h"
#include "forms/Forms.h"
#include "forms/RxGifAnimator.h"
#include "game/Play.h"

#include <QColor>

#include <string_view>
#include <type_traits>
#include <vector>

// The game the three windows show, from start-up to the end.
extern constinit rivanelle::Play jeu;

QColor toQColor(rivanelle::layout::Colour colour);

// The named colours, for the windows' code.
inline const QColor clBlack = toQColor(rivanelle::layout::clBlack);
inline const QColor clMaroon = toQColor(rivanelle::layout::clMaroon);
inline const QColor clNavy = toQColor(rivanelle::layout::clNavy);
inline const QColor clTeal = toQColor(rivanelle::layout::clTeal);
inline const QColor clRed = toQColor(rivanelle::layout::clRed);
inline const QColor clLime = toQColor(rivanelle::layout::clLime);
inline const QColor clYellow = toQColor(rivanelle::layout::clYellow);
inline const QColor clBlue = toQColor(rivanelle::layout::clBlue);
inline const QColor clAqua = toQColor(rivanelle::layout::clAqua);

// One of the game's windows: built from its layout table, it draws what the
// game says of each control and hands it the player's clicks and keys.
class TGameForm : public TForm
{
    Q_OBJECT

public:
    explicit TGameForm(rivanelle::Window window);

    rivanelle::Window gameWindow() const { return m_window; }

    // The control `name` of the layout, made on the client area over those
    // made before, hidden if the layout starts it hidden.
    template<class T>
    T *make(std::string_view name)
    {
        const int index = rivanelle::controlIndex(m_window, name);
        T *control = construct<T>(rivanelle::layoutOf(m_window).controls[std::size_t(index)]);
        adopt(control, index);
        return control;
    }

    // Every control and the window's colour as the game has them now.
    void draw();

    // A click on `control`: what the game says follows.
    rivanelle::Effect press(const QWidget *control);

    std::pair<bool, QWidget *> keyTarget(const Key &key) const override;

protected:
    // The animation's time; only the solution window keeps a clock.
    virtual qint64 now() const { return 0; }
    void hideEvent(QHideEvent *event) override;

private:
    template<class T>
    T *construct(const rivanelle::layout::Control &line)
    {
        if constexpr (std::is_same_v<T, TShape>)
            return new T(client(), line.name.data(), areaOf(line), toQColor(line.colour));
        else if constexpr (std::is_same_v<T, TLabel>)
            return new T(client(), line.name.data(), areaOf(line).topLeft(), text(line), toQColor(line.colour),
                         line.pixelHeight, line.bold);
        else if constexpr (std::is_same_v<T, TButton>)
            return new T(client(), line.name.data(), areaOf(line), text(line));
        else if constexpr (std::is_same_v<T, TImage>)
            return new T(client(), line.name.data(), areaOf(line), pictureOf(line), line.hand);
        else
            return new T(client(), line.name.data(), areaOf(line), pictureOf(line));
    }
    static QRect areaOf(const rivanelle::layout::Control &line);
    static QString text(const rivanelle::layout::Control &line);
    static QString pictureOf(const rivanelle::layout::Control &line);
    void adopt(QWidget *control, int index);

    const rivanelle::Window m_window;
    // By their place in the layout.
    std::vector<QWidget *> m_controls;
};
