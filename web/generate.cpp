// Writes the page's markup and the layout part of its stylesheet from the
// game's own layout tables, so that the page and the desktop windows cannot
// drift apart: every place, size, colour, text, picture, name and key below
// comes from Layout.h, and what a press leads to from Play.h.
//
//   generate TEMPLATE PICTURES PIECES STYLE.css MANIFEST OUT-DIR OUT-chars.txt OUT.json
//
// One page a language, each with its own manifest, in OUT-DIR: French, the
// game's own, as index.html and manifest.webmanifest, each other language
// CODE as CODE.html and manifest.CODE.webmanifest. The stylesheet, STYLE.css then the layout's, goes into the page itself: it
// would otherwise hold the first paint back by a request of its own.
// PIECES lists the solution animation: its first frame's file, then each
// later frame's changed rectangle ("file left top width height" a line).
// OUT-chars.txt is every character the page writes, for the font; OUT.json
// the tables as the page's tests read them.

#include "game/Game.h"
#include "game/Layout.h"
#include "game/Play.h"
#include "game/Text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace L = rivanelle::layout;
namespace fs = std::filesystem;
namespace T = rivanelle::text;

// The page's own texts, besides the windows'.
constexpr std::string_view pageDescription =
    N_("Vincent doit faire traverser la rivière à un loup, une chèvre et un chou : un petit jeu de logique.");
constexpr std::string_view noWebAssembly =
    N_("Ce navigateur ne sait pas exécuter WebAssembly : le jeu ne peut pas démarrer. Ouvrez cette page dans un "
       "navigateur récent (Firefox, Chromium, Chrome, Edge ou Safari) où WebAssembly est permis.");
constexpr std::string_view noScript = N_("Le jeu a besoin de JavaScript : activez-le pour jouer.");
constexpr std::string_view languagesLabel = N_("Langue");
// TRANSLATORS: your language's name in your language, as the page offers it.
constexpr T::Contextual languageName = NC_("le nom de la langue, dans la langue", "Français");

// The language the page being written is in, and the game as it starts in it.
int language = 0;
rivanelle::Play play;

std::string_view tr(std::string_view source)
{
    return T::translate(language, source);
}

// Where each language's page is, from any of them.
std::string pageOf(int l)
{
    return l == 0 ? "./" : std::string(T::code(l)) + ".html";
}

// The game's own cut of the windows' face, a file a weight. The first frame
// draws in the windows' faces as installed, before it comes.
constexpr std::string_view gameFont = "Rivanelle Sans";
struct Face
{
    int weight;
    std::string_view file;
};
constexpr Face faces[] = {{400, "sans.woff2"}, {700, "sans-bold.woff2"}};

// The name the script gives each Effect; the compiler names any left out.
std::string_view effectName(rivanelle::Effect effect)
{
    using rivanelle::Effect;
    switch (effect) {
    case Effect::None: return "None";
    case Effect::BoardChanged: return "BoardChanged";
    case Effect::OpenRules: return "OpenRules";
    case Effect::CloseRules: return "CloseRules";
    case Effect::OpenSolution: return "OpenSolution";
    case Effect::CloseSolution: return "CloseSolution";
    }
    return {};
}

std::string escaped(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string rgb(L::Colour c)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", c.r, c.g, c.b);
    return buffer;
}

// The letter a caption marks as its mnemonic.
std::string mnemonic(std::string_view caption)
{
    const std::size_t at = caption.find('&');
    if (at == std::string_view::npos || at + 1 >= caption.size())
        return {};
    char c = caption[at + 1];
    if (c >= 'a' && c <= 'z')
        c = char(c - 'a' + 'A');
    return std::string(1, c);
}

// The caption with its mnemonic letter underlined, as the desktop draws it.
std::string markedCaption(std::string_view caption)
{
    const std::size_t at = caption.find('&');
    if (at == std::string_view::npos || at + 1 >= caption.size())
        return escaped(caption);
    return escaped(caption.substr(0, at)) + "<u>" + escaped(caption.substr(at + 1, 1)) + "</u>"
        + escaped(caption.substr(at + 2));
}

struct Site
{
    fs::path pictures;
    std::set<std::string> files; // pictures the page uses
    std::string characters;      // everything the page writes in the font
};

std::string readAll(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string base64(const std::string &bytes)
{
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 3; ++k)
            v = v << 8 | (k < n ? std::uint8_t(bytes[i + k]) : 0u);
        for (std::size_t k = 0; k < 4; ++k)
            out += k <= n ? digits[v >> (18 - 6 * k) & 63] : '=';
    }
    return out;
}

// How a picture reaches the page.
enum class Load {
    Inline, // in the page itself, drawn with its first paint
    Later,  // a file, fetched once the page has loaded (the script asks)
    Lazy,   // a file, fetched when first shown
};

// The board's pictures shown at the start are written into the page itself
// at their own size: the board then draws with the page's first paint, with
// no request for each of them. The sharper copies stay files, named in
// data-srcset, which the page makes their srcset once its first frame is out
// (it then reads the page's own picture as 1x): a dense screen's first frame
// waited for them.
// The board's hidden pictures, fetched with the page, held its first paint
// back: they come once it has loaded, before anyone has crossed.
std::string pictureTag(Site &site, std::string_view file, std::string_view alt, Load load)
{
    const std::string name(file);
    const std::size_t dot = name.rfind('.');
    const std::string dense = name.substr(0, dot) + "@2x" + name.substr(dot);
    const bool hasDense = fs::exists(site.pictures / dense);
    std::string tag;
    if (load == Load::Inline) {
        const std::string type = name.substr(dot) == ".png" ? "image/png" : "image/jpeg";
        tag = "<img src=\"data:" + type + ";base64," + base64(readAll(site.pictures / name)) + "\"";
    } else {
        site.files.insert(name);
        tag = "<img src=\"" + name + "\"";
    }
    if (hasDense) {
        site.files.insert(dense);
        // In the page, the picture draws with the first frame at 1x; the page
        // names the sharper one once that frame is out.
        tag += std::string(load == Load::Inline ? " data-srcset=\"" : " srcset=\"" + name + " 1x, ") + dense + " 2x\"";
    }
    tag += " alt=\"" + escaped(alt) + "\"";
    if (load != Load::Inline)
        tag += " loading=\"lazy\"";
    return tag + " draggable=\"false\">";
}

// One control's element. `index` is its place in the form's table, which the
// script hands back to the module.
std::string element(Site &site, const L::Form &form, rivanelle::Window window, std::size_t index, bool eager)
{
    const L::Control &c = form.controls[index];
    const std::string id = std::string(form.name) + "-" + std::string(c.name);
    std::string common = "id=\"" + id + "\" data-i=\"" + std::to_string(index) + "\" class=\"c";
    std::string attributes;
    if (!c.shown)
        attributes += " hidden";
    const rivanelle::ControlLabels labels = play.labels(window, int(index));
    // What it shows at the start, in the page's language.
    const std::string_view text = play.view(window, int(index)).text;
    if (!labels.accessibleDescription.empty() && c.kind != L::Kind::Text)
        attributes += " aria-description=\"" + escaped(labels.accessibleDescription) + "\"";
    if (!labels.toolTip.empty())
        attributes += " title=\"" + escaped(labels.toolTip) + "\"";
    std::string key = std::string(labels.key);
    if (c.kind == L::Kind::Button && key.empty())
        key = mnemonic(text);
    if (!key.empty())
        attributes += " aria-keyshortcuts=\"" + key + "\"";

    const Load load = !eager ? Load::Lazy : c.shown ? Load::Inline : Load::Later;
    switch (c.kind) {
    case L::Kind::Shape:
        return "<div " + common + " shape\" role=\"img\" aria-label=\"" + escaped(labels.accessibleName) + "\""
            + attributes + "></div>";
    case L::Kind::Picture:
        if (c.hand) {
            return "<button type=\"button\" " + common + " picture\" aria-label=\""
                + escaped(labels.accessibleName) + "\"" + attributes + ">" + pictureTag(site, c.picture, "", load)
                + "</button>";
        }
        return "<div " + common + " picture\"" + attributes + ">"
            + pictureTag(site, c.picture, labels.accessibleName, load) + "</div>";
    case L::Kind::Text:
        site.characters += text;
        // Lines that change are announced; the rest are read as they stand.
        return "<span " + common + " text" + (c.bold ? " bold" : "") + "\"" + attributes
            + (form.name == L::board.name ? " role=\"status\"" : "")
            + (labels.accessibleDescription.empty() ? ""
                                                     : " aria-description=\"" + escaped(labels.accessibleDescription) + "\"")
            + ">" + escaped(text) + "</span>";
    case L::Kind::Button:
        site.characters += text;
        return "<button type=\"button\" " + common + " button" + (c.bold ? " bold" : "") + "\""
            + (labels.accessibleName.empty() ? "" : " aria-label=\"" + escaped(labels.accessibleName) + "\"")
            + attributes + ">" + markedCaption(text) + "</button>";
    case L::Kind::Animation:
        return "<div " + common + " animation\" role=\"img\" aria-label=\"" + escaped(labels.accessibleName) + "\""
            + attributes + ">@PIECES@</div>";
    }
    return {};
}

std::string formMarkup(Site &site, const L::Form &form, int index, bool eager)
{
    std::string out;
    const bool board = &form == &L::board;
    const auto window = rivanelle::Window(index);
    const std::string caption = escaped(play.caption(window));
    if (board) {
        out += "<main id=\"" + std::string(form.name) + "\" class=\"form\" data-form=\"" + std::to_string(index)
            + "\" aria-label=\"" + caption + "\">\n";
    } else {
        out += "<div id=\"" + std::string(form.name) + "\" class=\"form panel\" data-form=\"" + std::to_string(index)
            + "\" role=\"dialog\" aria-label=\"" + caption + "\" hidden>\n";
    }
    for (std::size_t i = 0; i < form.controls.size(); ++i)
        out += "  " + element(site, form, window, i, eager) + "\n";
    out += board ? "</main>\n" : "</div>\n";
    return out;
}

// The game's font, asked for by the class "fonts" once the first frame is
// out.
std::string fontStyle()
{
    std::string fallbackFonts;
    for (std::string_view family : L::fontFamilies)
        fallbackFonts += "\"" + std::string(family) + "\",";
    fallbackFonts += "sans-serif";
    std::ostringstream css;
    for (const Face &face : faces) {
        css << "@font-face{font-family:\"" << gameFont << "\";src:url(\"" << face.file
            << "\") format(\"woff2\");font-weight:" << face.weight << ";font-display:swap}\n";
    }
    css << "body{font-family:" << fallbackFonts << "}\n";
    css << ".fonts body{font-family:\"" << gameFont << "\"," << fallbackFonts << "}\n";
    return css.str();
}

std::string formStyle(const L::Form &form)
{
    std::ostringstream css;
    const std::string f = "#" + std::string(form.name);
    css << f << "{width:" << form.clientWidth << "px;height:" << form.clientHeight
        << "px;background:" << rgb(form.colour) << "}\n";
    if (&form == &L::board) {
        // Centred on the page, on whole pixels, never off its top-left.
        for (const char *round : {"calc(", "round(down,"}) {
            css << f << "{left:max(0px," << round << "(100% - " << form.clientWidth << "px)/2" << (*round == 'r' ? ",1px" : "")
                << "));top:max(0px," << round << "(100% - " << form.clientHeight << "px)/2" << (*round == 'r' ? ",1px" : "") << "))}\n";
        }
        // On a page too small for it, scaled down whole from the first frame,
        // as the script fits it later: tan(atan2(a, b)) is a / b as a number.
        // Browsers without these functions and units wait for the script.
        const std::string w = std::to_string(form.clientWidth) + "px", h = std::to_string(form.clientHeight) + "px";
        css << "@media (max-width:" << form.clientWidth - 1 << ".99px),(max-height:" << form.clientHeight - 1
            << ".99px){@supports (left:round(down,calc(1px*tan(atan2(1cqw,1px))),1px)){#stage{container-type:size}" << f
            << "{--fit:min(1,tan(atan2(100cqw," << w << ")),tan(atan2(100cqh," << h << ")));transform:scale(var(--fit));"
            << "left:max(0px,round(down,(100cqw - " << w << "*var(--fit))/2,1px));"
            << "top:max(0px,round(down,(100cqh - " << h << "*var(--fit))/2,1px))}}"
            // Where one length divides by another, the quotient itself:
            // WebKitGTK 2.50 takes the angle atan2() gives in degrees as
            // radians once its lengths are known only at layout, and drew
            // the board mirrored, at twice its size.
            << "@supports (left:calc(1px*(1cqw/1px))){" << f << "{--fit:min(1,100cqw/" << w << ",100cqh/" << h
            << ")}}}\n";
    }
    for (std::size_t i = 0; i < form.controls.size(); ++i) {
        const L::Control &c = form.controls[i];
        css << f << "-" << c.name << "{left:" << c.left << "px;top:" << c.top << "px;z-index:" << i + 1;
        if (c.width > 0)
            css << ";width:" << c.width << "px;height:" << c.height << "px";
        if (c.kind == L::Kind::Shape || c.kind == L::Kind::Text)
            css << (c.kind == L::Kind::Shape ? ";background:" : ";color:") << rgb(c.colour);
        if (c.pixelHeight > 0)
            css << ";font-size:" << c.pixelHeight << "px";
        css << "}\n";
    }
    return css.str();
}

// Upright on a phone: a page taller than wide, and narrower than the board.
std::string uprightQuery()
{
    return "(orientation:portrait) and (max-width:" + std::to_string(L::board.clientWidth - 1) + ".99px)";
}

// A window's upright places, over its own (inside the media query). The
// script scales a window marked --fills as large as the page allows.
std::string uprightStyle(const L::Upright &u)
{
    const L::Form &form = *u.form;
    const std::string f = "#" + std::string(form.name);
    std::ostringstream css;
    css << f << "{width:" << u.clientWidth << "px;--fills:1;";
    if (u.flowed) {
        // Its size, as the script reads it, with the room under the last line.
        css << "height:auto;box-sizing:border-box;display:flex;flex-wrap:wrap;align-content:flex-start;padding-bottom:"
            << u.clientHeight
            << "px}\n" << f << ">.c{position:relative;left:auto;top:auto}\n";
    } else {
        css << "height:" << u.clientHeight << "px}\n";
    }
    if (&form == &L::board) {
        // Fitted from the first frame, as on the desktop layout, but scaled
        // up too, which scale tan(atan2()) gives a hair off: 1.2 may come
        // out as 1.1999999, and the board a pixel higher than the script
        // then puts it.
        const std::string w = std::to_string(u.clientWidth) + "px", h = std::to_string(u.clientHeight) + "px";
        css << "@supports (left:round(down,calc(1px*tan(atan2(1cqw,1px))),1px)){" << f
            << "{--fit:min(tan(atan2(100cqw," << w << ")),tan(atan2(100cqh," << h << ")));"
            << "left:max(0px,round(down,(100cqw - " << w << "*var(--fit))/2 + 0.01px,1px));"
            << "top:max(0px,round(down,(100cqh - " << h << "*var(--fit))/2 + 0.01px,1px))}}"
            // The quotient itself where lengths divide, as above: WebKitGTK.
            << "@supports (left:calc(1px*(1cqw/1px))){" << f << "{--fit:min(100cqw/" << w << ",100cqh/" << h
            << ")}}\n";
    }
    for (std::size_t k = 0; k < u.places.size(); ++k) {
        const L::Place &p = u.places[k];
        const L::Control &c = L::control(form, p.name);
        css << f << "-" << p.name << "{";
        if (u.flowed)
            css << "margin:" << p.top << "px 0 0 " << p.left << "px;order:" << k;
        else
            css << "left:" << p.left << "px;top:" << p.top << "px";
        if (p.width > 0 && c.kind == L::Kind::Text) {
            css << ";width:" << p.width << "px;white-space:normal";
        } else if (p.width > 0 && c.kind == L::Kind::Animation) {
            const double scale = std::min(double(p.width) / c.width, double(p.height) / c.height);
            css << ";transform:scale(" << scale << ");transform-origin:0 0";
        } else if (p.width > 0) {
            css << ";width:" << p.width << "px;height:" << p.height << "px";
        }
        if (c.pixelHeight > 0 && c.pixelHeight < L::legiblePixels)
            css << ";font-size:" << L::legiblePixels << "px";
        if (p.quarterTurns)
            css << ";transform:rotate(" << 90 * p.quarterTurns << "deg)";
        css << "}\n";
    }
    return css.str();
}

std::string quoted(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string tablesJson()
{
    std::ostringstream json;
    json << "{\"forms\": [";
    for (const L::Form *form : L::forms) {
        json << (form == L::forms.front() ? "" : ", ") << "{\"name\": " << quoted(form->name)
             << ", \"caption\": " << quoted(form->caption) << ", \"width\": " << form->clientWidth
             << ", \"height\": " << form->clientHeight << ", \"colour\": " << quoted(rgb(form->colour))
             << ", \"controls\": [";
        for (std::size_t i = 0; i < form->controls.size(); ++i) {
            const L::Control &c = form->controls[i];
            json << (i ? ",\n  " : "\n  ") << "{\"name\": " << quoted(c.name) << ", \"kind\": " << int(c.kind)
                 << ", \"left\": " << c.left << ", \"top\": " << c.top << ", \"width\": " << c.width
                 << ", \"height\": " << c.height << ", \"text\": " << quoted(c.text)
                 << ", \"picture\": " << quoted(c.picture) << ", \"shown\": " << (c.shown ? "true" : "false")
                 << ", \"accessibleName\": " << quoted(c.accessibleName)
                 << ", \"accessibleDescription\": " << quoted(c.accessibleDescription)
                 << ", \"key\": " << quoted(c.key.text) << "}";
        }
        json << "]}";
    }
    json << "],\n\"solutionClicks\": [";
    for (std::size_t i = 0; i < L::solutionClicks.size(); ++i)
        json << (i ? ", " : "") << quoted(L::solutionClicks[i]);
    json << "],\n\"solutionDelays\": [";
    for (std::size_t i = 0; i < L::solutionDelays.size(); ++i)
        json << (i ? ", " : "") << L::solutionDelays[i];
    json << "],\n\"solutionLastFrame\": " << L::solutionLastFrame << ",\n\"fingerPixels\": " << L::fingerPixels
         << ",\n\"upright\": [";
    for (const L::Upright &u : L::upright) {
        json << (&u == &L::upright.front() ? "" : ", ") << "{\"name\": " << quoted(u.form->name)
             << ", \"width\": " << u.clientWidth << ", \"height\": " << (u.flowed ? 0 : u.clientHeight) << "}";
    }
    json << "]}\n";
    return json.str();
}

void replace(std::string &text, std::string_view marker, const std::string &with)
{
    const std::size_t at = text.find(marker);
    if (at == std::string::npos)
        throw std::runtime_error("template lacks " + std::string(marker));
    text.replace(at, marker.size(), with);
}

// The other languages' pages, for the page's chooser: links that keep the
// choice (?lang=), each language named in itself.
std::string languageLinks()
{
    std::string links = "<nav id=\"languages\" aria-label=\"" + escaped(tr(languagesLabel)) + "\">";
    for (int l = 0; l < T::languageCount(); ++l) {
        if (l == language)
            continue;
        const std::string code(T::code(l));
        links += "<a href=\"" + pageOf(l) + "?lang=" + code + "\" hreflang=\"" + code + "\" lang=\"" + code + "\">"
            + escaped(T::translate(l, languageName)) + "</a>";
    }
    return links + "</nav>";
}

// Each language's page, for the script that picks one: {"fr": "./", ...}.
std::string pagesJson()
{
    std::string json = "{";
    for (int l = 0; l < T::languageCount(); ++l)
        json += (l ? "," : "") + quoted(T::code(l)) + ":" + quoted(std::string_view(pageOf(l)));
    return json + "}";
}

std::string manifestFile(int l)
{
    return l == 0 ? "manifest.webmanifest" : "manifest." + std::string(T::code(l)) + ".webmanifest";
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 9) {
        std::cerr << "usage: generate TEMPLATE PICTURES PIECES STYLE.css MANIFEST OUT-DIR OUT-chars.txt OUT.json\n";
        return 2;
    }
    try {
        Site site;
        site.pictures = argv[2];
        const std::string page = readAll(argv[1]);
        const std::string manifest = readAll(argv[5]);
        const fs::path out = argv[6];
        fs::create_directories(out);

        // The animation: its first frame, each later frame's change over it.
        std::string pieces, piecesStyle;
        std::ifstream list(argv[3]);
        std::string line;
        int frame = 0;
        while (std::getline(list, line)) {
            std::istringstream fields(line);
            std::string file;
            int left = 0, top = 0, width = 0, height = 0;
            fields >> file >> left >> top >> width >> height;
            if (file.empty())
                continue;
            pieces += "<img loading=\"lazy\" src=\"" + file + "\" srcset=\"" + file + " 1x, "
                + file.substr(0, file.rfind('.')) + "@2x.png 2x\" alt=\"\" draggable=\"false\" data-frame=\""
                + std::to_string(frame) + "\"" + (frame > 0 ? " hidden" : "") + ">";
            // In the stylesheet, not in style attributes: the page's policy
            // allows no inline style but its one stylesheet.
            piecesStyle += ".animation img[data-frame=\"" + std::to_string(frame) + "\"]{left:" + std::to_string(left)
                + "px;top:" + std::to_string(top) + "px;width:" + std::to_string(width) + "px;height:"
                + std::to_string(height) + "px}\n";
            ++frame;
        }
        if (frame != int(L::solutionDelays.size()))
            throw std::runtime_error("the animation has " + std::to_string(frame) + " frames, the layout "
                                     + std::to_string(L::solutionDelays.size()) + " delays");

        std::string css = readAll(argv[4]) + fontStyle();
        for (const L::Form *form : L::forms)
            css += formStyle(*form);
        css += piecesStyle;
        css += ":root{--finger:" + std::to_string(L::fingerPixels) + "px}\n@media " + uprightQuery() + "{\n";
        css += "button.c::after{top:-" + std::to_string(L::uprightReach) + "px;bottom:-"
            + std::to_string(L::uprightReach) + "px}\n";
        for (const L::Upright &u : L::upright)
            css += uprightStyle(u);
        css += "}\n";

        // What the script takes from the C++ besides the module: the names
        // of the module's effects, in the order of their values, and the
        // faces of the game's font.
        std::string effects, weights;
        for (int e = 0; !effectName(rivanelle::Effect(e)).empty(); ++e)
            effects += (effects.empty() ? "" : " ") + std::string(effectName(rivanelle::Effect(e)));
        for (const Face &face : faces)
            weights += (weights.empty() ? "" : " ") + std::to_string(face.weight);

        for (language = 0; language < T::languageCount(); ++language) {
            play = rivanelle::Play(language);
            std::string board = formMarkup(site, L::board, 0, true);
            std::string rules = formMarkup(site, L::rules, 1, false);
            std::string solution = formMarkup(site, L::solution, 2, false);
            replace(solution, "@PIECES@", pieces);

            const std::string code(T::code(language));
            std::string html = page;
            replace(html, "@LANG@", code);
            replace(html, "@PAGES@", escaped(pagesJson()));
            replace(html, "@TITLE@", escaped(play.caption(rivanelle::Window::Board)));
            replace(html, "@DESCRIPTION@", escaped(tr(pageDescription)));
            replace(html, "@MANIFEST@", manifestFile(language));
            replace(html, "@FAVICON@", "data:image/png;base64," + base64(readAll(site.pictures / "icons/32.png")));
            replace(html, "@BODY@", "data-effects=\"" + effects + "\" data-font=\"" + std::string(gameFont)
                                        + "\" data-font-weights=\"" + weights + "\" data-language=\""
                                        + std::to_string(language) + "\"");
            replace(html, "@BOARD@", board);
            replace(html, "@RULES@", rules);
            replace(html, "@SOLUTION@", solution);
            replace(html, "@LANGUAGES@", languageLinks());
            replace(html, "@UNSUPPORTED@", escaped(tr(noWebAssembly)));
            replace(html, "@NOSCRIPT@", escaped(tr(noScript)));
            replace(html, "@STYLE@", "<style>\n" + css + "</style>");
            std::ofstream(out / (language == 0 ? "index.html" : code + ".html"), std::ios::binary) << html;

            std::string app = manifest;
            replace(app, "@LANG@", code);
            replace(app, "@DESCRIPTION@", quoted(tr(pageDescription)));
            replace(app, "@START@", quoted(std::string_view(pageOf(language))));
            std::ofstream(out / manifestFile(language), std::ios::binary) << app;

            // The texts the model writes at play.
            for (auto outcome : {rivanelle::Outcome::LoupMangeChevre, rivanelle::Outcome::ChevreMangeChou,
                                 rivanelle::Outcome::ToutMange})
                site.characters += rivanelle::message(outcome, language);
            site.characters += rivanelle::tripWord(1, language);
            site.characters += rivanelle::tripWord(2, language);
            site.characters += T::translate(language, languageName);
        }
        site.characters += "-0123456789";

        std::ofstream(argv[7], std::ios::binary) << site.characters << "\n";
        std::ofstream(argv[8], std::ios::binary) << tablesJson();
        // The pictures to copy, one a line, on standard output.
        for (const std::string &file : site.files)
            std::cout << file << "\n";
    } catch (const std::exception &error) {
        std::cerr << "generate: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
