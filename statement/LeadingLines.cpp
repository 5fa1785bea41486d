// skipLeadingLines: one pass to the end of the count-th line, one move.
#include "statement/LeadingLines.h"

#include <cstring>

namespace brevantor::statement {

// Drops up to count physical lines from the front of text in place and counts them, a last line
// without a terminator included.
std::size_t skipLeadingLines(StatementText& text, int count) {
    if (count <= 0) return 0;
    const char16_t* units = text.data();
    const std::size_t size = text.size();
    std::size_t at = 0, skipped = 0;
    while (skipped < static_cast<std::size_t>(count) && at < size) {
        while (at < size && units[at] != u'\n' && units[at] != u'\r') ++at;
        if (at < size) {
            if (units[at] == u'\r' && at + 1 < size && units[at + 1] == u'\n') ++at;
            ++at;
        }
        ++skipped;
    }
    if (at) {
        // Source and target may overlap, which memmove allows: with count 1, "ab\r\ncd" has at 4
        // and moves two units to the front.
        std::memmove(text.data(), text.data() + at, (size - at) * sizeof(char16_t));
        text.setSize(size - at);
    }
    return skipped;
}

}  // namespace brevantor::statement
