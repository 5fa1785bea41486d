// Parsing of the header and format values of a "Schema.ini" section.
#include "statement/StatementLayout.h"

namespace brevantor::statement {

namespace {

char16_t lowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

// Only text is folded, so lowerWord must already be in lower case: a capital in it would never
// match.
bool equalsIgnoringCase(std::u16string_view text, std::u16string_view lowerWord) {
    if (text.size() != lowerWord.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (lowerAscii(text[i]) != lowerWord[i]) return false;
    return true;
}

}  // namespace

// Blanks are not trimmed, so "True " gives nullopt, which callers must keep apart from a declared
// false.
std::optional<bool> parseHeaderValue(std::u16string_view value) {
    if (equalsIgnoringCase(value, u"true")) return true;
    if (equalsIgnoringCase(value, u"false")) return false;
    return std::nullopt;
}

// Writes to layout only once the value is recognised; on false both fields keep what they held.
bool parseFormatValue(std::u16string_view value, StatementLayout& layout) {
    if (equalsIgnoringCase(value, u"csvdelimited")) {
        layout.fields = FieldLayout::CsvDelimited;
        layout.separator = u',';
        return true;
    }
    if (equalsIgnoringCase(value, u"tabdelimited")) {
        layout.fields = FieldLayout::TabDelimited;
        layout.separator = u'\t';
        return true;
    }
    if (equalsIgnoringCase(value, u"fixedlength")) {
        layout.fields = FieldLayout::FixedLength;
        layout.separator = 0;
        return true;
    }
    constexpr std::u16string_view kOpen = u"delimited(";
    // The length test leaves room for exactly one unit before the bracket and keeps the indexing
    // below in range: "Delimited(;)" has 10 + 2 units, and "Delimited())" yields ')' as separator.
    if (value.size() == kOpen.size() + 2 && equalsIgnoringCase(value.substr(0, kOpen.size()), kOpen) &&
        value.back() == u')') {
        const char16_t c = value[kOpen.size()];
        // A lone surrogate half is no character; a full pair already fails the length test.
        if (c == u'\r' || c == u'\n' || (c >= 0xD800 && c <= 0xDFFF)) return false;
        layout.fields = FieldLayout::Delimited;
        layout.separator = c;
        return true;
    }
    return false;
}

}  // namespace brevantor::statement
