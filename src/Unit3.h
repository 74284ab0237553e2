#pragma once

#include "forms/Controls.h"
#include "forms/Forms.h"

// The solution window: loops an animation of a seven-trip solution.
class TForm3 : public TForm
{
    Q_OBJECT

public:
    TForm3();
};

extern TForm3 *Form3;
