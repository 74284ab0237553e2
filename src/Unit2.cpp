#include "Unit2.h"

#include "Unit3.h"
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

    QWidget *c = client();
    auto rule = [c](const char *name, QPoint at, const QString &text) {
        return new TLabel(c, name, at, text, clLime, 13);
    };
    // name, left, top, text
    Label1 = rule("Label1", {13, 12},
                  QStringLiteral("Vincent doit traverser la rivière avec un loup, une chèvre et un chou. "
                                 "Il ne peut traverser qu'avec un seul des"));
    Label2 = rule("Label2", {182, 35}, QStringLiteral("trois à la fois (ou seul) mais il ne peut pas laisser :"));
    Label3 = rule("Label3", {237, 67}, QStringLiteral("le loup et la chèvre ensemble ;"));
    Label4 = rule("Label4", {237, 88}, QStringLiteral("la chèvre et le chou ensemble."));
    Label5 = rule("Label5", {95, 124},
                  QStringLiteral("Le loup, la chèvre et le chou ne peuvent traverser qu'en compagnie de Vincent."));
    Label6 = rule("Label6", {104, 156},
                  QStringLiteral("Cliquer sur l'un des trois le fera traverser avec Vincent s'il est du même côté."));
    Label7 = rule("Label7", {209, 176}, QStringLiteral("Cliquer sur Vincent le fera traverser seul."));
    Label8 = rule("Label8", {159, 217}, QStringLiteral("Aide Vincent à faire traverser le loup, la chèvre et le chou."));
    Label10 = new TLabel(c, "Label10", {178, 277},
                         QStringLiteral("Jeu et dessins : l'équipe Rivanelle (CC BY 4.0), décembre 2026"), clAqua, 11);
    Image1 = new TImage(c, "Image1", {8, 249, 33, 33}, QStringLiteral(":/pictures/sortie.png"), true);
    Label9 = rule("Label9", {167, 241}, QStringLiteral("(7 voyages suffisent pour faire traverser tout le monde)"));
    Button1 = new TButton(c, "Button1", {6, 289, 114, 25}, QStringLiteral("Voir la &solution"));
    Button1->setFont(uiFont(11, true));

    Image1->setAccessibleName(QStringLiteral("Fermer l'aide"));
    Image1->setKey(Qt::Key_Escape);
    Image1->setToolTip(QStringLiteral("Fermer (touche Échap)"));
    Button1->setAccessibleName(QStringLiteral("Voir la solution"));

    connect(Image1, &TImage::OnClick, this, &TForm2::Image1Click);
    connect(Button1, &TButton::clicked, this, &TForm2::Button1Click);
}

void TForm2::Image1Click()
{
    Hide();
}

void TForm2::Button1Click()
{
    Form3->Show();
}
