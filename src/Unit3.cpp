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
}
