// The preview of a statement file's first lines; see StatementPreview.h.
#include "openfile/StatementPreview.h"

#include "core/RuntimeError.h"
#include "statement/CharacterSet.h"
#include "statement/StatementReader.h"
#include "statement/StatementText.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace brevantor::openfile {

namespace {

// Whether the bytes are UTF-16 text: chosen so, or marked so, or holding
// the zero bytes of UTF-16 text without a mark.
bool wideText(std::string_view bytes, statement::CharacterSet chosen) {
    using statement::CharacterSet;
    if (chosen == CharacterSet::Utf16Le || chosen == CharacterSet::Utf16Be) return true;
    if (chosen != CharacterSet::Automatic) return false;
    if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") return true;
    const std::string_view head = bytes.substr(0, 4096);
    return std::count(head.begin(), head.end(), '\0') * 4 > static_cast<std::ptrdiff_t>(head.size());
}

// The bytes up to and including the last line break. A line feed byte
// never stands inside a UTF-8 or GB18030 character; in UTF-16 text it is
// the unit 0x000A at an even offset, in either byte order.
std::string_view wholeLines(std::string_view bytes, bool wide) {
    if (!wide) {
        const std::size_t at = bytes.rfind('\n');
        return at == std::string_view::npos ? bytes : bytes.substr(0, at + 1);
    }
    for (std::size_t i = bytes.size() & ~std::size_t(1); i >= 2; i -= 2) {
        const char a = bytes[i - 2], b = bytes[i - 1];
        if ((a == '\n' && b == '\0') || (a == '\0' && b == '\n')) return bytes.substr(0, i);
    }
    return bytes;
}

// The text's lines as the reader counts the lines it skips: each ends at
// CR LF, LF or CR.
std::vector<std::u16string> splitLines(std::u16string_view text, std::size_t most) {
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size() && lines.size() < most; ++i) {
        if (text[i] != u'\r' && text[i] != u'\n') continue;
        lines.emplace_back(text.substr(start, i - start));
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < text.size() && lines.size() < most) lines.emplace_back(text.substr(start));
    return lines;
}

std::u16string decoded(std::string_view bytes, statement::CharacterSet chosen, const std::string& label) {
    if (chosen == statement::CharacterSet::Automatic)
        return std::u16string(statement::decodeStatementBytes(bytes).text.view());
    return std::u16string(statement::decodeInCharacterSet(bytes, chosen, label).text.view());
}

}  // namespace

std::optional<FirstBytes> readFirstBytes(const std::string& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return std::nullopt;
    FirstBytes first;
    first.bytes.assign(kPreviewBytes + 1, '\0');
    const std::size_t read = std::fread(first.bytes.data(), 1, first.bytes.size(), file.get());
    if (std::ferror(file.get())) return std::nullopt;
    first.whole = read <= kPreviewBytes;
    first.bytes.resize(std::min(read, kPreviewBytes));
    return first;
}

std::string_view completeLines(const FirstBytes& first, statement::CharacterSet chosen) {
    return first.whole ? std::string_view(first.bytes) : wholeLines(first.bytes, wideText(first.bytes, chosen));
}

StatementPreview previewStatement(const FirstBytes& first, const statement::StatementLayout& layout,
                                  const std::string& label) {
    StatementPreview preview;
    try {
        const std::string_view bytes = completeLines(first, layout.reading.characterSet);
        const std::vector<std::u16string> lines =
            splitLines(decoded(bytes, layout.reading.characterSet, label),
                       std::min<std::size_t>(static_cast<std::size_t>(layout.reading.skipLines), kPreviewRows));
        for (std::size_t i = 0; i < lines.size(); ++i)
            preview.lines.push_back({PreviewLine::Kind::Skipped, i + 1, lines[i], {}});

        const statement::StatementTable table = statement::readStatementBytes(bytes, layout, label);
        preview.columns = table.columnCount();
        if (layout.header) {
            PreviewLine header{PreviewLine::Kind::Header, 0, {}, {}};
            for (int c = 0; c < table.columnCount(); ++c) header.cells.push_back(table.columnName(c));
            preview.lines.push_back(std::move(header));
        }
        for (std::size_t r = 0; r < table.rowCount() && r < kPreviewRows; ++r) {
            PreviewLine row{PreviewLine::Kind::Row, r + 1, {}, {}};
            for (int c = 0; c < table.columnCount(); ++c) row.cells.push_back(table.value(r, c).value_or(u""));
            preview.lines.push_back(std::move(row));
        }
    } catch (const std::exception& failure) {
        preview.failure = core::toRuntimeError(failure, "dlgOpenType").description();
    }
    return preview;
}

}  // namespace brevantor::openfile
