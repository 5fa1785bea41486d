// Guessing encoding, separator, preamble and header from a file's first lines.
#include "proposal/detail/LayoutSniff.h"

#include "core/RuntimeError.h"
#include "formula/BuiltinFunctions.h"
#include "proposal/AmountForms.h"
#include "proposal/DateForms.h"
#include "statement/CharacterSet.h"
#include "statement/DelimitedScanner.h"
#include "statement/StatementReader.h"
#include "statement/StatementText.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace brevantor::proposal {

namespace {

// Turns the raw bytes of a statement file into proposed open options, each choice building on the
// one before. The encoding is settled first, because the sampled lines are decoded with it. Those
// lines are then split at four candidate separators, and the one that gives the most lines of
// equal field count wins. If such a separator covers at least half of the non-blank lines, the
// skipped lines and the header follow from its first matching line. Otherwise the lines are
// examined as space-aligned columns.
constexpr std::size_t kSniffLines = 400;

// The order of the tests matters: ASCII text in UTF-16 is also well-formed UTF-8, zero bytes
// included, so the zero counts must be looked at before the UTF-8 test. GB18030 is the answer for
// whatever passes none of them.
statement::CharacterSet encodingOf(std::string_view bytes) {
    using statement::CharacterSet;
    const auto starts = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
    if (starts("\xEF\xBB\xBF") || starts("\xFF\xFE") || starts("\xFE\xFF")) return CharacterSet::Automatic;
    // UTF-16 without a mark: the zero high bytes of its ASCII characters.
    const std::string_view head = bytes.substr(0, 4096);
    // Little-endian text has the zero high byte at odd offsets, big-endian at even ones. "1,2" as
    // UTF-16LE is 31 00 2C 00 32 00: three odd zeros in six bytes, and 3 * 4 > 6 selects Utf16Le.
    // For a full head of 4096 bytes, more than 1024 zeros on one side are needed.
    std::size_t evenZeros = 0, oddZeros = 0;
    for (std::size_t i = 0; i < head.size(); ++i)
        if (head[i] == 0) (i % 2 ? oddZeros : evenZeros)++;
    if (oddZeros * 4 > head.size()) return CharacterSet::Utf16Le;
    if (evenZeros * 4 > head.size()) return CharacterSet::Utf16Be;
    if (statement::isValidUtf8(bytes)) return CharacterSet::Automatic;
    return CharacterSet::Gb18030;
}

// The first lines of the file, decoded as the options say.
std::vector<std::u16string> firstLines(std::string_view bytes, statement::CharacterSet set) {
    std::string_view sample = bytes.substr(0, kSniffBytes);
    const bool cut = sample.size() < bytes.size();
    const bool wide = set == statement::CharacterSet::Utf16Le || set == statement::CharacterSet::Utf16Be;
    // The cut can fall inside a character. UTF-16 is kept to whole two-byte units; in UTF-8 and
    // GB18030 the byte 0x0A never occurs inside a multi-byte character, so ending after the last
    // one leaves the final character whole.
    if (cut) {
        if (wide) sample = sample.substr(0, sample.size() & ~std::size_t(1));
        else if (const std::size_t nl = sample.rfind('\n'); nl != std::string_view::npos)
            sample = sample.substr(0, nl + 1);
    }
    std::u16string text;
    if (set == statement::CharacterSet::Automatic) {
        const auto decoded = statement::decodeStatementBytes(sample);
        text.assign(decoded.text.view());
    } else {
        // A sample that does not decode in the guessed set is still sniffed, through the automatic
        // decoding. This changes only the text examined here; the character set already stored in
        // the options stays as guessed.
        try {
            const auto decoded = statement::decodeInCharacterSet(sample, set, "sample");
            text.assign(decoded.text.view());
        } catch (const core::RuntimeError&) {
            const auto decoded = statement::decodeStatementBytes(sample);
            text.assign(decoded.text.view());
        }
    }
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size() && lines.size() < kSniffLines; ++i) {
        if (text[i] != u'\r' && text[i] != u'\n') continue;
        lines.push_back(text.substr(start, i - start));
        // CR LF is one line end. Without this step the LF would add an empty line after each line,
        // and the skipped lines, counted by index, would come out too high.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    // Text after the last line end is a full line only when the sample reaches the end of the
    // file. After a cut it may be half a line with too few fields, so it is dropped.
    if (start < text.size() && lines.size() < kSniffLines && !cut) lines.push_back(text.substr(start));
    return lines;
}

// The fields of a line split at sep as the reader splits them (quotes
// taken out); a quote left open counts the line as one field.
struct LineFields {
    static constexpr bool kEditsText = true;
    std::vector<std::u16string> fields;
    void field(const char16_t* begin, const char16_t* end) { fields.emplace_back(begin, end); }
    bool endRow(const char16_t*) { return false; }
};

// Scans its own copy of the line, and the sink copies each field out, so the result refers to
// neither. The result is never empty: a failed scan or one without fields gives the whole line as
// a single field.
std::vector<std::u16string> fieldsOf(std::u16string_view line, char16_t sep) {
    std::u16string text(line);
    LineFields sink;
    const auto outcome =
        statement::scanDelimited(text.data(), text.size(), statement::DelimitedDialect{sep, sep != u'"'}, sink);
    if (!outcome.ok || sink.fields.empty()) return {std::u16string(line)};
    return std::move(sink.fields);
}

bool isBlank(std::u16string_view line) { return line.find_first_not_of(u" \t") == std::u16string_view::npos; }

bool looksLikeData(std::u16string_view cell) {
    if (formula::builtinTrim(cell).empty()) return false;
    if (!dateFormsOf(cell).empty()) return true;
    // The file's decimal mark is not known at this point, so a cell counts as an amount if it
    // reads as one under either mark.
    for (DecimalMark mark : {DecimalMark::Dot, DecimalMark::Comma}) {
        const auto a = readAmountCell(cell, mark);
        if (a && !a->empty) return true;
    }
    return false;
}

struct SeparatorChoice {
    char16_t separator = 0;
    std::size_t width = 0, lines = 0, firstLine = 0;
};

// Blank lines keep a count of 0, and lines of fewer than three fields do not vote for a width. If
// no separator gives three fields anywhere, the result keeps separator 0, which sends the caller
// on to fixed width.
SeparatorChoice chooseSeparator(const std::vector<std::u16string>& lines) {
    SeparatorChoice best;
    for (char16_t sep : {u',', u'\t', u';', u'|'}) {
        std::map<std::size_t, std::size_t> widths;
        std::vector<std::size_t> counts(lines.size(), 0);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (isBlank(lines[i])) continue;
            counts[i] = fieldsOf(lines[i], sep).size();
            if (counts[i] >= 3) ++widths[counts[i]];
        }
        std::size_t width = 0, most = 0;
        // Equally frequent widths go to the larger one: with ten lines of 3 fields and ten of 6,
        // the width is 6.
        for (const auto& [w, n] : widths)
            if (n > most || (n == most && w > width)) {
                width = w;
                most = n;
            }
        // Only a strictly higher line count replaces the best so far, so on a tie the separator
        // earlier in the list stays, comma first.
        if (most <= best.lines) continue;
        // The preamble is the lines before the first line of that width
        // that the next line follows with at least half as many fields (a
        // converted workbook leaves out a row's empty fields at its end), or
        // that is the last.
        std::size_t first = lines.size();
        // With width 6, a line of 6 fields followed by one of 3 is accepted (3 * 2 >= 6), while
        // one followed by 2 fields is passed over as part of the preamble. If no line qualifies,
        // first stays at lines.size(), which the caller must test before using it as an index.
        for (std::size_t i = 0; i < lines.size() && first == lines.size(); ++i) {
            if (counts[i] != width) continue;
            std::size_t next = i + 1;
            while (next < lines.size() && isBlank(lines[next])) ++next;
            if (next >= lines.size() || counts[next] * 2 >= width) first = i;
        }
        best = {sep, width, most, first};
    }
    return best;
}

}  // namespace

ProposedOptions sniffLayout(std::string_view bytes) {
    ProposedOptions options;
    options.characterSet = encodingOf(bytes);
    const std::vector<std::u16string> lines = firstLines(bytes, options.characterSet);
    const SeparatorChoice choice = chooseSeparator(lines);
    std::size_t nonBlank = 0;
    for (const auto& line : lines) nonBlank += !isBlank(line);
    // With 10 non-blank lines, 5 of the chosen width are enough and 4 are not. The last test also
    // protects the indexing of lines below.
    if (choice.separator != 0 && choice.lines * 2 >= nonBlank && choice.firstLine < lines.size()) {
        options.fields = choice.separator == u','    ? statement::FieldLayout::CsvDelimited
                         : choice.separator == u'\t' ? statement::FieldLayout::TabDelimited
                                                     : statement::FieldLayout::Delimited;
        options.separator = choice.separator;
        // firstLine is an index into all sampled lines, so blank lines in the preamble count as
        // skipped too.
        options.skipLines = static_cast<int>(std::min<std::size_t>(choice.firstLine, statement::kMostSkippedLines));
        const auto header = fieldsOf(lines[choice.firstLine], choice.separator);
        bool words = std::none_of(header.begin(), header.end(), looksLikeData);
        // Words alone do not make a header, since a file of plain text cells would pass as well.
        // One of the next 19 lines must hold a date or an amount: with firstLine 3, those are
        // indexes 4 to 22.
        bool dataBelow = false;
        for (std::size_t i = choice.firstLine + 1; i < lines.size() && i < choice.firstLine + 20; ++i) {
            const auto cells = fieldsOf(lines[i], choice.separator);
            dataBelow |= std::any_of(cells.begin(), cells.end(), looksLikeData);
        }
        options.header = words && dataBelow;
        return options;
    }
    // Fixed width: the preamble is the lines before the first line of three
    // words or more. A file without one stays comma-separated.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::size_t words = 0;
        bool inWord = false;
        for (char16_t c : lines[i]) {
            if (c != u' ' && !inWord) ++words;
            inWord = c != u' ';
        }
        if (words >= 3) {
            options.fields = statement::FieldLayout::FixedLength;
            options.skipLines = static_cast<int>(std::min<std::size_t>(i, statement::kMostSkippedLines));
            std::u16string_view first = lines[i];
            std::vector<std::u16string> cells;
            std::size_t start = 0;
            // Runs one step past the end so that the last word is stored too. In a run of spaces
            // start has caught up with k, so no empty cells arise: "a  b" gives "a" and "b".
            for (std::size_t k = 0; k <= first.size(); ++k)
                if (k == first.size() || first[k] == u' ') {
                    if (k > start) cells.emplace_back(first.substr(start, k - start));
                    start = k + 1;
                }
            options.header = std::none_of(cells.begin(), cells.end(), looksLikeData);
            break;
        }
    }
    return options;
}

}  // namespace brevantor::proposal
