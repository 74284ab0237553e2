#include "desktop/Unit1.h"

#include "desktop/Unit2.h"
#include "forms/Graphics.h"

using rivanelle::Bank;
using rivanelle::Figure;

TForm1 *Form1 = nullptr;
rivanelle::Game partie;
qint32 &compteur = partie.trips;

TForm1::TForm1()
    : TForm(rivanelle::layout::board)
{
    setPosition(TPosition::poDesktopCenter);

    Shape3 = make<TShape>("Shape3");
    Shape2 = make<TShape>("Shape2");
    Shape1 = make<TShape>("Shape1");
    chou1 = make<TImage>("chou1");
    chou3 = make<TImage>("chou3");
    chevre1 = make<TImage>("chevre1");
    chevre3 = make<TImage>("chevre3");
    loup1 = make<TImage>("loup1");
    loup3 = make<TImage>("loup3");
    Label1 = make<TLabel>("Label1");
    Vincent1 = make<TImage>("Vincent1");
    Vincent3 = make<TImage>("Vincent3");
    Image1 = make<TImage>("Image1");
    fleche = make<TImage>("fleche");
    Label2 = make<TLabel>("Label2");
    Label3 = make<TLabel>("Label3");
    Label4 = make<TLabel>("Label4");
    Button1 = make<TButton>("Button1");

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

TImage *TForm1::pictureOf(Figure figure, Bank bank) const
{
    const bool left = bank == Bank::Left;
    switch (figure) {
    case Figure::Vincent:
        return left ? Vincent1 : Vincent3;
    case Figure::Loup:
        return left ? loup1 : loup3;
    case Figure::Chevre:
        return left ? chevre1 : chevre3;
    case Figure::Chou:
        return left ? chou1 : chou3;
    }
    return nullptr;
}

// The layout starts everyone on the left, as a new game does.
void TForm1::FormCreate()
{
    partie = rivanelle::Game();
}

void TForm1::ferry(Figure figure, Bank from)
{
    if (partie.bankOf(figure) != from || !partie.cross(figure))
        return;
    showBanks();
    showCount();
    verification();
}

void TForm1::chou1Click() { ferry(Figure::Chou, Bank::Left); }
void TForm1::chou3Click() { ferry(Figure::Chou, Bank::Right); }
void TForm1::chevre1Click() { ferry(Figure::Chevre, Bank::Left); }
void TForm1::chevre3Click() { ferry(Figure::Chevre, Bank::Right); }
void TForm1::loup1Click() { ferry(Figure::Loup, Bank::Left); }
void TForm1::loup3Click() { ferry(Figure::Loup, Bank::Right); }
void TForm1::Vincent1Click() { ferry(Figure::Vincent, Bank::Left); }
void TForm1::Vincent3Click() { ferry(Figure::Vincent, Bank::Right); }

void TForm1::showBanks()
{
    // Each figure's picture on the bank it left is hidden before its twin is
    // shown, so no figure ever stands on both banks.
    for (Figure figure : rivanelle::allFigures) {
        const Bank bank = partie.bankOf(figure);
        pictureOf(figure, rivanelle::opposite(bank))->hide();
        pictureOf(figure, bank)->show();
    }
}

void TForm1::showCount()
{
    Label3->setCaption(QString::number(compteur));
    Label4->setCaption(toQString(rivanelle::tripWord(compteur)));
}

// Shows how the game stands: the arrow and the figures while it goes on, the
// message or the banner, and the window's colour, once it is over.
void TForm1::verification()
{
    const bool over = partie.over();
    fleche->setVisible(!over);
    Label1->setCaption(toQString(rivanelle::message(partie.outcome)));
    Label2->setVisible(partie.outcome == rivanelle::Outcome::Won);
    setColor(toQColor(rivanelle::layout::statusColour(partie.outcome)));
    for (TImage *figure : {loup1, loup3, chevre1, chevre3, chou1, chou3, Vincent1, Vincent3})
        figure->setEnabled(!over);
}

void TForm1::Button1Click()
{
    partie = rivanelle::Game();
    showCount();
    verification();
    showBanks();
}

void TForm1::Image1Click()
{
    Form2->Show();
}
