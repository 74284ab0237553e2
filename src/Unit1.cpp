#include "Unit1.h"

#include "Unit2.h"
#include "forms/Graphics.h"

#include <tuple>

TForm1 *Form1 = nullptr;
qint32 compteur = 0;

namespace {

const QString messageLoupChevre = QStringLiteral("Le loup a mangé la chèvre !");
const QString messageChevreChou = QStringLiteral("La chèvre a mangé le chou !");
const QString messageTous = QStringLiteral("La chèvre a mangé le chou ! Le loup a mangé la chèvre !");

} // namespace

TForm1::TForm1()
    : TForm(QSize(703, 348))
{
    setObjectName(QStringLiteral("Form1"));
    setCaption(QStringLiteral("Rivanelle"));
    setColor(clBlue);
    setPosition(TPosition::poDesktopCenter);

    QWidget *c = client();
    // name, left, top, width, height, content
    Shape3 = new TShape(c, "Shape3", {138, 113, 425, 122}, clTeal);
    Shape2 = new TShape(c, "Shape2", {562, -1, 141, 349}, clMaroon);
    Shape1 = new TShape(c, "Shape1", {-1, -1, 141, 349}, clMaroon);
    chou1 = new TImage(c, "chou1", {37, 72, 72, 40}, QStringLiteral(":/pictures/chou.jpg"), true);
    chou3 = new TImage(c, "chou3", {594, 72, 72, 40}, QStringLiteral(":/pictures/chou.jpg"), true);
    chevre1 = new TImage(c, "chevre1", {24, 124, 99, 64}, QStringLiteral(":/pictures/chevre1.jpg"), true);
    chevre3 = new TImage(c, "chevre3", {581, 124, 99, 64}, QStringLiteral(":/pictures/chevre3.jpg"), true);
    loup1 = new TImage(c, "loup1", {31, 200, 84, 64}, QStringLiteral(":/pictures/loup1.jpg"), true);
    loup3 = new TImage(c, "loup3", {588, 201, 84, 63}, QStringLiteral(":/pictures/loup3.jpg"), true);
    Label1 = new TLabel(c, "Label1", {51, 292}, QString(), clYellow, 19, true);
    Vincent1 = new TImage(c, "Vincent1", {153, 120, 66, 107}, QStringLiteral(":/pictures/vincent1.jpg"), true);
    Vincent3 = new TImage(c, "Vincent3", {484, 121, 66, 106}, QStringLiteral(":/pictures/vincent3.jpg"), true);
    Image1 = new TImage(c, "Image1", {10, 3, 34, 33}, QStringLiteral(":/pictures/aide.png"), true);
    fleche = new TImage(c, "fleche", {330, 3, 32, 32}, QStringLiteral(":/pictures/fleche.png"));
    Label2 = new TLabel(c, "Label2", {288, 159}, QStringLiteral("GAGNÉ  !!!"), clRed, 24, true);
    Label3 = new TLabel(c, "Label3", {32, 320}, QStringLiteral("0"), clLime, 11);
    Label4 = new TLabel(c, "Label4", {48, 320}, QStringLiteral("voyage"), clLime, 11);
    Button1 = new TButton(c, "Button1", {49, 7, 75, 25}, QStringLiteral("&Rejouer"));

    // What a screen reader says. A figure's bank is that of whichever picture
    // of its pair is shown, so a crossing changes the picture the reader finds.
    // Each figure's key sits in the same place on French and English keyboards:
    // its initial, and for the cabbage, whose initial the goat has, the next
    // letter of its name.
    const QString onLeft = QStringLiteral("sur la rive gauche");
    const QString onRight = QStringLiteral("sur la rive droite");
    for (const auto &[left, right, name, key] :
         {std::tuple{chou1, chou3, "Le chou", Qt::Key_H}, {chevre1, chevre3, "La chèvre", Qt::Key_C},
          {loup1, loup3, "Le loup", Qt::Key_L}, {Vincent1, Vincent3, "Vincent", Qt::Key_V}}) {
        const QString toolTip = QStringLiteral("%1 (touche %2)").arg(QString::fromUtf8(name), QChar(key));
        for (TImage *picture : {left, right}) {
            picture->setAccessibleName(QString::fromUtf8(name));
            picture->setKey(key);
            picture->setToolTip(toolTip);
        }
        left->setAccessibleDescription(onLeft);
        right->setAccessibleDescription(onRight);
    }
    Shape1->setAccessibleName(QStringLiteral("Rive gauche"));
    Shape2->setAccessibleName(QStringLiteral("Rive droite"));
    Shape3->setAccessibleName(QStringLiteral("Rivière"));
    Image1->setAccessibleName(QStringLiteral("Aide"));
    Image1->setAccessibleDescription(QStringLiteral("Ouvre les règles du jeu"));
    Image1->setKey(Qt::Key_F1);
    Image1->setToolTip(QStringLiteral("Règles du jeu (touche F1)"));
    fleche->setAccessibleName(QStringLiteral("Flèche vers la rive droite"));
    Label1->setAccessibleDescription(QStringLiteral("message"));
    Label3->setAccessibleDescription(QStringLiteral("nombre de voyages"));

    chou3->hide();
    chevre3->hide();
    loup3->hide();
    Vincent3->hide();
    Label2->hide();

    connect(this, &TForm::OnCreate, this, &TForm1::FormCreate);
    connect(chou1, &TImage::OnClick, this, &TForm1::chou1Click);
    connect(chou3, &TImage::OnClick, this, &TForm1::chou3Click);
    connect(chevre1, &TImage::OnClick, this, &TForm1::chevre1Click);
    connect(chevre3, &TImage::OnClick, this, &TForm1::chevre3Click);
    connect(loup1, &TImage::OnClick, this, &TForm1::loup1Click);
    connect(loup3, &TImage::OnClick, this, &TForm1::loup3Click);
    connect(Vincent1, &TImage::OnClick, this, &TForm1::Vincent1Click);
    connect(Vincent3, &TImage::OnClick, this, &TForm1::Vincent3Click);
    connect(Button1, &TButton::clicked, this, &TForm1::Button1Click);
    connect(Image1, &TImage::OnClick, this, &TForm1::Image1Click);
}

void TForm1::FormCreate()
{
    compteur = 0;
}

void TForm1::ferry(TImage *figure, TImage *twin, TImage *ferryman, TImage *ferrymanTwin)
{
    // Vincent must stand on the figure's bank; he himself may always cross.
    if (ferryman && !ferryman->isShown())
        return;
    figure->hide();
    twin->show();
    if (ferryman) {
        ferryman->hide();
        ferrymanTwin->show();
    }
    // Past the largest count it wraps to the most negative, as a 32-bit
    // register does; counted unsigned, where wrapping is defined.
    compteur = qint32(quint32(compteur) + 1u);
    Label3->setCaption(QString::number(compteur));
    Label4->setCaption(compteur > 1 ? QStringLiteral("voyages") : QStringLiteral("voyage"));
    verification();
}

void TForm1::chou1Click() { ferry(chou1, chou3, Vincent1, Vincent3); }
void TForm1::chou3Click() { ferry(chou3, chou1, Vincent3, Vincent1); }
void TForm1::chevre1Click() { ferry(chevre1, chevre3, Vincent1, Vincent3); }
void TForm1::chevre3Click() { ferry(chevre3, chevre1, Vincent3, Vincent1); }
void TForm1::loup1Click() { ferry(loup1, loup3, Vincent1, Vincent3); }
void TForm1::loup3Click() { ferry(loup3, loup1, Vincent3, Vincent1); }
void TForm1::Vincent1Click() { ferry(Vincent1, Vincent3); }
void TForm1::Vincent3Click() { ferry(Vincent3, Vincent1); }

void TForm1::verification()
{
    const bool lVincent = Vincent1->isShown(), rVincent = Vincent3->isShown();
    const bool lLoup = loup1->isShown(), rLoup = loup3->isShown();
    const bool lChevre = chevre1->isShown(), rChevre = chevre3->isShown();
    const bool lChou = chou1->isShown(), rChou = chou3->isShown();

    auto lose = [this](const QString &message) {
        fleche->hide();
        Label1->setCaption(message);
        setColor(clBlack);
        endGame();
    };

    if ((lLoup && lChevre && !lVincent && !lChou) || (rLoup && rChevre && !rVincent && !rChou)) {
        lose(messageLoupChevre);
    } else if ((lChou && lChevre && !lVincent && !lLoup) || (rChou && rChevre && !rVincent && !rLoup)) {
        lose(messageChevreChou);
    } else if (rChou && rChevre && rLoup) {
        Label2->show();
        setColor(clLime);
        fleche->hide();
        endGame();
    } else if (lLoup && lChevre && lChou && !lVincent) {
        lose(messageTous);
    }
}

void TForm1::endGame()
{
    for (TImage *figure : {loup1, loup3, chevre1, chevre3, chou1, chou3, Vincent1, Vincent3})
        figure->setEnabled(false);
}

void TForm1::Button1Click()
{
    compteur = 0;
    Label3->setCaption(QStringLiteral("0"));
    Label4->setCaption(QStringLiteral("voyage"));
    Label2->hide();
    setColor(clBlue);
    fleche->show();
    for (TImage *figure : {loup1, loup3, chevre1, chevre3, chou1, chou3, Vincent1, Vincent3})
        figure->setEnabled(true);
    loup1->show();
    loup3->hide();
    chevre1->show();
    chevre3->hide();
    chou1->show();
    chou3->hide();
    Vincent1->show();
    Vincent3->hide();
    Label1->setCaption(QString());
}

void TForm1::Image1Click()
{
    Form2->Show();
}
