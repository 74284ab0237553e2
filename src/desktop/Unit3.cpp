#include "desktop/Unit3.h"

TForm3 *Form3 = nullptr;

TForm3::TForm3()
    : TForm(rivanelle::layout::solution)
{
    setPosition(TPosition::poDesktopCenter);

    RxGIFAnimator1 = make<TRxGIFAnimator>("RxGIFAnimator1");
    Label1 = make<TLabel>("Label1");
    Image3 = make<TImage>("Image3");

    connect(this, &TForm::OnActivate, this, &TForm3::FormActivate);
    connect(Image3, &TImage::OnClick, this, &TForm3::Image3Click);
}

void TForm3::FormActivate()
{
    RxGIFAnimator1->setAnimate(true);
}

void TForm3::Image3Click()
{
    RxGIFAnimator1->setFrameIndex(rivanelle::layout::solutionLastFrame);
    RxGIFAnimator1->setAnimate(false);
    Hide();
}
