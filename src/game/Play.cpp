#include "game/Play.h"

#include <cmath>

namespace rivanelle {

namespace L = layout;

namespace {

constexpr int replayButton = controlIndex(Window::Board, "Button1");
constexpr int helpIcon = controlIndex(Window::Board, "Image1");
constexpr int arrow = controlIndex(Window::Board, "fleche");
constexpr int messageLine = controlIndex(Window::Board, "Label1");
constexpr int banner = controlIndex(Window::Board, "Label2");
constexpr int counterLine = controlIndex(Window::Board, "Label3");
constexpr int wordLine = controlIndex(Window::Board, "Label4");
constexpr int rulesExit = controlIndex(Window::Rules, "Image1");
constexpr int solutionButton = controlIndex(Window::Rules, "Button1");
constexpr int solutionExit = controlIndex(Window::Solution, "Image3");

const L::Control *controlOf(Window window, int control)
{
    const L::Form &form = layoutOf(window);
    if (control < 0 || std::size_t(control) >= form.controls.size())
        return nullptr;
    return &form.controls[std::size_t(control)];
}

// The figure a board picture shows, and on which bank.
const L::FigurePicture *figureOf(int control)
{
    const L::Control *line = controlOf(Window::Board, control);
    if (!line)
        return nullptr;
    for (const L::FigurePicture &picture : L::figurePictures) {
        if (picture.name == line->name)
            return &picture;
    }
    return nullptr;
}

// The letter after '&' in a caption, as a capital.
char mnemonicOf(std::string_view caption)
{
    const std::size_t at = caption.find('&');
    if (at == std::string_view::npos || at + 1 >= caption.size())
        return 0;
    const char c = caption[at + 1];
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// The decimal digits of `value` into `out`, which has room for any int32.
std::string_view decimal(std::int32_t value, char (&out)[12])
{
    // Counted unsigned, so that the most negative number has a magnitude.
    std::uint32_t magnitude = value < 0 ? 0u - std::uint32_t(value) : std::uint32_t(value);
    char *end = out + sizeof out;
    char *at = end;
    do {
        *--at = char('0' + magnitude % 10u);
        magnitude /= 10u;
    } while (magnitude != 0u);
    if (value < 0)
        *--at = '-';
    return {at, std::size_t(end - at)};
}

} // namespace

ControlView Play::view(Window window, int control) const
{
    const L::Control *line = controlOf(window, control);
    if (!line)
        return {false, false, {}, {}};
    ControlView view{line->shown, true, text::translate(m_language, line->text), line->colour};
    if (window != Window::Board)
        return view;
    if (const L::FigurePicture *figure = figureOf(control)) {
        view.shown = m_game.bankOf(figure->figure) == figure->bank;
        view.enabled = !m_game.over();
    } else if (control == arrow) {
        view.shown = !m_game.over();
    } else if (control == banner) {
        view.shown = m_game.outcome == Outcome::Won;
    } else if (control == messageLine) {
        view.text = message(m_game.outcome, m_language);
    } else if (control == counterLine) {
        view.text = decimal(m_game.trips, m_counter);
    } else if (control == wordLine) {
        view.text = tripWord(m_game.trips, m_language);
    }
    return view;
}

std::string_view Play::caption(Window window) const
{
    return text::translate(m_language, layoutOf(window).caption);
}

ControlLabels Play::labels(Window window, int control) const
{
    const L::Control *line = controlOf(window, control);
    if (!line)
        return {};
    return {text::translate(m_language, line->accessibleName),
            text::translate(m_language, line->accessibleDescription), text::translate(m_language, line->toolTip),
            text::translate(m_language, line->key)};
}

L::Colour Play::colour(Window window) const
{
    return window == Window::Board ? L::statusColour(m_game.outcome) : layoutOf(window).colour;
}

// A click reaches a shown, enabled control that answers clicks.
bool Play::answers(Window window, int control) const
{
    const L::Control *line = controlOf(window, control);
    if (!line || !line->hand)
        return false;
    const ControlView now = view(window, control);
    return now.shown && now.enabled;
}

Effect Play::press(Window window, int control, Ms now)
{
    if (!answers(window, control))
        return Effect::None;
    switch (window) {
    case Window::Board:
        if (control == replayButton) {
            replay();
            return Effect::BoardChanged;
        }
        if (control == helpIcon) {
            m_open[std::size_t(Window::Rules)] = true;
            return Effect::OpenRules;
        }
        if (const L::FigurePicture *figure = figureOf(control))
            return m_game.cross(figure->figure) ? Effect::BoardChanged : Effect::None;
        return Effect::None;
    case Window::Rules:
        if (control == rulesExit) {
            closed(Window::Rules);
            return Effect::CloseRules;
        }
        if (control == solutionButton) {
            m_open[std::size_t(Window::Solution)] = true;
            return Effect::OpenSolution;
        }
        return Effect::None;
    case Window::Solution:
        if (control == solutionExit) {
            // Stopped on the win picture, from where it moves on when opened again.
            m_animation.setFrame(L::solutionLastFrame, now);
            m_animation.setAnimating(false, now);
            closed(Window::Solution);
            return Effect::CloseSolution;
        }
        return Effect::None;
    }
    return Effect::None;
}

Play::KeyTarget Play::keyTarget(Window window, const KeyPress &key) const
{
    if (key.control || key.key.empty())
        return {false, -1};
    if (key.key == "Enter" && !key.alt && controlOf(window, key.focused))
        return {true, answers(window, key.focused) ? key.focused : -1};
    const L::Form &form = layoutOf(window);
    for (int i = int(form.controls.size()) - 1; i >= 0; --i) {
        const L::Control &line = form.controls[std::size_t(i)];
        if (line.kind != L::Kind::Button)
            continue;
        const char mnemonic = mnemonicOf(text::translate(m_language, line.text));
        if (key.key == "Enter" || (key.key.size() == 1 && key.key[0] == mnemonic)) {
            if (key.key == "Enter" && key.alt)
                return {false, -1};
            return {true, answers(window, i) ? i : -1};
        }
    }
    if (key.alt)
        return {false, -1};
    bool bound = false;
    for (int i = int(form.controls.size()) - 1; i >= 0; --i) {
        if (text::translate(m_language, form.controls[std::size_t(i)].key) != key.key)
            continue;
        bound = true;
        if (answers(window, i))
            return {true, i};
    }
    return {bound, -1};
}

void Play::closed(Window window)
{
    if (window != Window::Board)
        m_open[std::size_t(window)] = false;
}

void Play::activated(Window window, Ms now)
{
    m_open[std::size_t(window)] = true;
    if (window == Window::Solution)
        m_animation.setAnimating(true, now);
}

Placed placeOver(const double (&over)[4], double width, double height, double areaWidth, double areaHeight)
{
    double left = over[0] + std::trunc((over[2] - width) / 2);
    double top = over[1] + std::trunc((over[3] - height) / 2);
    left = std::fmax(0, std::fmin(left, std::floor(areaWidth - width)));
    top = std::fmax(0, std::fmin(top, std::floor(areaHeight - height)));
    return {left, top};
}

double fitScale(double width, double height, double areaWidth, double areaHeight, bool fills)
{
    const double fit = std::fmin(areaWidth / width, areaHeight / height);
    return fills ? fit : std::fmin(1, fit);
}

} // namespace rivanelle
