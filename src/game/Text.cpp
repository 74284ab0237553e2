/*
 * Looks texts up in the compiled catalogue by language number, French source text and context, and
 * picks the language that best suits the player's preferences. Lookups fall back to the French
 * they were given when the language number or the entry is unknown, so a caller always has
 * something to show. The views returned point into the catalogue or at the caller's own text;
 * nothing is copied.
 */
#include "game/Text.h"

#include "game/Catalogue.h"

namespace rivanelle::text {

namespace C = catalogue;

namespace {

const C::Language *languageOf(int language)
{
    return language >= 0 && language < C::languageCount ? &C::languages[language] : nullptr;
}

// Source and context must both match exactly, so a text marked with a context isn't found without
// it.
const C::Entry *find(const C::Language &language, std::string_view source, std::string_view context)
{
    for (int i = 0; i < language.entryCount; ++i) {
        const C::Entry &entry = language.entries[i];
        if (entry.source == source && entry.context == context)
            return &entry;
    }
    return nullptr;
}

// ASCII only, whatever the system's locale, which is enough for language codes.
char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// The language part of a tag or a locale: "en" of "en-GB", "en_GB.UTF-8" or
// "en@euro".
std::string_view languagePart(std::string_view preference)
{
    const std::size_t end = preference.find_first_of("-_.@");
    // Without a separator, end is npos and the whole preference is kept.
    return preference.substr(0, end);
}

bool sameLetters(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

} // namespace

int languageCount()
{
    return C::languageCount;
}

std::string_view code(int language)
{
    const C::Language *l = languageOf(language);
    return l ? l->code : std::string_view();
}

int choose(std::span<const std::string_view> preferences)
{
    for (std::string_view preference : preferences) {
        const std::string_view wanted = languagePart(preference);
        // A preference such as ".UTF-8" has no language part and is passed over.
        if (wanted.empty())
            continue;
        // The player's order decides, not the catalogue's: the inner loop tries every language
        // before the next preference is looked at.
        for (int i = 0; i < C::languageCount; ++i) {
            if (sameLetters(wanted, C::languages[i].code))
                return i;
        }
    }
    return 0;
}

std::string_view translate(int language, std::string_view source, std::string_view context)
{
    // The empty text would find the po file's header.
    const C::Language *l = languageOf(language);
    if (!l || source.empty())
        return source;
    const C::Entry *entry = find(*l, source, context);
    return entry && entry->formCount > 0 ? entry->forms[0] : source;
}

std::string_view translatePlural(int language, std::string_view singular, std::string_view plural, std::int64_t n)
{
    // A count below zero (a counter wrapped round) reads as none.
    const std::uint64_t magnitude = n < 0 ? 0u : std::uint64_t(n);
    const C::Language *l = languageOf(language);
    const C::Entry *entry = l ? find(*l, singular, {}) : nullptr;
    if (entry && entry->formCount > 1) {
        const unsigned long form = l->plural((unsigned long)magnitude);
        // A form number beyond the entry's forms falls through to the French below rather than
        // reading past the array.
        if (form < (unsigned long)entry->formCount)
            return entry->forms[form];
    }
    // Without a translation, French's rule: the source is French.
    const C::Language &french = C::languages[0];
    return french.plural((unsigned long)magnitude) == 0 ? singular : plural;
}

} // namespace rivanelle::text
