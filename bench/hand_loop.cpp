// The floor the compute is measured against: a loop written by hand for the
// generated statement (bench/generate_statement) and the standard scheme
// alone, doing the same work as "brevantor compute" in the same stages
// (bench/ladder.sh), on one thread:
//
//     hand_loop read FILE       read the file a megabyte at a time and split it into fields,
//                               quote-aware, sixteen bytes a step (SSE2)
//     hand_loop formulas FILE   … and the six transforms of each line: the date's digits as a day
//                               number, the settlement type and number either side of its '-',
//                               the summary trimmed, the amount in ten-thousandths as debit or credit
//     hand_loop lines FILE      … and the result columns: day numbers, the three texts copied into
//                               one buffer with their offsets, the two amounts
//
// It knows nothing of "Schema.ini", encodings, ragged rows or failed
// formulas: what it does is what no road through the program can skip. Each
// stage prints the rows and sums of what it made, the last one the lines and
// their debit and credit sums as "brevantor compute --summary" gives them,
// which must agree with the program's.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int kFields = 7;
constexpr std::size_t kChunk = std::size_t(1) << 20;

struct Field {
    const char* begin;
    const char* end;
};

// Days since 1899-12-30 of a calendar date.
std::int32_t dayNumber(int y, int m, int d) {
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + 25569;
}

int digits(const char* p, int n) {
    int v = 0;
    for (int i = 0; i < n; ++i) v = v * 10 + (p[i] - '0');
    return v;
}

// A decimal text in ten-thousandths: sign, digits, up to four decimals.
std::int64_t tenThousandths(const char* p, const char* end) {
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
    std::int64_t whole = 0;
    while (p < end && *p >= '0' && *p <= '9') whole = whole * 10 + (*p++ - '0');
    std::int64_t fraction = 0;
    int places = 0;
    if (p < end && *p == '.')
        for (++p; p < end && *p >= '0' && *p <= '9' && places < 4; ++p, ++places) fraction = fraction * 10 + (*p - '0');
    while (places++ < 4) fraction *= 10;
    const std::int64_t value = whole * 10000 + fraction;
    return negative ? -value : value;
}

std::string_view trimmed(const char* b, const char* e) {
    while (b < e && *b == ' ') ++b;
    while (e > b && e[-1] == ' ') --e;
    return {b, static_cast<std::size_t>(e - b)};
}

// A sum as the command line's summary gives it: no trailing zeros after the point.
std::string sumText(__int128 v) {
    const bool negative = v < 0;
    unsigned __int128 m = negative ? static_cast<unsigned __int128>(-v) : static_cast<unsigned __int128>(v);
    unsigned fraction = static_cast<unsigned>(m % 10000);
    m /= 10000;
    std::string whole;
    do {
        whole.insert(whole.begin(), static_cast<char>('0' + static_cast<int>(m % 10)));
        m /= 10;
    } while (m);
    std::string text = (negative ? "-" : "") + whole;
    if (fraction) {
        char buf[8];
        std::snprintf(buf, sizeof buf, ".%04u", fraction);
        std::string f = buf;
        while (f.back() == '0') f.pop_back();
        text += f;
    }
    return text;
}

// The result columns of the lines stage.
struct Columns {
    std::vector<std::int32_t> days;
    std::vector<char> texts;
    std::vector<std::uint32_t> textEnds;  // three a line: type, code, summary
    std::vector<std::int64_t> debits, credits;
};

enum class Stage { Read, Formulas, Lines };

struct Totals {
    std::size_t rows = 0;
    std::uint64_t fieldBytes = 0;  // read: the bytes of every field
    std::int64_t daySum = 0;
    std::uint64_t textBytes = 0;
    __int128 debit = 0, credit = 0;
};

// One line's fields: the transforms, and for the lines stage its results.
void transform(const Field* f, Stage stage, Totals& totals, Columns& out) {
    const char* date = f[0].begin;
    const std::int32_t day = dayNumber(digits(date, 4), digits(date + 4, 2), digits(date + 6, 2));
    const std::string_view settlement(f[5].begin, static_cast<std::size_t>(f[5].end - f[5].begin));
    const std::size_t dash = settlement.find('-');
    const std::string_view type = settlement.substr(0, dash);
    const std::string_view code = dash == std::string_view::npos ? std::string_view() : settlement.substr(dash + 1);
    const std::string_view summary = trimmed(f[1].begin, f[1].end);
    const std::int64_t amount = tenThousandths(f[6].begin, f[6].end);
    const std::int64_t debit = amount >= 0 ? amount : 0;
    const std::int64_t credit = amount < 0 ? -amount : 0;
    totals.daySum += day;
    totals.textBytes += type.size() + code.size() + summary.size();
    totals.debit += debit;
    totals.credit += credit;
    if (stage != Stage::Lines) return;
    out.days.push_back(day);
    for (const std::string_view text : {type, code, summary}) {
        out.texts.insert(out.texts.end(), text.begin(), text.end());
        out.textEnds.push_back(static_cast<std::uint32_t>(out.texts.size()));
    }
    out.debits.push_back(debit);
    out.credits.push_back(credit);
}

// Splits [p, end) of whole lines, sixteen bytes a step: the separators,
// quotes and line ends of a block are found at once, then taken one by one.
// Returns where the last whole line ended.
const char* splitLines(const char* p, const char* end, Stage stage, Totals& totals, Columns& out) {
    Field fields[kFields + 1];
    int field = 0;
    const char* fieldStart = p;
    const char* lineStart = p;
    bool quoted = false;
    auto endField = [&](const char* at) {
        if (field < kFields) {
            const char* b = fieldStart;
            const char* e = at;
            if (b < e && *b == '"' && e - b >= 2 && e[-1] == '"') ++b, --e;  // the quotes are no part of the value
            fields[field] = {b, e};
        }
        ++field;
    };
    const char* q = p;
    while (q < end) {
        unsigned mask = 0;
        std::size_t step = 16;
#if defined(__SSE2__)
        if (end - q >= 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
            const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8(',')),
                                                          _mm_cmpeq_epi8(x, _mm_set1_epi8('"'))),
                                             _mm_cmpeq_epi8(x, _mm_set1_epi8('\n')));
            mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
        } else
#endif
        {
            step = static_cast<std::size_t>(std::min<std::ptrdiff_t>(16, end - q));
            for (std::size_t i = 0; i < step; ++i)
                if (q[i] == ',' || q[i] == '"' || q[i] == '\n') mask |= 1u << i;
        }
        while (mask) {
            const char* at = q + __builtin_ctz(mask);
            mask &= mask - 1;
            const char c = *at;
            if (c == '"') {
                quoted = !quoted;  // a doubled quote inside turns it off and on again
                continue;
            }
            if (quoted) continue;
            if (c == ',') {
                endField(at);
                fieldStart = at + 1;
                continue;
            }
            // A line end: the CR before it belongs to no field.
            endField(at > fieldStart && at[-1] == '\r' ? at - 1 : at);
            if (field >= kFields) {
                ++totals.rows;
                if (stage == Stage::Read) {
                    for (int k = 0; k < kFields; ++k) totals.fieldBytes += static_cast<std::uint64_t>(fields[k].end - fields[k].begin);
                } else {
                    transform(fields, stage, totals, out);
                }
            }
            field = 0;
            fieldStart = lineStart = at + 1;
        }
        q += step;
    }
    return lineStart;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: hand_loop read|formulas|lines FILE\n");
        return 2;
    }
    const std::string stageName = argv[1];
    const Stage stage = stageName == "read" ? Stage::Read : stageName == "formulas" ? Stage::Formulas : Stage::Lines;
    std::FILE* file = std::fopen(argv[2], "rb");
    if (!file) {
        std::fprintf(stderr, "hand_loop: cannot open %s\n", argv[2]);
        return 1;
    }
    std::vector<char> buffer(2 * kChunk);
    std::size_t held = 0;
    Totals totals;
    Columns columns;
    for (;;) {
        if (buffer.size() - held < kChunk) buffer.resize(buffer.size() * 2);
        const std::size_t got = std::fread(buffer.data() + held, 1, kChunk, file);
        held += got;
        const bool last = got == 0;
        if (last && held && buffer[held - 1] != '\n') buffer[held++] = '\n';  // a last line without its end
        const char* done = splitLines(buffer.data(), buffer.data() + held, stage, totals, columns);
        const auto used = static_cast<std::size_t>(done - buffer.data());
        std::memmove(buffer.data(), done, held - used);
        held -= used;
        if (last) break;
    }
    std::fclose(file);
    if (stage == Stage::Read)
        std::printf("read rows=%zu fieldBytes=%llu\n", totals.rows, static_cast<unsigned long long>(totals.fieldBytes));
    else if (stage == Stage::Formulas)
        std::printf("formulas rows=%zu daySum=%lld textBytes=%llu\n", totals.rows,
                    static_cast<long long>(totals.daySum), static_cast<unsigned long long>(totals.textBytes));
    else
        std::printf("lines rows=%zu debit=%s credit=%s days=%zu texts=%zu\n", totals.rows, sumText(totals.debit).c_str(),
                    sumText(totals.credit).c_str(), columns.days.size(), columns.texts.size());
    return 0;
}
