#pragma once

#include "desktop/GameForm.h"

// The rules window: borderless, opened over the board by its question mark.
class TForm2 : public TGameForm
{
    Q_OBJECT

public:
    TForm2();

    // In stacking order, bottom to top.
    TLabel *Label1;
    TLabel *Label2;
    TLabel *Label3;
    TLabel *Label4;
    TLabel *Label5;
    TLabel *Label6;
    TLabel *Label7;
    TLabel *Label8;
    TLabel *Label10;
    TImage *Image1;
    TLabel *Label9;
    TButton *Button1;

    void Image1Click();
    void Button1Click();
};

extern TForm2 *Form2;
