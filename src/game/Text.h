#pragma once

// The game's texts in the player's language. Every text is written in French
// in the sources, marked for the translators' tools; the translations come
// from po/*.po, compiled into the program at build time (no file is read at
// run time), for the desktop and the web page alike.
//
// Plain standard C++. Languages are numbered: 0 is French, the source and the
// fallback, then po/LINGUAS in its order.

#include <cstdint>
#include <span>
#include <string_view>

// Marks a French text for translation where it is written; it stays as it is.
#define N_(source) source
// A text whose translation depends on where it stands, as a key's letter does
// on the name it goes with.
#define NC_(context, source) ::rivanelle::text::Contextual{context, source}
// A text with a plural: its singular and its plural, as two arguments.
#define NN_(singular, plural) singular, plural

namespace rivanelle::text {

struct Contextual
{
    std::string_view context;
    std::string_view text;
};

int languageCount();
// "fr", "en": the language's code as its file is named.
std::string_view code(int language);

// The language for a list of preferences, most wanted first, each a language
// tag ("en-GB") or a POSIX locale ("en_GB.UTF-8", "C"): the first whose
// language we have, French when none is.
int choose(std::span<const std::string_view> preferences);

// `source` in `language`, or as it stands where it has no translation.
std::string_view translate(int language, std::string_view source, std::string_view context = {});
inline std::string_view translate(int language, Contextual source)
{
    return translate(language, source.text, source.context);
}
// The form for `n` of a text with a plural, by the language's own rule.
std::string_view translatePlural(int language, std::string_view singular, std::string_view plural, std::int64_t n);

} // namespace rivanelle::text
