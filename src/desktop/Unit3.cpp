/*
 * Plays the solution animation: activation is reported to jeu, then follow() shows the current
 * frame and arms m_clock until no frame is due.
 */
#include "desktop/Unit3.h"

TForm3 *Form3 = nullptr;

TForm3::TForm3()
    : TGameForm(rivanelle::Window::Solution)
    , m_clock(std::make_unique<TTimerClock>())
{
    setPosition(TPosition::poDesktopCenter);

    RxGIFAnimator1 = make<TRxGIFAnimator>("RxGIFAnimator1");
    Label1 = make<TLabel>("Label1");
    Image3 = make<TImage>("Image3");

    connect(this, &TForm::OnActivate, this, &TForm3::FormActivate);
    connect(Image3, &TImage::OnClick, this, &TForm3::Image3Click);
}

TForm3::~TForm3()
{
    m_clock->stop();
}

void TForm3::setClock(std::unique_ptr<TFrameClock> clock)
{
    // Stopped first, so no wake stays pending on the clock being replaced; follow() arms the new
    // one.
    m_clock->stop();
    m_clock = std::move(clock);
    follow();
}

void TForm3::follow()
{
    RxGIFAnimator1->setFrameIndex(jeu.animation().frame());
    if (const auto due = jeu.animation().due()) {
        // Each wake ticks jeu and calls follow() again, which arms the next.
        m_clock->wakeAt(*due, [this] {
            jeu.tick(m_clock->now());
            follow();
        });
    } else {
        m_clock->stop();
    }
}

void TForm3::FormActivate()
{
    jeu.activated(gameWindow(), now());
    follow();
}

void TForm3::Image3Click()
{
    if (press(Image3) != rivanelle::Effect::CloseSolution)
        return;
    // Stops the clock if the press left no frame due.
    follow();
    Hide();
}
