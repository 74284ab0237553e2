#pragma once

#include "forms/Controls.h"
#include "forms/Forms.h"
#include "forms/RxGifAnimator.h"

// The solution window: loops an animation of a seven-trip solution.
class TForm3 : public TForm
{
    Q_OBJECT

public:
    TForm3();

    // In stacking order, bottom to top.
    TRxGIFAnimator *RxGIFAnimator1;
    TLabel *Label1;
    TImage *Image3;

    void FormActivate();
    void Image3Click();
};

extern TForm3 *Form3;
