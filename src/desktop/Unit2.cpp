/*
 * Builds the rules window and handles its two clicks: press() returns an Effect, on which
 * CloseRules hides this window and OpenSolution shows Form3.
 */
#include "desktop/Unit2.h"

#include "desktop/Unit3.h"

TForm2 *Form2 = nullptr;

TForm2::TForm2()
    : TGameForm(rivanelle::Window::Rules)
{
    setPosition(TPosition::poMainFormCenter);

    Label1 = make<TLabel>("Label1");
    Label2 = make<TLabel>("Label2");
    Label3 = make<TLabel>("Label3");
    Label4 = make<TLabel>("Label4");
    Label5 = make<TLabel>("Label5");
    Label6 = make<TLabel>("Label6");
    Label7 = make<TLabel>("Label7");
    Label8 = make<TLabel>("Label8");
    // Made before Image1 and Label9, so it is stacked beneath both.
    Label10 = make<TLabel>("Label10");
    Image1 = make<TImage>("Image1");
    Label9 = make<TLabel>("Label9");
    Button1 = make<TButton>("Button1");

    connect(Image1, &TImage::OnClick, this, &TForm2::Image1Click);
    connect(Button1, &TButton::clicked, this, &TForm2::Button1Click);
}

void TForm2::Image1Click()
{
    // Hidden, not destroyed, so Form2 stays valid for the next Show().
    if (press(Image1) == rivanelle::Effect::CloseRules)
        Hide();
}

void TForm2::Button1Click()
{
    if (press(Button1) == rivanelle::Effect::OpenSolution)
        Form3->Show();
}
