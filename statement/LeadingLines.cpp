// skipLeadingLines: one pass to the end of the count-th line, one move.
#include "statement/detail/LeadingLines.h"

#include <cstring>

namespace brevantor::statement {

namespace {

template <class Unit>
std::size_t skipLines(core::LargeArray<Unit>& text, int count) {
    // Must come before the loop, where the cast would turn a negative count into a huge one.
    if (count <= 0) return 0;
    const Unit* units = text.data();
    const std::size_t size = text.size();
    std::size_t at = 0, skipped = 0;
    while (skipped < static_cast<std::size_t>(count) && at < size) {
        while (at < size && units[at] != Unit('\n') && units[at] != Unit('\r')) ++at;
        // A last line without a break still counts as skipped. For "a\r\nb" and count 1, at goes
        // from 1 to 3 and "b" remains.
        if (at < size) {
            if (units[at] == Unit('\r') && at + 1 < size && units[at + 1] == Unit('\n')) ++at;
            ++at;
        }
        ++skipped;
    }
    if (at) {
        // memmove, since the remaining text may overlap its new place at the front.
        std::memmove(text.data(), text.data() + at, (size - at) * sizeof(Unit));
        text.setSize(size - at);
    }
    return skipped;
}

}  // namespace

std::size_t skipLeadingLines(StatementText& text, int count) { return skipLines(text, count); }
std::size_t skipLeadingLines(StatementBytes& text, int count) { return skipLines(text, count); }

}  // namespace brevantor::statement
