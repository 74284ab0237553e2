#include "Unit3.h"

#include "forms/Graphics.h"

TForm3 *Form3 = nullptr;

TForm3::TForm3()
    : TForm(QSize(710, 414))
{
    setObjectName(QStringLiteral("Form3"));
    setCaption(QStringLiteral("Solution"));
    setColor(clNavy);
    setPosition(TPosition::poDesktopCenter);

    QWidget *c = client();
    RxGIFAnimator1 = new TRxGIFAnimator(c, "RxGIFAnimator1", {-1, 39, 711, 375}, QStringLiteral(":/pictures/solution.gif"));
    Label1 = new TLabel(c, "Label1", {243, 11}, QStringLiteral("Voici une solution possible :"), clYellow, 16, true);
    Image3 = new TImage(c, "Image3", {63, 57, 33, 33}, QStringLiteral(":/pictures/sortie.png"), true);

    RxGIFAnimator1->setAccessibleName(QStringLiteral("Animation de la solution"));
    Image3->setAccessibleName(QStringLiteral("Fermer la solution"));
    Image3->setKey(Qt::Key_Escape);
    Image3->setToolTip(QStringLiteral("Fermer (touche Échap)"));

    connect(this, &TForm::OnActivate, this, &TForm3::FormActivate);
    connect(Image3, &TImage::OnClick, this, &TForm3::Image3Click);
}

void TForm3::FormActivate()
{
    RxGIFAnimator1->setAnimate(true);
}

void TForm3::Image3Click()
{
    RxGIFAnimator1->setFrameIndex(7);
    RxGIFAnimator1->setAnimate(false);
    Hide();
}
