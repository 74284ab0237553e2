#pragma once

#include "forms/Controls.h"
#include "forms/Forms.h"

// The rules window: borderless, opened over the board by its question mark.
class TForm2 : public TForm
{
    Q_OBJECT

public:
    TForm2();
};

extern TForm2 *Form2;
