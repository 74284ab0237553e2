#pragma once

#include "desktop/GameForm.h"
#include "forms/RxGifAnimator.h"

#include <memory>

// The solution window: loops an animation of a seven-trip solution.
class TForm3 : public TGameForm
{
    Q_OBJECT

public:
    TForm3();
    ~TForm3() override;

    // In stacking order, bottom to top.
    TRxGIFAnimator *RxGIFAnimator1;
    TLabel *Label1;
    TImage *Image3;

    void FormActivate();
    void Image3Click();

    // What the animation's time is read from; the tests move one by hand.
    void setClock(std::unique_ptr<TFrameClock> clock);

protected:
    qint64 now() const override { return m_clock->now(); }

private:
    // Shows the game's frame and waits for the next one, if it animates.
    void follow();

    std::unique_ptr<TFrameClock> m_clock;
};

extern TForm3 *Form3;
