#pragma once

#include "forms/Forms.h"

#include <QPoint>
#include <QString>

#include <memory>

class QWidget;
class TForm;

// The three windows created as the program creates them, the board shown and
// active, torn down again after each test.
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

private:
    std::unique_ptr<TApplication> m_application;
};
