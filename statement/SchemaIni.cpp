// "Schema.ini" as text. The file is split into lines at CR LF, LF or CR; a
// section runs from its "[name]" line to the next section line. Values are
// UTF-8 as the component writes them; a section written elsewhere in the
// local code page (GB18030) is still understood, through the same decoding
// the statement files get.
#include "statement/SchemaIni.h"

#include "textforms/Utf.h"
#include "statement/StatementText.h"

#include <charconv>

namespace brevantor::statement {

namespace {

struct Line {
    std::size_t begin;      // first byte of the line
    std::size_t end;        // end of its text
    std::size_t next;       // first byte after its line break
};

std::vector<Line> splitLines(std::string_view text, std::size_t from) {
    std::vector<Line> lines;
    std::size_t i = from;
    while (i < text.size()) {
        std::size_t end = text.find_first_of("\r\n", i);
        if (end == std::string_view::npos) {
            lines.push_back({i, text.size(), text.size()});
            break;
        }
        std::size_t next = end + 1;
        if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
        lines.push_back({i, end, next});
        i = next;
    }
    return lines;
}

// An INI line's blanks: spaces and tabs.
std::string_view trimIniBlanks(std::string_view s) {
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The name of a section line, or std::nullopt for any other line.
std::optional<std::string_view> sectionNameOf(std::string_view line) {
    line = trimIniBlanks(line);
    if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
    return line.substr(1, line.size() - 2);
}

std::size_t bomLength(std::string_view ini) { return ini.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0; }

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(std::string_view a, std::string_view lowerWord) {
    if (a.size() != lowerWord.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerWord[i]) return false;
    return true;
}

// A value in the file's encoding: the mark, if any, was the file's, at its
// start; one at the start of a value is part of the value.
std::u16string decodeValue(std::string_view bytes) { return decodeUnmarkedText(bytes); }

// Strips a trailing word (the last blank-separated token) when it equals one
// of the given lower-case words; returns whether it did.
bool stripTrailingWord(std::string_view& text, std::initializer_list<std::string_view> words) {
    const std::size_t blank = text.find_last_of(" \t");
    if (blank == std::string_view::npos) return false;
    const std::string_view word = text.substr(blank + 1);
    for (std::string_view w : words) {
        if (equalsIgnoringCase(word, w)) {
            text = trimIniBlanks(text.substr(0, blank));
            return true;
        }
    }
    return false;
}

// "name char" or "name char width 12": the name and the width. The type word
// is informational here (every column is read as text).
DeclaredColumn parseColumnValue(std::string_view value) {
    DeclaredColumn column;
    // " width N" at the end.
    const std::size_t blank = value.find_last_of(" \t");
    if (blank != std::string_view::npos) {
        const std::string_view number = value.substr(blank + 1);
        std::string_view before = trimIniBlanks(value.substr(0, blank));
        int width = 0;
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), width);
        if (error == std::errc() && end == number.data() + number.size() && width > 0 &&
            stripTrailingWord(before, {"width"})) {
            column.width = width;
            value = before;
        }
    }
    stripTrailingWord(value, {"char", "text", "memo", "longchar", "integer", "short", "long", "float", "double",
                              "single", "currency", "date", "datetime", "bit", "byte"});
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    column.name = decodeValue(value);
    return column;
}

// The spellings of the "Format=" values: the three fixed ones, and
// "Delimited(c)" for a separator of the user's.
struct FormatSpelling {
    FieldLayout fields;
    std::string_view word;
    char16_t separator;
};
constexpr FormatSpelling kFormatSpellings[] = {
    {FieldLayout::CsvDelimited, "CSVDelimited", u','},
    {FieldLayout::TabDelimited, "TabDelimited", u'\t'},
    {FieldLayout::FixedLength, "FixedLength", 0},
};
constexpr std::string_view kDelimitedOpen = "Delimited(";

bool equalsIgnoringCase(std::u16string_view text, std::string_view lowerWord) {
    if (text.size() != lowerWord.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i] >= u'A' && text[i] <= u'Z' ? static_cast<char16_t>(text[i] - u'A' + u'a') : text[i];
        if (c != static_cast<unsigned char>(lowerAscii(lowerWord[i]))) return false;
    }
    return true;
}

// The value of a "ColNameHeader=" line: True or False, letter case ignored.
std::optional<bool> parseHeaderValue(std::u16string_view value) {
    if (equalsIgnoringCase(value, "true")) return true;
    if (equalsIgnoringCase(value, "false")) return false;
    return std::nullopt;
}

// The value of a "Format=" line into layout.fields and layout.separator;
// false when it is none of the four (Delimited takes exactly one character
// of the Basic Multilingual Plane, which may be a blank but not a line break).
bool parseFormatValue(std::u16string_view value, StatementLayout& layout) {
    for (const FormatSpelling& spelling : kFormatSpellings) {
        if (equalsIgnoringCase(value, spelling.word)) {
            layout.fields = spelling.fields;
            layout.separator = spelling.separator;
            return true;
        }
    }
    if (value.size() == kDelimitedOpen.size() + 2 && equalsIgnoringCase(value.substr(0, kDelimitedOpen.size()), kDelimitedOpen) &&
        value.back() == u')') {
        const char16_t c = value[kDelimitedOpen.size()];
        if (c == u'\r' || c == u'\n' || (c >= 0xD800 && c <= 0xDFFF)) return false;
        layout.fields = FieldLayout::Delimited;
        layout.separator = c;
        return true;
    }
    return false;
}

std::string headerLineOf(const StatementLayout& layout) {
    return layout.header ? "ColNameHeader=True" : "ColNameHeader=False";
}

std::string formatLineOf(const StatementLayout& layout) {
    for (const FormatSpelling& spelling : kFormatSpellings)
        if (spelling.fields == layout.fields) return "Format=" + std::string(spelling.word);
    return "Format=" + std::string(kDelimitedOpen) + textforms::toUtf8(std::u16string(1, layout.separator)) + ")";
}

// The reading options' lines, in order: "SkipLines=" + n when n > 0, then
// "CharacterSet=" + code page when the character set is chosen. None for
// the defaults, so that such a section is byte for byte what it always was.
std::vector<std::string> readingOptionLines(const ReadingOptions& options) {
    std::vector<std::string> lines;
    if (options.skipLines > 0) lines.push_back("SkipLines=" + std::to_string(options.skipLines));
    if (options.characterSet != CharacterSet::Automatic)
        lines.push_back("CharacterSet=" + std::to_string(codePageOf(options.characterSet)));
    return lines;
}

}  // namespace

bool isSectionName(std::string_view fileName) {
    return !fileName.empty() && fileName.find_first_of("\r\n]") == std::string_view::npos;
}

bool isWritableLayout(const StatementLayout& layout) {
    if (layout.fields != FieldLayout::Delimited) return true;
    const char16_t c = layout.separator;
    return c != 0 && c != u'\r' && c != u'\n' && !(c >= 0xD800 && c <= 0xDFFF);
}

std::string renderSchemaSection(std::string_view fileName, const StatementLayout& layout,
                                const std::vector<std::u16string>& columnNames) {
    std::string section;
    section.append("[").append(fileName).append("]\r\n");
    section.append(headerLineOf(layout)).append("\r\n");
    section.append(formatLineOf(layout)).append("\r\n");
    for (const std::string& line : readingOptionLines(layout.reading)) section.append(line).append("\r\n");
    for (std::size_t i = 0; i < columnNames.size(); ++i) {
        section.append("col").append(std::to_string(i + 1)).append("=");
        section.append(textforms::toUtf8(columnNames[i])).append(" char\r\n");
    }
    return section;
}

std::optional<std::vector<std::string>> findSchemaSection(std::string_view ini, std::string_view fileName) {
    std::optional<std::vector<std::string>> found;
    bool inside = false;
    for (const Line& line : splitLines(ini, bomLength(ini))) {
        const std::string_view text = ini.substr(line.begin, line.end - line.begin);
        if (const auto name = sectionNameOf(text)) {
            if (found) break;  // the first section of that name counts
            inside = *name == fileName;
            if (inside) found.emplace();
            continue;
        }
        if (inside) found->emplace_back(text);
    }
    return found;
}

std::string replaceSchemaSection(std::string_view ini, std::string_view fileName, std::string_view section) {
    std::string result(ini.substr(0, bomLength(ini)));
    bool placed = false;
    bool skipping = false;
    for (const Line& line : splitLines(ini, bomLength(ini))) {
        const std::string_view text = ini.substr(line.begin, line.end - line.begin);
        if (const auto name = sectionNameOf(text)) {
            skipping = *name == fileName;
            if (skipping && !placed) {
                result.append(section);
                placed = true;
            }
        }
        if (!skipping) {
            result.append(ini.substr(line.begin, line.next - line.begin));
        }
    }
    if (!placed) {
        // A last line without a break must not run into the new section.
        if (!result.empty() && result.back() != '\n' && result.back() != '\r' && result.size() > bomLength(ini))
            result.append("\r\n");
        result.append(section);
    }
    return result;
}

std::optional<StatementLayout> parseSchemaSection(const std::vector<std::string>& lines) {
    StatementLayout layout;
    std::vector<std::pair<int, DeclaredColumn>> columns;
    for (const std::string& raw : lines) {
        const std::string_view line = trimIniBlanks(raw);
        if (line.empty() || line.front() == ';') continue;  // blank or comment
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view key = trimIniBlanks(line.substr(0, equals));
        const std::string_view value = trimIniBlanks(line.substr(equals + 1));
        if (equalsIgnoringCase(key, "colnameheader")) {
            const auto header = parseHeaderValue(decodeValue(value));
            if (!header) return std::nullopt;
            layout.header = *header;
        } else if (equalsIgnoringCase(key, "format")) {
            if (!parseFormatValue(decodeValue(value), layout)) return std::nullopt;
        } else if (equalsIgnoringCase(key, "skiplines")) {
            const auto skip = parseSkipLines(value);
            if (!skip) return std::nullopt;
            layout.reading.skipLines = *skip;
        } else if (equalsIgnoringCase(key, "characterset")) {
            int codePage = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), codePage);
            const bool number = error == std::errc() && end == value.data() + value.size();
            const auto chosen = number ? characterSetOfCodePage(codePage) : std::nullopt;
            layout.reading.characterSet = chosen ? *chosen : CharacterSet::Automatic;
        } else if (key.size() > 3 && equalsIgnoringCase(key.substr(0, 3), "col")) {
            int index = 0;
            const std::string_view digits = key.substr(3);
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
            if (error != std::errc() || end != digits.data() + digits.size() || index < 1) continue;
            columns.emplace_back(index, parseColumnValue(value));
        }
    }
    // Columns by number; a number left out becomes a column of the default
    // name, so that the positions after it stay where they were declared.
    int count = 0;
    for (const auto& [index, column] : columns) count = std::max(count, index);
    constexpr int kMostColumns = 65536;  // far beyond any statement; guards a stray huge number
    if (count > kMostColumns) return std::nullopt;
    layout.columns.resize(static_cast<std::size_t>(count));
    std::vector<bool> declared(static_cast<std::size_t>(count), false);
    for (auto& [index, column] : columns) {
        auto slot = static_cast<std::size_t>(index - 1);
        if (declared[slot]) continue;  // the first line of a number counts
        declared[slot] = true;
        layout.columns[slot] = std::move(column);
    }
    for (std::size_t i = 0; i < layout.columns.size(); ++i) {
        if (!declared[i] || layout.columns[i].name.empty()) {
            std::u16string name = u"F";
            for (char c : std::to_string(i + 1)) name += static_cast<char16_t>(c);
            layout.columns[i].name = name;
        }
    }
    return layout;
}

}  // namespace brevantor::statement
