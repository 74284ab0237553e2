#pragma once

#include "forms/Controls.h"
#include "forms/Forms.h"

#include <QtGlobal>

// The board window and the crossing game. The game's state is the controls
// themselves (which picture of each pair is shown, the window's colour, the
// labels) plus the trip counter below.
class TForm1 : public TForm
{
    Q_OBJECT

public:
    TForm1();

    // In stacking order, bottom to top.
    TShape *Shape3;
    TShape *Shape2;
    TShape *Shape1;
    TImage *chou1;
    TImage *chou3;
    TImage *chevre1;
    TImage *chevre3;
    TImage *loup1;
    TImage *loup3;
    TLabel *Label1;
    TImage *Vincent1;
    TImage *Vincent3;
    TImage *Image1;
    TImage *fleche;
    TLabel *Label2;
    TLabel *Label3;
    TLabel *Label4;
    TButton *Button1;

    void FormCreate();
    void chou1Click();
    void chou3Click();
    void chevre1Click();
    void chevre3Click();
    void loup1Click();
    void loup3Click();
    void Vincent1Click();
    void Vincent3Click();
    void Button1Click();
    void Image1Click();
    void verification();

private:
    void ferry(TImage *figure, TImage *twin, TImage *ferryman = nullptr, TImage *ferrymanTwin = nullptr);
    void endGame();
};

extern TForm1 *Form1;
// Crossings since the window was created or since the last replay.
extern qint32 compteur;
