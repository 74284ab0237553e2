#pragma once

#include "game/Game.h"
#include "forms/Controls.h"
#include "forms/Forms.h"

#include <QtGlobal>

// The board window, which shows the game below and passes it the player's
// crossings.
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

    // The picture of `figure` on `bank`.
    TImage *pictureOf(rivanelle::Figure figure, rivanelle::Bank bank) const;

private:
    // A click on the picture of `figure` standing on `from`.
    void ferry(rivanelle::Figure figure, rivanelle::Bank from);
    void showBanks();
    void showCount();
};

extern TForm1 *Form1;
// The game on the board.
extern rivanelle::Game partie;
// Crossings since the window was created or since the last replay.
extern qint32 &compteur;
