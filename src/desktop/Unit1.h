#pragma once

#include "desktop/GameForm.h"

#include <QtGlobal>

// The board window, which shows the game and passes it the player's
// crossings.
class TForm1 : public TGameForm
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
    // A click on one of the figures' pictures.
    void ferry(const TImage *picture);
};

extern TForm1 *Form1;
// Crossings since the window was created or since the last replay.
extern const qint32 &compteur;
