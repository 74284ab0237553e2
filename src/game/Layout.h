#pragma once

// The three windows as data: each control's place, size, colour, text,
// picture and stacking, what a screen reader calls it and the key that
// presses it. The desktop windows are built from these tables and the web
// page is generated from them, so the two cannot drift apart; the tests read
// them too instead of writing the board out again.
//
// Plain standard C++: coordinates are client pixels at scale 1, texts UTF-8
// and in French, marked for translation (Text.h): a front end shows them
// through the game, in the player's language.

#include "game/Game.h"
#include "game/Text.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace rivanelle::layout {

struct Colour
{
    std::uint8_t r, g, b;
    friend constexpr bool operator==(Colour a, Colour b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
};

inline constexpr Colour clBlack{0, 0, 0};
inline constexpr Colour clMaroon{128, 0, 0};
inline constexpr Colour clNavy{0, 0, 128};
inline constexpr Colour clTeal{0, 128, 128};
inline constexpr Colour clRed{255, 0, 0};
inline constexpr Colour clLime{0, 255, 0};
inline constexpr Colour clYellow{255, 255, 0};
inline constexpr Colour clBlue{0, 0, 255};
inline constexpr Colour clAqua{0, 255, 255};

// The windows' text face, first choice first: Liberation Sans, and on Windows
// Arial, which has its measures, so that every text takes the same room.
inline constexpr std::array<std::string_view, 2> fontFamilies{"Liberation Sans", "Arial"};

// The board's colour shows how the game stands.
constexpr Colour statusColour(Outcome outcome)
{
    return outcome == Outcome::Playing ? clBlue : outcome == Outcome::Won ? clLime : clBlack;
}

enum class Kind : std::uint8_t {
    Shape,     // a filled rectangle with a one-pixel black outline
    Picture,   // drawn unscaled at its top-left corner
    Text,      // one line on a transparent background, as wide as its text
    Button,    // a push button; '&' marks its mnemonic
    Animation, // the solution animation
};

struct Control
{
    std::string_view name;
    Kind kind;
    int left, top, width, height; // a text line's size follows its text: 0 x 0
    Colour colour{};              // a shape's fill, a text's colour
    int pixelHeight = 0;          // of the text
    bool bold = false;
    std::string_view text{};    // a text line's or a button's caption
    std::string_view picture{}; // the file in pictures/, without "@2x"
    bool shown = true;          // at start
    bool hand = false;          // the hand cursor: it answers clicks
    std::string_view accessibleName{};
    std::string_view accessibleDescription{};
    // "A".."Z", "F1", "Escape": presses it from anywhere in its window. A
    // letter is translated, to follow the name it stands for.
    text::Contextual key{};
    std::string_view toolTip{};

    constexpr Control named(std::string_view name_, std::string_view description = {}) const
    {
        Control c = *this;
        c.accessibleName = name_;
        c.accessibleDescription = description;
        return c;
    }
    constexpr Control pressedBy(text::Contextual key_, std::string_view tip) const
    {
        Control c = *this;
        c.key = key_;
        c.toolTip = tip;
        return c;
    }
    constexpr Control hidden() const
    {
        Control c = *this;
        c.shown = false;
        return c;
    }
};

constexpr Control shape(std::string_view name, int l, int t, int w, int h, Colour fill)
{
    return {name, Kind::Shape, l, t, w, h, fill};
}
constexpr Control picture(std::string_view name, int l, int t, int w, int h, std::string_view file, bool hand)
{
    return {name, Kind::Picture, l, t, w, h, {}, 0, false, {}, file, true, hand};
}
constexpr Control text(std::string_view name, int l, int t, std::string_view caption, Colour colour, int px,
                       bool bold = false)
{
    return {name, Kind::Text, l, t, 0, 0, colour, px, bold, caption};
}
constexpr Control button(std::string_view name, int l, int t, int w, int h, std::string_view caption, int px,
                         bool bold)
{
    return {name, Kind::Button, l, t, w, h, {}, px, bold, caption, {}, true, true};
}

struct Form
{
    std::string_view name;
    std::string_view caption;
    int clientWidth, clientHeight;
    Colour colour;
    bool borderless;
    std::span<const Control> controls; // bottom to top
};

// Where the figures' pictures are, and the key of each figure: its initial,
// and for the cabbage, whose initial the goat has, the next letter of its
// name (in the same place on French and English keyboards).
struct FigurePicture
{
    Figure figure;
    Bank bank;
    std::string_view name;
};
inline constexpr std::array<FigurePicture, 8> figurePictures{{
    {Figure::Chou, Bank::Left, "chou1"},
    {Figure::Chou, Bank::Right, "chou3"},
    {Figure::Chevre, Bank::Left, "chevre1"},
    {Figure::Chevre, Bank::Right, "chevre3"},
    {Figure::Loup, Bank::Left, "loup1"},
    {Figure::Loup, Bank::Right, "loup3"},
    {Figure::Vincent, Bank::Left, "Vincent1"},
    {Figure::Vincent, Bank::Right, "Vincent3"},
}};

constexpr std::string_view bankName(Bank bank)
{
    return bank == Bank::Left ? N_("sur la rive gauche") : N_("sur la rive droite");
}

namespace detail {
constexpr Control figure(std::string_view name, int l, int t, int w, int h, std::string_view file,
                         std::string_view who, Bank bank, text::Contextual key, std::string_view tip)
{
    return picture(name, l, t, w, h, file, true).named(who, bankName(bank)).pressedBy(key, tip);
}
} // namespace detail

// The board: a river between two banks, the figures, the counter, the message
// line, the banner, the replay button and the help icon.
inline constexpr std::array<Control, 18> boardControls{{
    shape("Shape3", 138, 113, 425, 122, clTeal).named(N_("Rivière")),
    shape("Shape2", 562, -1, 141, 349, clMaroon).named(N_("Rive droite")),
    shape("Shape1", -1, -1, 141, 349, clMaroon).named(N_("Rive gauche")),
    detail::figure("chou1", 37, 72, 72, 40, "chou.jpg", N_("Le chou"), Bank::Left, NC_("touche du chou", "H"),
                   N_("Le chou (touche H)")),
    detail::figure("chou3", 594, 72, 72, 40, "chou.jpg", N_("Le chou"), Bank::Right, NC_("touche du chou", "H"),
                   N_("Le chou (touche H)"))
        .hidden(),
    detail::figure("chevre1", 24, 124, 99, 64, "chevre1.jpg", N_("La chèvre"), Bank::Left,
                   NC_("touche de la chèvre", "C"), N_("La chèvre (touche C)")),
    detail::figure("chevre3", 581, 124, 99, 64, "chevre3.jpg", N_("La chèvre"), Bank::Right,
                   NC_("touche de la chèvre", "C"), N_("La chèvre (touche C)"))
        .hidden(),
    detail::figure("loup1", 31, 200, 84, 64, "loup1.jpg", N_("Le loup"), Bank::Left, NC_("touche du loup", "L"),
                   N_("Le loup (touche L)")),
    detail::figure("loup3", 588, 201, 84, 63, "loup3.jpg", N_("Le loup"), Bank::Right, NC_("touche du loup", "L"),
                   N_("Le loup (touche L)"))
        .hidden(),
    text("Label1", 51, 292, "", clYellow, 19, true).named({}, N_("message")),
    detail::figure("Vincent1", 153, 120, 66, 107, "vincent1.jpg", "Vincent", Bank::Left,
                   NC_("touche de Vincent", "V"), N_("Vincent (touche V)")),
    detail::figure("Vincent3", 484, 121, 66, 106, "vincent3.jpg", "Vincent", Bank::Right,
                   NC_("touche de Vincent", "V"), N_("Vincent (touche V)"))
        .hidden(),
    picture("Image1", 10, 3, 34, 33, "aide.png", true)
        .named(N_("Aide"), N_("Ouvre les règles du jeu"))
        .pressedBy({{}, "F1"}, N_("Règles du jeu (touche F1)")),
    picture("fleche", 330, 3, 32, 32, "fleche.png", false).named(N_("Flèche vers la rive droite")),
    text("Label2", 288, 159, N_("GAGNÉ  !!!"), clRed, 24, true).hidden(),
    text("Label3", 32, 320, "0", clLime, 11).named({}, N_("nombre de voyages")),
    text("Label4", 48, 320, "voyage", clLime, 11),
    button("Button1", 49, 7, 75, 25, N_("&Rejouer"), 11, false),
}};

inline constexpr Form board{"Form1", "Rivanelle", 703, 348, clBlue, false, boardControls};

// The rules, over the board.
inline constexpr std::array<Control, 12> rulesControls{{
    text("Label1", 13, 12,
         N_("Vincent doit traverser la rivière avec un loup, une chèvre et un chou. Il ne peut traverser qu'avec un "
            "seul des"),
         clLime, 13),
    text("Label2", 182, 35, N_("trois à la fois (ou seul) mais il ne peut pas laisser :"), clLime, 13),
    text("Label3", 237, 67, N_("le loup et la chèvre ensemble ;"), clLime, 13),
    text("Label4", 237, 88, N_("la chèvre et le chou ensemble."), clLime, 13),
    text("Label5", 95, 124, N_("Le loup, la chèvre et le chou ne peuvent traverser qu'en compagnie de Vincent."),
         clLime, 13),
    text("Label6", 104, 156, N_("Cliquer sur l'un des trois le fera traverser avec Vincent s'il est du même côté."),
         clLime, 13),
    text("Label7", 209, 176, N_("Cliquer sur Vincent le fera traverser seul."), clLime, 13),
    text("Label8", 159, 217, N_("Aide Vincent à faire traverser le loup, la chèvre et le chou."), clLime, 13),
    text("Label10", 178, 277, N_("Jeu et dessins : l'équipe Rivanelle (CC BY 4.0), décembre 2026"), clAqua, 11),
    picture("Image1", 8, 249, 33, 33, "sortie.png", true)
        .named(N_("Fermer l'aide"))
        .pressedBy({{}, "Escape"}, N_("Fermer (touche Échap)")),
    text("Label9", 167, 241, N_("(7 voyages suffisent pour faire traverser tout le monde)"), clLime, 13),
    button("Button1", 6, 289, 114, 25, N_("Voir la &solution"), 11, true).named(N_("Voir la solution")),
}};

inline constexpr Form rules{"Form2", N_("Aide"), 656, 322, clNavy, true, rulesControls};

// The solution animation, with its exit icon over it.
inline constexpr std::array<Control, 3> solutionControls{{
    Control{"RxGIFAnimator1", Kind::Animation, -1, 39, 711, 375, {}, 0, false, {}, "solution.gif"}.named(
        N_("Animation de la solution")),
    text("Label1", 243, 11, N_("Voici une solution possible :"), clYellow, 16, true),
    picture("Image3", 63, 57, 33, 33, "sortie.png", true)
        .named(N_("Fermer la solution"))
        .pressedBy({{}, "Escape"}, N_("Fermer (touche Échap)")),
}};

inline constexpr Form solution{"Form3", N_("Solution"), 710, 414, clNavy, false, solutionControls};

inline constexpr std::array<const Form *, 3> forms{&board, &rules, &solution};

// The control of a form by name; a name that is not there does not compile
// where it is used in a constant expression.
constexpr const Control &control(const Form &form, std::string_view name)
{
    for (const Control &c : form.controls) {
        if (c.name == name)
            return c;
    }
    throw "no such control";
}

// Upright phones: each window placed anew for a screen taller than wide and
// narrower than the board, from the same controls in the same stacking; the
// web page switches to it there. The left bank is at the top, where the
// figures start, the right bank at the bottom, where they go and where the
// thumb reaches « Rejouer » and the help icon; the arrow turns to point down.
struct Place
{
    std::string_view name;
    int left, top;
    int width = 0, height = 0; // a text given a width wraps in it; an animation
                               // given a box is scaled down into it
    int quarterTurns = 0;      // clockwise
};

struct Upright
{
    const Form *form;
    int clientWidth, clientHeight;
    // Flowed: the controls one after the other in the order listed, each
    // `left` and `top` from the previous one (a margin), texts wrapping: the
    // rules' lines differ in length from one language to another. The
    // window is then as high as they need, with `clientHeight` under the last.
    bool flowed;
    std::span<const Place> places;
};

// A finger's target, in CSS pixels a side. Every upright window is this
// wide, so that the three show at one scale: 1.2 on a phone 360 pixels wide,
// where « Rejouer » and the icons, with the few pixels a button answers
// around itself under a finger, reach a finger's target.
inline constexpr int fingerPixels = 44;
// The smallest text upright, as the stylesheet gives it: audits of phone
// pages read that number, not the scale the window is drawn at.
inline constexpr int legiblePixels = 12;
inline constexpr int uprightWidth = 300;
// How far above and below itself an upright button answers a finger: enough
// for « Rejouer », inside its border, and short of its neighbours.
inline constexpr int uprightReach = 8;

inline constexpr std::array<Place, 18> uprightBoardPlaces{{
    {"Shape3", 89, 138, 122, 333},
    {"Shape2", -1, 469, 302, 142},
    {"Shape1", -1, -1, 302, 141},
    {"chou1", 12, 60},
    {"chou3", 12, 493},
    {"chevre1", 96, 48},
    {"chevre3", 96, 481},
    {"loup1", 206, 48},
    {"loup3", 206, 481},
    // Where the banner stands at a win: the two never show together.
    {"Label1", 12, 262, uprightWidth - 24},
    {"Vincent1", 117, 145},
    {"Vincent3", 117, 352},
    {"Image1", 160, 566},
    {"fleche", 28, 180, 0, 0, 1},
    {"Label2", 86, 270},
    {"Label3", 12, 575},
    {"Label4", 28, 575},
    {"Button1", 215, 570},
}};

inline constexpr std::array<Place, 12> uprightRulesPlaces{{
    {"Label1", 12, 12, uprightWidth - 24},
    {"Label2", 12, 0, uprightWidth - 24},
    {"Label3", 28, 8, uprightWidth - 40},
    {"Label4", 28, 2, uprightWidth - 40},
    {"Label5", 12, 10, uprightWidth - 24},
    {"Label6", 12, 10, uprightWidth - 24},
    {"Label7", 12, 2, uprightWidth - 24},
    {"Label8", 12, 10, uprightWidth - 24},
    {"Label9", 12, 8, uprightWidth - 24},
    {"Label10", 12, 10, uprightWidth - 24},
    {"Image1", 12, 12},
    {"Button1", 129, 16},
}};

inline constexpr std::array<Place, 3> uprightSolutionPlaces{{
    {"RxGIFAnimator1", 0, 44, uprightWidth, 159},
    {"Label1", 12, 12, uprightWidth - 24},
    {"Image3", 12, 211},
}};

inline constexpr std::array<Upright, 3> upright{{
    {&board, uprightWidth, 610, false, uprightBoardPlaces},
    {&rules, uprightWidth, 12, true, uprightRulesPlaces},
    {&solution, uprightWidth, 256, false, uprightSolutionPlaces},
}};

// Every control of the window placed once upright, and nothing else.
constexpr bool placesEveryControl(const Upright &u)
{
    if (u.places.size() != u.form->controls.size())
        return false;
    for (const Control &c : u.form->controls) {
        int found = 0;
        for (const Place &p : u.places)
            found += p.name == c.name;
        if (found != 1)
            return false;
    }
    return true;
}
static_assert(placesEveryControl(upright[0]) && placesEveryControl(upright[1]) && placesEveryControl(upright[2]));

// The seven crossings the solution shows, as the board's pictures clicked in
// turn: the goat over, Vincent back alone, the wolf over, the goat back, the
// cabbage over, Vincent back alone, the goat over.
inline constexpr std::array<std::string_view, 7> solutionClicks{"chevre1", "Vincent3", "loup1", "chevre3",
                                                                "chou1",   "Vincent3", "chevre1"};
// Frame k of the animation pictures the board after k crossings; each frame's
// delay, in hundredths of a second.
inline constexpr std::array<int, 8> solutionDelays{100, 100, 100, 100, 100, 100, 100, 200};
// The win picture, where the exit icon stops the animation.
inline constexpr int solutionLastFrame = 7;

} // namespace rivanelle::layout
