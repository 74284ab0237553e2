// Compiles po files into the C++ table of src/game/Catalogue.h, so that the
// translations live inside the program and the web module alike; and the
// Windows installer's texts into NSIS language strings.
//
//   make-catalogue OUT.cpp fr.po [LANG.po...]
//   make-catalogue --nsis TEXTS OUT.nsh fr.po [LANG.po...]
//
// The first file is French, the language the sources are written in, for its
// plural rule. A language's code is its file's name. Fuzzy and untranslated
// entries are left out: those texts show in French. Strings keep their po
// escapes, which are C++'s.
//
// With --nsis: French, the default for every Windows language without a
// translation, then each other language, its pages named by its header's
// X-NSIS-Language (one of NSIS's language files); then each text of TEXTS
// ("name text" a line, the text written as a po string, # comments) as a
// LangString in every language, French where a po has no translation, since
// NSIS shows a missing one as nothing. For what needs the texts while the
// script compiles, TEXT_CODE_NAME holds each, and
//   !insertmacro ForEachLanguage MACRO
// inserts MACRO once a language, given its NSIS id and its code.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Entry
{
    std::string context, source, plural;
    std::vector<std::string> forms;
    bool fuzzy = false;
    bool hasContext = false;
};

struct Language
{
    std::string code;
    int pluralCount = 0;
    std::string pluralRule;
    std::string header;
    std::vector<Entry> entries;
};

// The contents of a quoted po string, checked to hold only escapes that mean
// the same in C++.
std::string quotedContent(const std::string &text, const std::string &where)
{
    const std::size_t open = text.find('"');
    const std::size_t close = text.rfind('"');
    if (open == std::string::npos || close <= open)
        throw std::runtime_error(where + ": a string was expected");
    std::string content = text.substr(open + 1, close - open - 1);
    for (std::size_t i = 0; i < content.size(); ++i) {
        if (content[i] == '"')
            throw std::runtime_error(where + ": unescaped quote");
        if (content[i] == '\\') {
            if (i + 1 >= content.size() || std::string("nt\\\"").find(content[i + 1]) == std::string::npos)
                throw std::runtime_error(where + ": an escape C++ does not share");
            ++i;
        }
    }
    return content;
}

std::string trimmed(const std::string &text)
{
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The header's field `name`, from its lines ("Name: value\n" each).
std::optional<std::string> headerField(const std::string &header, const std::string &name)
{
    std::size_t at = 0;
    while (at < header.size()) {
        std::size_t end = header.find("\\n", at);
        if (end == std::string::npos)
            end = header.size();
        const std::string line = header.substr(at, end - at);
        if (line.rfind(name + ":", 0) == 0)
            return trimmed(line.substr(name.size() + 1));
        at = end + 2;
    }
    return std::nullopt;
}

// The rule's expression of n, as C++ reads it: only what po rules are made
// of, so that a po file can bring no other code into the build.
std::string pluralExpression(const std::string &rule, int &count, const std::string &where)
{
    const std::size_t nplurals = rule.find("nplurals=");
    const std::size_t plural = rule.find("plural=", nplurals == std::string::npos ? 0 : nplurals + 9);
    if (nplurals == std::string::npos || plural == std::string::npos)
        throw std::runtime_error(where + ": Plural-Forms lacks nplurals or plural");
    count = std::stoi(rule.substr(nplurals + 9));
    std::string expression = trimmed(rule.substr(plural + 7));
    while (!expression.empty() && (expression.back() == ';' || expression.back() == ' '))
        expression.pop_back();
    if (count < 1 || count > 6 || expression.empty()
        || expression.find_first_not_of("n0123456789 ()?:<>=!&|%") != std::string::npos)
        throw std::runtime_error(where + ": a plural rule this tool does not take: " + rule);
    return expression;
}

Language readPo(const std::filesystem::path &path, bool needsRule = true)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    Language language;
    language.code = path.stem().string();

    std::vector<Entry> entries;
    Entry entry;
    std::string *last = nullptr; // what a continued string adds to
    bool started = false;
    const auto finish = [&] {
        if (started)
            entries.push_back(entry);
        entry = Entry();
        last = nullptr;
        started = false;
    };
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string where = path.string() + ":" + std::to_string(number);
        line = trimmed(line);
        if (line.empty()) {
            finish();
            continue;
        }
        if (line.rfind("#~", 0) == 0) // obsolete
            continue;
        if (line[0] == '#') {
            if (started && !entry.forms.empty())
                finish();
            if (line.rfind("#,", 0) == 0 && line.find("fuzzy") != std::string::npos)
                entry.fuzzy = true;
            continue;
        }
        if (line[0] == '"') {
            if (!last)
                throw std::runtime_error(where + ": a string continues nothing");
            *last += quotedContent(line, where);
            continue;
        }
        const std::string keyword = line.substr(0, line.find_first_of(" \t"));
        if ((keyword == "msgctxt" || keyword == "msgid") && started && !entry.forms.empty()) {
            const bool fuzzy = entry.fuzzy;
            finish();
            entry.fuzzy = fuzzy;
        }
        started = true;
        const std::string value = quotedContent(line.substr(keyword.size()), where);
        if (keyword == "msgctxt") {
            entry.context = value;
            entry.hasContext = true;
            last = &entry.context;
        } else if (keyword == "msgid") {
            entry.source = value;
            last = &entry.source;
        } else if (keyword == "msgid_plural") {
            entry.plural = value;
            last = &entry.plural;
        } else if (keyword == "msgstr" || keyword.rfind("msgstr[", 0) == 0) {
            const std::size_t index = keyword == "msgstr" ? 0 : std::stoul(keyword.substr(7));
            if (index != entry.forms.size())
                throw std::runtime_error(where + ": plural forms out of order");
            entry.forms.push_back(value);
            last = &entry.forms.back();
        } else {
            throw std::runtime_error(where + ": unknown keyword " + keyword);
        }
    }
    finish();

    bool header = false;
    for (Entry &e : entries) {
        if (e.source.empty() && !e.hasContext) {
            header = true;
            language.header = e.forms.empty() ? std::string() : e.forms[0];
            const std::optional<std::string> rule = headerField(language.header, "Plural-Forms");
            if (rule)
                language.pluralRule = pluralExpression(*rule, language.pluralCount, path.string());
            else if (needsRule)
                throw std::runtime_error(path.string() + ": the header has no Plural-Forms");
            continue;
        }
        bool translated = !e.fuzzy && !e.forms.empty();
        for (const std::string &form : e.forms)
            translated = translated && !form.empty();
        if (!e.plural.empty() && language.pluralCount && int(e.forms.size()) != language.pluralCount)
            throw std::runtime_error(path.string() + ": \"" + e.source + "\" has not as many forms as the rule");
        if (translated)
            language.entries.push_back(std::move(e));
    }
    if (!header)
        throw std::runtime_error(path.string() + ": no header");
    return language;
}

std::string literal(const std::string &content)
{
    return "\"" + content + "\"";
}

// A po string's content as an NSIS string's: its escapes as NSIS writes
// them, a $ left alone for NSIS.
std::string nsisString(const std::string &content)
{
    std::string out;
    for (std::size_t i = 0; i < content.size(); ++i) {
        if (content[i] != '\\') {
            out += content[i];
            continue;
        }
        const char escaped = content[++i];
        out += escaped == 'n' ? "$\\n" : escaped == 't' ? "$\\t" : escaped == '"' ? "$\\\"" : "\\";
    }
    return out;
}

void writeIfChanged(const char *path, const std::string &text)
{
    // Written only when it changed, so that nothing is rebuilt for nothing.
    std::ifstream old(path, std::ios::binary);
    std::ostringstream before;
    before << old.rdbuf();
    if (before.str() != text)
        std::ofstream(path, std::ios::binary) << text;
}

void writeNsis(const std::filesystem::path &textsFile, const char *out, const std::vector<Language> &languages)
{
    std::ifstream in(textsFile);
    if (!in)
        throw std::runtime_error("cannot read " + textsFile.string());
    std::vector<std::pair<std::string, std::string>> texts; // name, po string
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        line = trimmed(line);
        if (line.empty() || line[0] == '#')
            continue;
        const std::size_t space = line.find_first_of(" \t");
        const std::string name = line.substr(0, space);
        if (space == std::string::npos || name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos)
            throw std::runtime_error(textsFile.string() + ":" + std::to_string(number) + ": not \"name text\": " + line);
        texts.emplace_back(name, trimmed(line.substr(space)));
    }

    std::string pages, strings, defines, each = "!macro ForEachLanguage MACRO\n";
    for (const Language &language : languages) {
        const std::optional<std::string> nsis = headerField(language.header, "X-NSIS-Language");
        if (!nsis || nsis->empty() || nsis->find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") != std::string::npos)
            throw std::runtime_error(language.code + ".po: its header names no NSIS language: add a line \"X-NSIS-Language: NAME\\n\", NAME one of NSIS's language files (English, German...)");
        std::string id = *nsis;
        for (char &c : id)
            c = char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        pages += "!insertmacro MUI_LANGUAGE \"" + *nsis + "\"\n";
        each += "  !insertmacro ${MACRO} ${LANG_" + id + "} " + language.code + "\n";
        std::string untranslated;
        for (const auto &[name, source] : texts) {
            std::string text = source;
            if (&language != &languages.front()) {
                const auto found = std::find_if(language.entries.begin(), language.entries.end(), [&](const Entry &e) {
                    return !e.hasContext && e.plural.empty() && e.source == source;
                });
                if (found != language.entries.end())
                    text = found->forms[0];
                else
                    untranslated += " " + name;
            }
            strings += "LangString " + name + " ${LANG_" + id + "} \"" + nsisString(text) + "\"\n";
            defines += "!define TEXT_" + language.code + "_" + name + " \"" + nsisString(text) + "\"\n";
        }
        if (!untranslated.empty())
            std::cerr << language.code << ".po: the installer in French for" << untranslated << "\n";
    }
    writeIfChanged(out, "; The installer's languages and texts, made by make-catalogue from " + textsFile.filename().string()
                            + " and the po files.\n\n" + pages + "\n" + strings + "\n" + defines + "\n" + each
                            + "!macroend\n");
}

} // namespace

int main(int argc, char **argv)
{
    const bool nsis = argc > 1 && std::string(argv[1]) == "--nsis";
    if (argc < (nsis ? 5 : 3)) {
        std::cerr << "usage: make-catalogue OUT.cpp fr.po [LANG.po...]\n"
                     "       make-catalogue --nsis TEXTS OUT.nsh fr.po [LANG.po...]\n";
        return 2;
    }
    try {
        if (nsis) {
            std::vector<Language> languages;
            for (int i = 4; i < argc; ++i)
                languages.push_back(readPo(argv[i], false));
            writeNsis(argv[2], argv[3], languages);
            return 0;
        }
        std::vector<Language> languages;
        for (int i = 2; i < argc; ++i)
            languages.push_back(readPo(argv[i]));
        if (languages.front().code != "fr")
            throw std::runtime_error("the first language must be French, the sources' own");

        std::ostringstream out;
        out << "// Made by make-catalogue from the po files: edit those instead.\n"
               "#include \"game/Catalogue.h\"\n\n"
               "#pragma GCC diagnostic ignored \"-Wparentheses\"\n\n"
               "namespace rivanelle::text::catalogue {\n\nnamespace {\n\n";
        for (std::size_t l = 0; l < languages.size(); ++l) {
            const Language &language = languages[l];
            out << "// " << language.code << "\n"
                << "unsigned long plural" << l << "(unsigned long n)\n{\n    (void)n;\n    return (unsigned long)("
                << language.pluralRule << ");\n}\n";
            for (std::size_t e = 0; e < language.entries.size(); ++e) {
                out << "constexpr std::string_view forms" << l << "_" << e << "[] = {";
                for (std::size_t f = 0; f < language.entries[e].forms.size(); ++f)
                    out << (f ? ", " : "") << literal(language.entries[e].forms[f]);
                out << "};\n";
            }
            if (!language.entries.empty()) {
                out << "constexpr Entry entries" << l << "[] = {\n";
                for (std::size_t e = 0; e < language.entries.size(); ++e) {
                    const Entry &entry = language.entries[e];
                    out << "    {" << literal(entry.context) << ", " << literal(entry.source) << ", forms" << l << "_"
                        << e << ", " << entry.forms.size() << "},\n";
                }
                out << "};\n";
            }
            out << "\n";
        }
        out << "} // namespace\n\nconst Language languages[] = {\n";
        for (std::size_t l = 0; l < languages.size(); ++l) {
            const Language &language = languages[l];
            out << "    {" << literal(language.code) << ", " << language.pluralCount << ", plural" << l << ", "
                << (language.entries.empty() ? "nullptr" : "entries" + std::to_string(l)) << ", "
                << language.entries.size() << "},\n";
        }
        out << "};\nconst int languageCount = " << languages.size() << ";\n\n} // namespace rivanelle::text::catalogue\n";

        writeIfChanged(argv[1], out.str());
    } catch (const std::exception &error) {
        std::cerr << "make-catalogue: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
