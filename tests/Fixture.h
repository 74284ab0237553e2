#pragma once

#include "game/Play.h"
#include "forms/Application.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

class QWidget;
class TForm;

// The three windows created as the program creates them, the board shown and
// active (the test fails if it never becomes active), torn down again after
// each test.
class Fixture
{
public:
    Fixture();
    ~Fixture();

    // A left click at a window's client coordinates, routed by the window's own
    // hit-testing as a player's click is.
    static void click(TForm *form, QPoint at);
    // A click at the centre of a control, wherever it lies in its window.
    static void click(QWidget *control);
    static QPoint centreOf(const QWidget *control);
    // Clicks on the board's controls by name, each at the middle of the place
    // the board's layout gives it, wherever the control really is.
    static void play(const QStringList &names);
    // The seven crossings of the solution animation, as pictures to click.
    static QStringList solution()
    {
        QStringList names;
        for (std::string_view name : rivanelle::layout::solutionClicks)
            names.append(QString::fromLatin1(name.data(), qsizetype(name.size())));
        return names;
    }

    // A window's client area as the game lays it out.
    static QSize clientSize(rivanelle::Window window)
    {
        const rivanelle::layout::Form &form = rivanelle::layoutOf(window);
        return {form.clientWidth, form.clientHeight};
    }

    // Where Vincent, the wolf, the goat and the cabbage stand, e.g. "RLRL".
    static QString banks();
    // What the board shows: the banks, the counter, the message, the colour and the banner.
    static QString boardState();

private:
    std::unique_ptr<TApplication> m_application;
};
