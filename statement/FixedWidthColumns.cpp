// Fixed-length files: inferring the fields from the gaps that all lines
// share, and cutting each line into its trimmed values.
#include "statement/detail/FixedWidthColumns.h"

#include <algorithm>

namespace brevantor::statement {

namespace {

// Calls visit(begin, end) for every line of text without its line break.
template <class Visit>
void forEachLine(const char16_t* text, std::size_t size, Visit visit) {
    const char16_t* p = text;
    const char16_t* const end = text + size;
    while (p < end) {
        const char16_t* q = p;
        while (q < end && *q != u'\n' && *q != u'\r') ++q;
        visit(p, q);
        if (q == end) break;
        p = (*q == u'\r' && q + 1 < end && q[1] == u'\n') ? q + 2 : q + 1;
    }
}

// An empty line counts as blank, since the loop then finds nothing to object to; a tab does not,
// as only U+0020 is accepted.
bool isBlankLine(const char16_t* p, const char16_t* end) {
    for (; p < end; ++p)
        if (*p != u' ') return false;
    return true;
}

}  // namespace

// Projects all lines onto one row of display columns and returns each unbroken occupied stretch as
// a half-open span. The lines "AB  12" and "A   345" occupy columns 0-1 and 4-6, giving {0, 2} and
// {4, 7}. A single line with text in a gap joins the two fields around it.
std::vector<FixedSpan> inferFixedSpans(std::u16string_view text) {
    std::vector<bool> occupied;  // per display column: some line has a non-blank there
    forEachLine(text.data(), text.size(), [&](const char16_t* p, const char16_t* end) {
        std::size_t column = 0;
        for (; p < end; ++p) {
            const std::size_t width = displayWidth(*p);
            // Growing only for non-blanks keeps trailing blanks out of the map, so the last span
            // ends at the last column that holds text.
            if (*p != u' ' && width) {
                if (occupied.size() < column + width) occupied.resize(column + width, false);
                for (std::size_t k = 0; k < width; ++k) occupied[column + k] = true;
            }
            column += width;
        }
    });
    std::vector<FixedSpan> spans;
    for (std::size_t c = 0; c < occupied.size();) {
        if (!occupied[c]) {
            ++c;
            continue;
        }
        const std::size_t begin = c;
        while (c < occupied.size() && occupied[c]) ++c;
        spans.push_back({begin, c});
    }
    return spans;
}

// Lays the widths end to end from column 0: 3 and 5 become {0, 3} and {3, 8}. Widths must not be
// negative, because the cast to std::size_t would wrap.
std::vector<FixedSpan> spansFromWidths(const std::vector<int>& widths) {
    std::vector<FixedSpan> spans;
    std::size_t column = 0;
    for (int width : widths) {
        spans.push_back({column, column + static_cast<std::size_t>(width)});
        column += static_cast<std::size_t>(width);
    }
    return spans;
}

// Gives the builder one field per span for each non-blank line; a line that ends early yields
// empty fields for the rest. p and column only move forward, so the spans must be ascending and
// must not overlap.
void splitFixed(const char16_t* text, std::size_t size, const std::vector<FixedSpan>& spans, TableBuilder& builder) {
    forEachLine(text, size, [&](const char16_t* p, const char16_t* end) {
        if (isBlankLine(p, end)) return;
        const char16_t* const rowStart = p;
        std::size_t column = 0;
        for (const FixedSpan& span : spans) {
            // Skip what lies before the field (a gap: blanks only, or, with
            // declared widths, nothing).
            while (p < end && column < span.begin) column += displayWidth(*p++);
            // A character that starts inside the span is taken whole, even when it is two columns
            // wide and crosses the end. With spans {0, 3} and {3, 6}, two wide characters both go
            // to the first field, and the second starts at column 4.
            const char16_t* first = p;
            while (p < end && column < span.end) column += displayWidth(*p++);
            // A low surrogate belongs to the character before it.
            while (p < end && displayWidth(*p) == 0) ++p;
            const char16_t* last = p;
            while (first < last && *first == u' ') ++first;
            while (last > first && last[-1] == u' ') --last;
            builder.field(first, last);
        }
        builder.endRow(rowStart);
    });
}

std::vector<std::u16string> fixedHeaderTexts(std::u16string_view text, const std::vector<FixedSpan>& spans) {
    std::u16string_view line;
    bool found = false;
    // forEachLine cannot be stopped early, so found keeps later lines from replacing the first
    // non-blank one.
    forEachLine(text.data(), text.size(), [&](const char16_t* p, const char16_t* end) {
        if (!found && !isBlankLine(p, end)) {
            line = std::u16string_view(p, static_cast<std::size_t>(end - p));
            found = true;
        }
    });
    StatementText copy(line.size());
    std::copy(line.begin(), line.end(), copy.data());
    copy.setSize(line.size());
    TableBuilder header(copy, -1, true, static_cast<int>(spans.size()));
    splitFixed(copy.data(), copy.size(), spans, header);
    return header.headerTexts();
}

}  // namespace brevantor::statement
