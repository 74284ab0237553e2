#pragma once

// The translations as the build compiles them from po/*.po (the generated
// Catalogue.cpp): for Text.cpp alone.

#include <cstdint>
#include <string_view>

namespace rivanelle::text::catalogue {

struct Entry
{
    std::string_view context;
    std::string_view source;
    const std::string_view *forms; // one, or one a plural form
    int formCount;
};

struct Language
{
    std::string_view code;
    int pluralCount;
    // Which form a count takes: the po file's own rule.
    unsigned long (*plural)(unsigned long n);
    const Entry *entries;
    int entryCount;
};

extern const Language languages[];
extern const int languageCount;

} // namespace rivanelle::text::catalogue
