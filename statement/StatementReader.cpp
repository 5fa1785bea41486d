// The statement reader: decode (or keep a UTF-8 file's bytes), plan the
// columns (declared, from the header line, or the widest line), then split
// the text in place into the table.
#include "statement/StatementReader.h"

#include "statement/detail/ColumnNames.h"
#include "statement/DelimitedScanner.h"
#include "statement/detail/FirstPassSinks.h"
#include "statement/detail/FixedWidthColumns.h"
#include "statement/detail/LeadingLines.h"
#include "statement/detail/RegularFile.h"
#include "statement/SchemaFile.h"
#include "statement/ReaderError.h"
#include "statement/StatementError.h"
#include "statement/detail/StatementPieces.h"
#include "statement/detail/TableBuilder.h"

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

// 1-based line of a unit offset; CR LF, LF and CR each end one line (in
// UTF-8 as in UTF-16, so a byte offset counts the same lines).
template <class Unit>
std::size_t lineOf(std::basic_string_view<Unit> text, std::size_t offset) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == Unit('\n') || (text[i] == Unit('\r') && (i + 1 >= text.size() || text[i + 1] != Unit('\n'))))
            ++line;
    }
    return line;
}

// A file's text as the read in turn has it: its bytes kept (valid UTF-8 of
// a delimited layout whose separator is ASCII) or decoded to UTF-16.
struct FileText {
    DecodedText decoded;
    std::optional<KeptBytes> kept;

    std::size_t size() const { return kept ? kept->bytes.size() : decoded.text.size(); }
    std::size_t lineAt(std::size_t offset) const {
        return kept ? lineOf(kept->bytes.view(), offset) : lineOf(decoded.text.view(), offset);
    }
    // The byte offset in the file (after its mark) of a unit offset.
    std::uint64_t byteOffsetAt(std::size_t offset) const {
        if (kept) return offset;
        return encodedLength(decoded.text.view().substr(0, offset), decoded.encoding);
    }
};

// What the lines before the header took out of a text.
struct Trimmed {
    std::size_t lines = 0;  // lines skipped, which every line number in a message adds
    std::size_t units = 0;  // their units, which every byte offset adds
};

// Whether the read in turn may keep a file's bytes under layout: a
// delimited one with an ASCII separator, the encoding guessed.
bool keepsBytes(const StatementLayout& layout, CharacterSet characterSet) {
    return layout.delimited() && separatorFitsBytes({layout.separator, true}) &&
           characterSet == CharacterSet::Automatic;
}

[[noreturn]] void throwTooManyColumns(const std::string& label, ReaderPlace place) {
    throwReaderError(ReaderErrorKind::TooManyColumns,
                     "文件" + label + "第" + std::to_string(place.line) + "行超过了" + std::to_string(kMostColumns) +
                         "列,无法读入!",
                     place);
}

[[noreturn]] void throwUnclosedQuote(const std::string& label, ReaderPlace place) {
    throwReaderError(ReaderErrorKind::UnclosedQuote,
                     "文件" + label + "第" + std::to_string(place.line) + "行的引号没有结束,无法读入!", place);
}

// Produces the decoded text of the file being read; called again, on an
// error only, to count lines in text the scan has not touched.
using DecodeText = std::function<FileText()>;

[[noreturn]] void throwTooLarge(const std::string& label) {
    throwReaderError(ReaderErrorKind::TooLarge, "文件" + label + "太大,无法读入!");
}

// The decoded text with the lines before the header taken out.
template <class Unit>
Trimmed trimmedAndSkipped(core::LargeArray<Unit>& text, const StatementLayout& layout) {
    std::size_t size = text.size();
    while (size && text.data()[size - 1] == 0x1A) --size;  // DOS end-of-file mark
    text.setSize(size);
    Trimmed trimmed;
    trimmed.lines = skipLeadingLines(text, layout.reading.skipLines);
    trimmed.units = size - text.size();
    return trimmed;
}

FileText checkedText(const DecodeText& decode, const StatementLayout& layout, const std::string& label,
                     Trimmed* skipped = nullptr) {
    FileText file = decode();
    if (file.size() >= std::numeric_limits<std::uint32_t>::max()) throwTooLarge(label);
    if (!file.kept && file.decoded.containsNul) {
        const std::u16string_view text = file.decoded.text.view();
        const std::size_t nul = std::min(text.find(u'\0'), text.size());
        throwReaderError(ReaderErrorKind::NulCharacter, "文件" + label + "含有空字符,不是文本文件,无法读入!",
                         ReaderPlace{file.lineAt(nul), file.byteOffsetAt(nul)});
    }
    const Trimmed trimmed =
        file.kept ? trimmedAndSkipped(file.kept->bytes, layout) : trimmedAndSkipped(file.decoded.text, layout);
    if (skipped) *skipped = trimmed;
    return file;
}

// The place of a unit offset into the text after the lines before the
// header, found in fresh decodings: the scan that met the fault may have
// closed up quoted values, and the lines before the header are gone from it.
ReaderPlace placeOf(const DecodeText& decode, const StatementLayout& layout, const std::string& label,
                    std::size_t offset) {
    Trimmed trimmed;
    const FileText fresh = checkedText(decode, layout, label, &trimmed);
    const std::size_t line = trimmed.lines + fresh.lineAt(offset);
    return {line, decode().byteOffsetAt(trimmed.units + offset)};
}

// The whole file's bytes under a chosen character set.
DecodedText decodeChosen(std::FILE* file, std::size_t sizeHint, CharacterSet characterSet, const std::string& path) {
    std::string bytes(sizeHint, '\0');
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    char buffer[1 << 16];
    std::size_t got;
    while (!std::ferror(file) && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
    if (std::ferror(file)) throwReaderError(ReaderErrorKind::CannotRead, "无法读入文件" + path + "!");
    if (bytes.size() >= std::numeric_limits<std::uint32_t>::max()) throwTooLarge(path);
    return decodeInCharacterSet(bytes, characterSet, path);
}

// A statement file opened once for the whole read: its descriptor and its
// size at the open go to the read in pieces, and the read in turn decodes it
// from its start, again on an error to count lines.
class OpenedFile {
public:
    // Throws the file's own failures: a directory, cannot be opened, too large.
    explicit OpenedFile(const std::string& path) : path_(path) {
        std::error_code error;
        if (std::filesystem::is_directory(path, error))
            throwReaderError(ReaderErrorKind::NotATextFile, path + "是一个目录,不是文本文件,无法打开!");
        file_ = openRegularFile(path, &size_);
        if (!file_) throwReaderError(ReaderErrorKind::CannotOpen, "无法打开文件" + path + "!");
        if (size_ >= std::numeric_limits<std::uint32_t>::max()) {
            std::fclose(file_);
            throwTooLarge(path);
        }
    }
    ~OpenedFile() { std::fclose(file_); }
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    int descriptor() const { return ::fileno(file_); }
    std::uint64_t size() const { return size_; }

    // The decoding from the file's start, its bytes kept where keepBytes
    // allows and they are UTF-8; throws when it cannot be read.
    FileText decode(CharacterSet characterSet, bool keepBytes) {
        rewind();
        if (keepBytes) {
            KeptFile kept = keepUtf8File(file_, static_cast<std::size_t>(size_));
            if (kept.kept) return {{}, std::move(kept.kept)};
            // Not kept: decoded from the start as any other file.
            if (!kept.read) throwReaderError(ReaderErrorKind::CannotRead, "无法读入文件" + path_ + "!");
            rewind();
        }
        std::optional<DecodedText> decoded;
        if (characterSet == CharacterSet::Automatic)
            decoded = decodeStatementFile(file_, static_cast<std::size_t>(size_));
        else
            decoded = decodeChosen(file_, static_cast<std::size_t>(size_), characterSet, path_);
        if (!decoded) throwReaderError(ReaderErrorKind::CannotRead, "无法读入文件" + path_ + "!");
        return {std::move(*decoded), std::nullopt};
    }

private:
    void rewind() {
        if (std::fseek(file_, 0, SEEK_SET) != 0) throwReaderError(ReaderErrorKind::CannotRead, "无法读入文件" + path_ + "!");
        std::clearerr(file_);
    }

    std::string path_;
    std::FILE* file_ = nullptr;
    std::uint64_t size_ = 0;
};

DelimitedDialect dialectOf(const StatementLayout& layout) { return {layout.separator, true}; }

void checkDeclaredCount(const StatementLayout& layout, const std::string& label) {
    if (layout.columns.size() > static_cast<std::size_t>(kMostColumns))
        throwReaderError(ReaderErrorKind::TooManyColumns,
                         "文件" + label + "的打开方式超过了" + std::to_string(kMostColumns) + "列,无法读入!");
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
        throwReaderError(ReaderErrorKind::TooManyColumns,
                         "文件" + label + "超过了" + std::to_string(kMostColumns) + "列,无法读入!");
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
template <class Unit>
std::size_t widestRow(core::LargeArray<Unit>& text, const DecodeText& decode, const StatementLayout& layout,
                      const std::string& label) {
    ColumnCounter<Unit> counter(kMostColumns);
    const ScanOutcome outcome = scanDelimited(text.data(), text.size(), dialectOf(layout), counter);
    if (counter.tooWide)
        throwTooManyColumns(label,
                            placeOf(decode, layout, label, static_cast<std::size_t>(counter.tooWide - text.data())));
    if (!outcome.ok) throwUnclosedQuote(label, placeOf(decode, layout, label, outcome.errorOffset));
    return static_cast<std::size_t>(counter.most);
}

// A delimited file's table over its text of Unit; ascii (bytes only): every
// byte is below 0x80.
template <class Unit>
StatementTable readDelimited(core::LargeArray<Unit>& text, bool ascii, const DecodeText& decode,
                             const StatementLayout& layout, const std::string& label) {
    // Delimited: the declared columns, else the header row's (learnt while
    // the table is built), else the widest row's.
    int columns = -1;
    if (!layout.columns.empty())
        columns = static_cast<int>(layout.columns.size());
    else if (!layout.header)
        columns = static_cast<int>(widestRow(text, decode, layout, label));
    BasicTableBuilder<Unit> builder(text, columns, layout.header, kMostColumns);
    const ScanOutcome outcome = scanDelimited(text.data(), text.size(), dialectOf(layout), builder);
    if (builder.tooWide() || !outcome.ok) {
        // The scan may have closed up quoted values: placeOf counts lines in
        // a fresh decoding.
        if (builder.tooWide())
            throwTooManyColumns(label,
                                placeOf(decode, layout, label, static_cast<std::size_t>(builder.tooWide() - text.data())));
        throwUnclosedQuote(label, placeOf(decode, layout, label, outcome.errorOffset));
    }
    std::vector<std::u16string> names;
    if (!layout.columns.empty())
        names = declaredNames(layout);
    else if (layout.header)
        names = headerNames(builder.headerTexts());
    else
        names = defaultNames(static_cast<std::size_t>(columns));
    return builder.finish(std::move(names), ascii);
}

StatementTable readText(const DecodeText& decode, const StatementLayout& layout, const std::string& label) {
    FileText file = checkedText(decode, layout, label);
    checkDeclaredCount(layout, label);
    if (file.kept) return readDelimited(file.kept->bytes, file.kept->ascii, decode, layout, label);
    StatementText& text = file.decoded.text;
    if (!layout.delimited()) {
        const std::vector<FixedSpan> spans = fixedSpansOf(text, layout, label);
        std::vector<std::u16string> names = fixedNames(text, layout, spans);
        TableBuilder builder(text, static_cast<int>(names.size()), layout.header, kMostColumns);
        splitFixed(text.data(), text.size(), spans, builder);
        return builder.finish(std::move(names));
    }
    return readDelimited(text, false, decode, layout, label);
}

template <class Unit>
std::vector<std::u16string> discoverDelimited(core::LargeArray<Unit>& text, const DecodeText& decode,
                                              const StatementLayout& layout, const std::string& label) {
    if (!layout.columns.empty()) return declaredNames(layout);
    if (!layout.header) return defaultNames(widestRow(text, decode, layout, label));
    HeaderReader<Unit> header;
    const ScanOutcome outcome = scanDelimited(text.data(), text.size(), dialectOf(layout), header);
    if (!outcome.ok) throwUnclosedQuote(label, placeOf(decode, layout, label, outcome.errorOffset));
    if (header.texts.size() > static_cast<std::size_t>(kMostColumns))
        throwTooManyColumns(label,
                            placeOf(decode, layout, label, static_cast<std::size_t>(header.rowStart - text.data())));
    return headerNames(header.texts);
}

std::vector<std::u16string> discoverColumns(const DecodeText& decode, const StatementLayout& layout,
                                            const std::string& label) {
    FileText file = checkedText(decode, layout, label);
    checkDeclaredCount(layout, label);
    if (file.kept) return discoverDelimited(file.kept->bytes, decode, layout, label);
    StatementText& text = file.decoded.text;
    if (!layout.delimited()) return fixedNames(text, layout, fixedSpansOf(text, layout, label));
    return discoverDelimited(text, decode, layout, label);
}

FileText decodeBytes(std::string_view bytes, const StatementLayout& layout, const std::string& label) {
    if (keepsBytes(layout, layout.reading.characterSet))
        if (std::optional<KeptBytes> kept = keepUtf8Bytes(bytes)) return {{}, std::move(kept)};
    if (layout.reading.characterSet == CharacterSet::Automatic) return {decodeStatementBytes(bytes), std::nullopt};
    return {decodeInCharacterSet(bytes, layout.reading.characterSet, label), std::nullopt};
}

// The file's own failures (a directory, cannot be opened, too large, a read
// error) come before those of its section; the section decides the
// encoding, so it is read first and its failure held back. "Schema.ini" is
// read and the file opened once: the read in pieces (inPieces, given the
// opened file under its layout) goes first, and where it leaves the file to
// the read in turn (std::nullopt), that reads the same opened file. What the
// read in pieces throws (out of memory above all) is no reason to read in
// turn and goes to the caller.
template <class Read, class InPieces>
auto readFileUnderLayout(const std::string& directory, const std::string& fileName, const InPieces& inPieces,
                         const Read& read) -> decltype(read(DecodeText(), StatementLayout(), std::string())) {
    const std::string path = directory + fileName;
    std::optional<StatementLayout> layout;
    std::exception_ptr layoutFailure;
    try {
        layout = readStatementLayout(directory, fileName);
    } catch (...) {
        layoutFailure = std::current_exception();
    }
    OpenedFile opened(path);
    if (layout)
        if (auto result = inPieces(opened.descriptor(), opened.size(), *layout)) return std::move(*result);
    const CharacterSet characterSet = layout ? layout->reading.characterSet : CharacterSet::Automatic;
    const bool keepBytes = layout && keepsBytes(*layout, characterSet);
    FileText first = opened.decode(characterSet, keepBytes);
    if (layoutFailure) std::rethrow_exception(layoutFailure);
    bool firstCall = true;
    return read(
        [&] {
            if (!firstCall) return opened.decode(characterSet, keepBytes);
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
    return readStatementFile(directory, fileName,
                             [split](int fd, std::uint64_t size, const StatementLayout& layout) {
                                 return split.pieces > 1 ? readOpenedFileInPieces(fd, size, layout, split)
                                                         : std::optional<StatementTable>();
                             });
}

StatementTable readStatementFile(const std::string& directory, const std::string& fileName,
                                 const TableInPieces& inPieces) {
    return readFileUnderLayout(directory, fileName, inPieces, readText);
}

std::vector<std::u16string> discoverStatementFileColumns(const std::string& directory, const std::string& fileName,
                                                         PieceSplit split) {
    return readFileUnderLayout(
        directory, fileName,
        [split](int fd, std::uint64_t size, const StatementLayout& layout) {
            return split.pieces > 1 ? discoverOpenedFileColumnsInPieces(fd, size, layout, split)
                                    : std::optional<std::vector<std::u16string>>();
        },
        discoverColumns);
}

}  // namespace brevantor::statement
