#pragma once

// The puzzle told again from its rules, without the game's code, so the tests
// can hold the real board against it. Only its words and places are read from
// the game: which of them shows when is decided here.

#include "forms/Graphics.h"
#include "game/Layout.h"

#include <QFontMetrics>

#include <QPoint>
#include <QRect>
#include <QString>

#include <array>
#include <optional>

namespace river {

enum Figure { Vincent, Wolf, Goat, Cabbage };
constexpr std::array<Figure, 4> allFigures{Vincent, Wolf, Goat, Cabbage};

enum class Outcome { Playing, Lost, Won };

// The key that moves each figure, as a click on its shown picture does; a
// letter's key code is its capital.
inline const std::array<char, 4> figureKeys = [] {
    namespace L = rivanelle::layout;
    const auto keyOf = [](std::string_view picture) { return L::control(L::board, picture).key.text.front(); };
    return std::array<char, 4>{keyOf("Vincent1"), keyOf("loup1"), keyOf("chevre1"), keyOf("chou1")};
}();

inline const QString wolfAteGoat = toQString(rivanelle::message(rivanelle::Outcome::LoupMangeChevre));
inline const QString goatAteCabbage = toQString(rivanelle::message(rivanelle::Outcome::ChevreMangeChou));
inline const QString bothEaten = toQString(rivanelle::message(rivanelle::Outcome::ToutMange));

// Where everyone stands: bit f set when figure f is on the right bank.
using Position = unsigned;
constexpr Position start = 0;
constexpr Position goal = 0xf;

constexpr bool onRight(Position p, Figure f) { return p >> f & 1u; }
constexpr Position flip(Position p, Figure f) { return p ^ (1u << f); }

// Vincent's bank, then the wolf's, the goat's and the cabbage's, e.g. "RLRL".
inline QString banks(Position p)
{
    QString text;
    for (Figure f : allFigures)
        text += onRight(p, f) ? QLatin1Char('R') : QLatin1Char('L');
    return text;
}

// What is eaten on the bank Vincent has left, if anything.
inline QString eaten(Position p)
{
    const bool bank = !onRight(p, Vincent);
    const auto there = [&](Figure f) { return onRight(p, f) == bank; };
    const bool wolfGoat = there(Wolf) && there(Goat);
    const bool goatCabbage = there(Goat) && there(Cabbage);
    if (wolfGoat && goatCabbage)
        return bothEaten;
    if (wolfGoat)
        return wolfAteGoat;
    if (goatCabbage)
        return goatAteCabbage;
    return {};
}

inline Outcome outcomeOf(Position p)
{
    if (!eaten(p).isEmpty())
        return Outcome::Lost;
    const bool allAcross = onRight(p, Wolf) && onRight(p, Goat) && onRight(p, Cabbage);
    return allAcross ? Outcome::Won : Outcome::Playing;
}

// The board as a player sees it.
struct Board
{
    Position position = start;
    int trips = 0;
    Outcome outcome = Outcome::Playing;
    QString message;

    // A click on the picture of `f` standing on the right bank or the left.
    // Returns whether the crossing was made.
    bool click(Figure f, bool right)
    {
        if (outcome != Outcome::Playing || onRight(position, f) != right)
            return false;
        if (f != Vincent && onRight(position, Vincent) != right)
            return false;
        position = flip(position, f);
        if (f != Vincent)
            position = flip(position, Vincent);
        ++trips;
        outcome = outcomeOf(position);
        message = eaten(position);
        return true;
    }

    void replay() { *this = Board(); }
};

// Where a window's layout puts a control, in client coordinates. A text line
// has only its place there, as it is as wide as its text.
inline QRect areaOf(const rivanelle::layout::Form &form, const QString &name)
{
    for (const rivanelle::layout::Control &c : form.controls) {
        if (name == QLatin1String(c.name.data(), qsizetype(c.name.size())))
            return QRect(c.left, c.top, c.width, c.height);
    }
    qFatal("no control %s in %s", qPrintable(name), form.name.data());
}

inline QRect areaOf(const QString &name)
{
    return areaOf(rivanelle::layout::board, name);
}

// The board's controls that answer a click, one picture of each figure on
// each bank.
struct Picture
{
    Figure figure;
    bool right;
    const char *name;
    QRect area() const { return areaOf(QLatin1String(name)); }
};

inline const std::array<Picture, 8> pictures{{
    {Cabbage, false, "chou1"},
    {Cabbage, true, "chou3"},
    {Goat, false, "chevre1"},
    {Goat, true, "chevre3"},
    {Wolf, false, "loup1"},
    {Wolf, true, "loup3"},
    {Vincent, false, "Vincent1"},
    {Vincent, true, "Vincent3"},
}};

inline const Picture &pictureNamed(const QString &name)
{
    for (const Picture &p : pictures) {
        if (name == QLatin1String(p.name))
            return p;
    }
    qFatal("no picture %s on the board", qPrintable(name));
}

inline const QRect helpIcon = areaOf(QStringLiteral("Image1"));
inline const QRect replayButton = areaOf(QStringLiteral("Button1"));
inline const QSize boardSize{rivanelle::layout::board.clientWidth, rivanelle::layout::board.clientHeight};

// Where a text line of the board shows `text`, in its font; measured, so only
// once the application is up.
inline QRect lineArea(std::string_view name, std::string_view text)
{
    const rivanelle::layout::Control &line = rivanelle::layout::control(rivanelle::layout::board, name);
    const QFontMetrics metrics(uiFont(line.pixelHeight, line.bold));
    return {QPoint(line.left, line.top), metrics.size(0, toQString(text))};
}

// Places that answer nothing, worth aiming at all the same.
inline std::array<QRect, 8> quietPlaces()
{
    const QRect board(QPoint(), boardSize);
    const QRect river = areaOf(QStringLiteral("Shape3"));
    const QRect left = areaOf(QStringLiteral("Shape1")) & board;
    const QRect right = areaOf(QStringLiteral("Shape2")) & board;
    return {{
        river,
        left,
        right,
        areaOf(QStringLiteral("fleche")),
        lineArea("Label1", rivanelle::message(rivanelle::Outcome::ToutMange)),
        lineArea("Label2", rivanelle::layout::control(rivanelle::layout::board, "Label2").text),
        lineArea("Label3", "0") | lineArea("Label4", rivanelle::tripWord(2)),
        QRect(QPoint(left.right() + 1, 0), QPoint(right.left() - 1, river.top() - 1)), // above the river
    }};
}

struct Hit
{
    enum Kind { Nothing, Picture, Replay, Help } kind = Nothing;
    Figure figure = Vincent;
    bool right = false;
};

// What a click at `at` reaches. No two controls that answer clicks overlap,
// and no label lies over one, so the first one under the point decides; a
// disabled picture passes the click to the window, which ignores it.
inline Hit hitTest(const Board &board, QPoint at)
{
    for (const Picture &p : pictures) {
        if (onRight(board.position, p.figure) == p.right && p.area().contains(at)) {
            if (board.outcome != Outcome::Playing)
                return {};
            return {Hit::Picture, p.figure, p.right};
        }
    }
    if (replayButton.contains(at))
        return {Hit::Replay};
    if (helpIcon.contains(at))
        return {Hit::Help};
    return {};
}

} // namespace river
