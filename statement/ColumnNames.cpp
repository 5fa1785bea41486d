// The names of a statement file's columns; see ColumnNames.h.
#include "statement/detail/ColumnNames.h"

#include <string_view>

namespace brevantor::statement {

namespace {

// The position counts from 1, so the first column is "F1"; the digits are ASCII, which makes
// widening them one by one exact.
std::u16string defaultName(std::size_t position1) {
    std::u16string name = u"F";
    for (char c : std::to_string(position1)) name += static_cast<char16_t>(c);
    return name;
}

}  // namespace

std::vector<std::u16string> defaultNames(std::size_t count) {
    std::vector<std::u16string> names;
    names.reserve(count);
    for (std::size_t i = 1; i <= count; ++i) names.push_back(defaultName(i));
    return names;
}

std::vector<std::u16string> headerNames(const std::vector<std::u16string>& texts) {
    std::vector<std::u16string> names;
    names.reserve(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::u16string_view text = texts[i];
        const std::size_t first = text.find_first_not_of(u" \t");
        text = first == std::u16string_view::npos ? std::u16string_view() : text.substr(first);
        // In an empty view the search gives npos, and npos + 1 wraps to 0, so a blank text stays
        // empty here; " Date " ends as "Date".
        text = text.substr(0, text.find_last_not_of(u" \t") + 1);
        // A line break left inside after trimming rejects the whole text rather than being cut
        // out.
        const bool usable = !text.empty() && text.find_first_of(u"\r\n") == std::u16string_view::npos;
        // Each text yields one name, keeping names and columns aligned: a blank third text (i = 2)
        // becomes "F3".
        names.push_back(usable ? std::u16string(text) : defaultName(i + 1));
    }
    return names;
}

// Names are taken as declared, without the trimming or default names of headerNames, so an empty
// one stays empty.
std::vector<std::u16string> declaredNames(const StatementLayout& layout) {
    std::vector<std::u16string> names;
    for (const DeclaredColumn& column : layout.columns) names.push_back(column.name);
    return names;
}

}  // namespace brevantor::statement
