#include "Unit2.h"

#include "forms/Graphics.h"

TForm2 *Form2 = nullptr;

TForm2::TForm2()
    : TForm(QSize(656, 322))
{
    setObjectName(QStringLiteral("Form2"));
    setCaption(QStringLiteral("Aide"));
    setColor(clNavy);
    setPosition(TPosition::poMainFormCenter);
    setBorderless();
}
