// The statement reader: decode, plan the columns (declared, from the header
// line, or the widest line), then split the text in place into the table.
#include "statement/StatementReader.h"

#include "statement/ColumnNames.h"
#include "statement/DelimitedScanner.h"
#include "statement/FirstPassSinks.h"
#include "statement/FixedWidthColumns.h"
#include "statement/LeadingLines.h"
#include "statement/RegularFile.h"
#include "statement/SchemaFile.h"
#include "statement/StatementError.h"
#include "statement/StatementPieces.h"
#include "statement/TableBuilder.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>

namespace brevantor::statement {

namespace {

// 1-based line of a unit offset; CR LF, LF and CR each end one line.
std::size_t lineOf(std::u16string_view text, std::size_t offset) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == u'\n' || (text[i] == u'\r' && (i + 1 >= text.size() || text[i + 1] != u'\n'))) ++line;
    }
    return line;
}

[[noreturn]] void throwTooManyColumns(const std::string& label, std::size_t line) {
    throwStatementError("文件" + label + "第" + std::to_string(line) + "行超过了" + std::to_string(kMostColumns) +
                        "列,无法读入!");
}

[[noreturn]] void throwUnclosedQuote(const std::string& label, std::size_t line) {
    throwStatementError("文件" + label + "第" + std::to_string(line) + "行的引号没有结束,无法读入!");
}

// Produces the decoded text of the file being read; called again, on an
// error only, to count lines in text the scan has not touched.
using DecodeText = std::function<DecodedText()>;

[[noreturn]] void throwTooLarge(const std::string& label) { throwStatementError("文件" + label + "太大,无法读入!"); }

// The decoded text with the lines before the header taken out; skipped
// receives their number, which every line number in a message adds.
DecodedText checkedText(const DecodeText& decode, const StatementLayout& layout, const std::string& label,
                        std::size_t* skipped = nullptr) {
    DecodedText decoded = decode();
    if (decoded.text.size() >= std::numeric_limits<std::uint32_t>::max()) throwTooLarge(label);
    if (decoded.containsNul) throwStatementError("文件" + label + "含有空字符,不是文本文件,无法读入!");
    std::size_t size = decoded.text.size();
    while (size && decoded.text.data()[size - 1] == 0x1A) --size;  // DOS end-of-file mark
    decoded.text.setSize(size);
    const std::size_t lines = skipLeadingLines(decoded.text, layout.reading.skipLines);
    if (skipped) *skipped = lines;
    return decoded;
}

// The whole file's bytes under a chosen character set.
DecodedText decodeChosen(std::FILE* file, std::size_t sizeHint, CharacterSet characterSet, const std::string& path) {
    std::string bytes(sizeHint, '\0');
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    char buffer[1 << 16];
    std::size_t got;
    while (!std::ferror(file) && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
    if (std::ferror(file)) throwStatementError("无法读入文件" + path + "!");
    if (bytes.size() >= std::numeric_limits<std::uint32_t>::max()) throwTooLarge(path);
    return decodeInCharacterSet(bytes, characterSet, path);
}

// The decoding of a file on disk; throws when it cannot be read.
DecodedText decodeFile(const std::string& path, CharacterSet characterSet = CharacterSet::Automatic) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) throwStatementError(path + "是一个目录,不是文本文件,无法打开!");
    std::uint64_t size = 0;
    std::FILE* file = openRegularFile(path, &size);
    if (!file) throwStatementError("无法打开文件" + path + "!");
    if (size >= std::numeric_limits<std::uint32_t>::max()) {
        std::fclose(file);
        throwTooLarge(path);
    }
    std::optional<DecodedText> decoded;
    try {
        if (characterSet == CharacterSet::Automatic)
            decoded = decodeStatementFile(file, static_cast<std::size_t>(size));
        else
            decoded = decodeChosen(file, static_cast<std::size_t>(size), characterSet, path);
    } catch (...) {
        std::fclose(file);
        throw;
    }
    std::fclose(file);
    if (!decoded) throwStatementError("无法读入文件" + path + "!");
    return std::move(*decoded);
}

DelimitedDialect dialectOf(const StatementLayout& layout) { return {layout.separator, true}; }

void checkDeclaredCount(const StatementLayout& layout, const std::string& label) {
    if (layout.columns.size() > static_cast<std::size_t>(kMostColumns))
        throwStatementError("文件" + label + "的打开方式超过了" + std::to_string(kMostColumns) + "列,无法读入!");
}

// The fields of a fixed-length file: the declared widths, or inferred.
std::vector<FixedSpan> fixedSpansOf(const StatementText& text, const StatementLayout& layout, const std::string& label) {
    std::vector<int> widths;
    for (const DeclaredColumn& column : layout.columns) widths.push_back(column.width);
    const bool allWidths = !widths.empty() && std::find(widths.begin(), widths.end(), 0) == widths.end();
    std::vector<FixedSpan> spans = allWidths ? spansFromWidths(widths) : inferFixedSpans(text.view());
    if (!layout.columns.empty()) {
        if (spans.size() > layout.columns.size()) spans.resize(layout.columns.size());
    } else if (spans.size() > static_cast<std::size_t>(kMostColumns)) {
        throwStatementError("文件" + label + "超过了" + std::to_string(kMostColumns) + "列,无法读入!");
    }
    return spans;
}

std::vector<std::u16string> fixedNames(const StatementText& text, const StatementLayout& layout,
                                       const std::vector<FixedSpan>& spans) {
    if (!layout.columns.empty()) return declaredNames(layout);
    if (layout.header) return headerNames(fixedHeaderTexts(text.view(), spans));
    return defaultNames(spans.size());
}

// The column count of a delimited file without header or col lines: the
// widest row (a pass that leaves the text untouched).
std::size_t widestRow(StatementText& text, const StatementLayout& layout, const std::string& label,
                      std::size_t skipped) {
    ColumnCounter counter(kMostColumns);
    const ScanOutcome outcome = scanDelimited(text.data(), text.size(), dialectOf(layout), counter);
    if (counter.tooWide)
        throwTooManyColumns(label,
                            skipped + lineOf(text.view(), static_cast<std::size_t>(counter.tooWide - text.data())));
    if (!outcome.ok) throwUnclosedQuote(label, skipped + lineOf(text.view(), outcome.errorOffset));
    return static_cast<std::size_t>(counter.most);
}

StatementTable readText(const DecodeText& decode, const StatementLayout& layout, const std::string& label) {
    std::size_t skipped = 0;
    DecodedText decoded = checkedText(decode, layout, label, &skipped);
    StatementText& text = decoded.text;
    checkDeclaredCount(layout, label);

    if (!layout.delimited()) {
        const std::vector<FixedSpan> spans = fixedSpansOf(text, layout, label);
        std::vector<std::u16string> names = fixedNames(text, layout, spans);
        TableBuilder builder(text, static_cast<int>(names.size()), layout.header, kMostColumns);
        splitFixed(text.data(), text.size(), spans, builder);
        return builder.finish(std::move(names));
    }

    // Delimited: the declared columns, else the header row's (learnt while
    // the table is built), else the widest row's.
    int columns = -1;
    if (!layout.columns.empty())
        columns = static_cast<int>(layout.columns.size());
    else if (!layout.header)
        columns = static_cast<int>(widestRow(text, layout, label, skipped));
    TableBuilder builder(text, columns, layout.header, kMostColumns);
    const ScanOutcome outcome = scanDelimited(text.data(), text.size(), dialectOf(layout), builder);
    if (builder.tooWide() || !outcome.ok) {
        // The scan may have closed up quoted values; count lines in a fresh
        // decoding.
        const DecodedText fresh = checkedText(decode, layout, label);
        if (builder.tooWide())
            throwTooManyColumns(label, skipped + lineOf(fresh.text.view(),
                                                        static_cast<std::size_t>(builder.tooWide() - text.data())));
        throwUnclosedQuote(label, skipped + lineOf(fresh.text.view(), outcome.errorOffset));
    }
    std::vector<std::u16string> names;
    if (!layout.columns.empty())
        names = declaredNames(layout);
    else if (layout.header)
        names = headerNames(builder.headerTexts());
    else
        names = defaultNames(static_cast<std::size_t>(columns));
    return builder.finish(std::move(names));
}

std::vector<std::u16string> discoverColumns(const DecodeText& decode, const StatementLayout& layout,
                                            const std::string& label) {
    std::size_t skipped = 0;
    DecodedText decoded = checkedText(decode, layout, label, &skipped);
    StatementText& text = decoded.text;
    checkDeclaredCount(layout, label);
    if (!layout.delimited()) return fixedNames(text, layout, fixedSpansOf(text, layout, label));
    if (!layout.columns.empty()) return declaredNames(layout);
    if (!layout.header) return defaultNames(widestRow(text, layout, label, skipped));
    HeaderReader header;
    const ScanOutcome outcome = scanDelimited(text.data(), text.size(), dialectOf(layout), header);
    if (!outcome.ok) {
        const DecodedText fresh = checkedText(decode, layout, label);
        throwUnclosedQuote(label, skipped + lineOf(fresh.text.view(), outcome.errorOffset));
    }
    if (header.texts.size() > static_cast<std::size_t>(kMostColumns)) {
        const DecodedText fresh = checkedText(decode, layout, label);
        throwTooManyColumns(label, skipped + lineOf(fresh.text.view(),
                                                    static_cast<std::size_t>(header.rowStart - text.data())));
    }
    return headerNames(header.texts);
}

DecodedText decodeBytes(std::string_view bytes, const StatementLayout& layout, const std::string& label) {
    if (layout.reading.characterSet == CharacterSet::Automatic) return decodeStatementBytes(bytes);
    return decodeInCharacterSet(bytes, layout.reading.characterSet, label);
}

// The file's own failures (a directory, cannot be opened, too large, a read
// error) come before those of its section; the section decides the
// encoding, so it is read first and its failure held back.
template <class Read>
auto readFileUnderLayout(const std::string& directory, const std::string& fileName, const Read& read) {
    const std::string path = directory + fileName;
    std::optional<StatementLayout> layout;
    std::exception_ptr layoutFailure;
    try {
        layout = readStatementLayout(directory, fileName);
    } catch (...) {
        layoutFailure = std::current_exception();
    }
    const CharacterSet characterSet = layout ? layout->reading.characterSet : CharacterSet::Automatic;
    DecodedText first = decodeFile(path, characterSet);
    if (layoutFailure) std::rethrow_exception(layoutFailure);
    bool firstCall = true;
    return read(
        [&] {
            if (!firstCall) return decodeFile(path, characterSet);
            firstCall = false;
            return std::move(first);
        },
        *layout, path);
}

}  // namespace

StatementTable readStatementBytes(std::string_view bytes, const StatementLayout& layout, const std::string& label,
                                  PieceSplit split) {
    if (bytes.size() >= std::numeric_limits<std::uint32_t>::max()) throwTooLarge(label);
    if (split.pieces > 1)
        if (std::optional<StatementTable> table = readTableInPieces(bytes, layout, split)) return std::move(*table);
    return readText([&] { return decodeBytes(bytes, layout, label); }, layout, label);
}

std::vector<std::u16string> discoverStatementColumns(std::string_view bytes, const StatementLayout& layout,
                                                     const std::string& label, PieceSplit split) {
    if (bytes.size() >= std::numeric_limits<std::uint32_t>::max()) throwTooLarge(label);
    if (split.pieces > 1)
        if (std::optional<std::vector<std::u16string>> names = discoverColumnsInPieces(bytes, layout, split))
            return std::move(*names);
    return discoverColumns([&] { return decodeBytes(bytes, layout, label); }, layout, label);
}

StatementTable readStatementFile(const std::string& directory, const std::string& fileName, PieceSplit split) {
    if (split.pieces > 1)
        if (std::optional<StatementTable> table = readFileInPieces(directory, fileName, split))
            return std::move(*table);
    return readFileUnderLayout(directory, fileName, readText);
}

std::vector<std::u16string> discoverStatementFileColumns(const std::string& directory, const std::string& fileName,
                                                         PieceSplit split) {
    if (split.pieces > 1)
        if (std::optional<std::vector<std::u16string>> names = discoverFileColumnsInPieces(directory, fileName, split))
            return std::move(*names);
    return readFileUnderLayout(directory, fileName, discoverColumns);
}

}  // namespace brevantor::statement
