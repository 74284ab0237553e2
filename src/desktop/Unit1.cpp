#include "desktop/Unit1.h"

#include "desktop/Unit2.h"

using rivanelle::Effect;

TForm1 *Form1 = nullptr;
// Bound once, before any window exists; FormCreate assigns into jeu and leaves the object where it
// is.
const qint32 &compteur = jeu.game().trips;

TForm1::TForm1()
    : TGameForm(rivanelle::Window::Board)
{
    setPosition(TPosition::poDesktopCenter);

    // A child widget made later lies above its earlier siblings, so reordering these lines changes
    // what covers what.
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

    // TApplication::adopt emits OnCreate after this constructor has returned, so the connection is
    // in place in time.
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

// The layout starts everyone on the left with no window open, as a new
// program does, in the language the windows were made in.
void TForm1::FormCreate()
{
    jeu = rivanelle::Play(jeu.language());
}

void TForm1::ferry(const TImage *picture)
{
    if (press(picture) == Effect::BoardChanged)
        verification();
}

void TForm1::chou1Click() { ferry(chou1); }
void TForm1::chou3Click() { ferry(chou3); }
void TForm1::chevre1Click() { ferry(chevre1); }
void TForm1::chevre3Click() { ferry(chevre3); }
void TForm1::loup1Click() { ferry(loup1); }
void TForm1::loup3Click() { ferry(loup3); }
void TForm1::Vincent1Click() { ferry(Vincent1); }
void TForm1::Vincent3Click() { ferry(Vincent3); }

// Shows how the game stands: the banks and the count, the arrow and the
// figures while it goes on, the message or the banner, and the window's
// colour, once it is over.
void TForm1::verification()
{
    draw();
}

void TForm1::Button1Click()
{
    if (press(Button1) == Effect::BoardChanged)
        verification();
}

void TForm1::Image1Click()
{
    // Relies on Form2 already existing: the three windows are created before the event loop
    // delivers a click.
    if (press(Image1) == Effect::OpenRules)
        Form2->Show();
}
