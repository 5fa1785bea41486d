// A workbook's sheet as comma-separated text; see WorkbookConversion.h.
#include "conversion/WorkbookConversion.h"

#include "conversion/detail/XlsWorkbook.h"
#include "conversion/detail/XlsxWorkbook.h"
#include "conversion/TextTableWriter.h"

#include <cstdio>
#include <memory>
#include <string_view>
#include <sys/stat.h>

namespace brevantor::conversion {

namespace {

// Opens a workbook by its leading bytes, puts the matching reader behind one set of calls, and
// either lists the sheets or streams one sheet to a descriptor as comma-separated text. Encrypted
// and unknown files are refused before a reader is made. When writing, the sheet is looked up and
// the text bound is set before the first row, and the text is finished only after the last one.
enum class WorkbookKind { Xlsx, Xls, Encrypted, Unknown };

// The kind by the first bytes; an OLE2 compound file is an encrypted .xlsx
// when its directory names the stream "EncryptedPackage".
WorkbookKind kindOf(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return WorkbookKind::Unknown;
    std::string bytes(8, '\0');
    // Cut to what was read, so a file shorter than eight bytes cannot match the compound file
    // signature by its padding.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    WorkbookKind kind = WorkbookKind::Unknown;
    // The second signature is that of a zip archive with no entries.
    if (bytes.rfind("PK\x03\x04", 0) == 0 || bytes.rfind("PK\x05\x06", 0) == 0) {
        kind = WorkbookKind::Xlsx;
    } else if (bytes == std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) {
        kind = WorkbookKind::Xls;
        static const std::u16string_view name = u"EncryptedPackage";
        // The name's own memory serves as the search pattern, which matches UTF-16 LE on a
        // little-endian machine: 16 units, 32 bytes.
        const std::string wanted(reinterpret_cast<const char*>(name.data()), name.size() * 2);  // UTF-16 LE
        std::string window;
        char buffer[1 << 16];
        std::size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
            window.append(buffer, got);
            if (window.find(wanted) != std::string::npos) {
                kind = WorkbookKind::Encrypted;
                break;
            }
            // Keeps the last 32 bytes, so that a name split between two reads is still found,
            // while memory stays near one buffer.
            window.erase(0, window.size() > wanted.size() ? window.size() - wanted.size() : 0);
        }
    }
    std::fclose(file);
    return kind;
}

// One of the two readers behind the same calls.
class AnyWorkbook {
public:
    AnyWorkbook(const std::string& path, const WorkbookLimits& limits) {
        struct stat info {};
        // Only a regular file: a FIFO would hold the reader for ever.
        if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) throwDamagedWorkbook(path);
        // The two refusals do not return, so after construction exactly one of xlsx_ and xls_ is
        // set. The calls below test only xlsx_ and rely on this.
        switch (kindOf(path)) {
            case WorkbookKind::Xlsx: xlsx_ = std::make_unique<XlsxWorkbook>(path, limits); break;
            case WorkbookKind::Xls: xls_ = std::make_unique<XlsWorkbook>(path); break;
            case WorkbookKind::Encrypted: throwEncryptedWorkbook(path);
            case WorkbookKind::Unknown: throwDamagedWorkbook(path);
        }
    }
    std::vector<std::string> sheetNames() const { return xlsx_ ? xlsx_->sheetNames() : xls_->sheetNames(); }
    std::uint64_t inflatedSize() const { return xlsx_ ? xlsx_->inflatedSize() : xls_->inflatedSize(); }
    void readSheet(std::size_t index, const WorkbookRowSink& sink) {
        if (xlsx_)
            xlsx_->readSheet(index, sink);
        else
            xls_->readSheet(index, sink);
    }

private:
    std::unique_ptr<XlsxWorkbook> xlsx_;
    std::unique_ptr<XlsWorkbook> xls_;
};

}  // namespace

std::vector<std::string> readWorkbookSheetNames(const std::string& path, const WorkbookLimits& limits) {
    return AnyWorkbook(path, limits).sheetNames();
}

void writeWorkbookText(const std::string& path, const std::string& sheet, const WorkbookLimits& limits, int fd,
                       const std::string& directory) {
    AnyWorkbook workbook(path, limits);
    const std::vector<std::string> names = workbook.sheetNames();
    std::size_t index = 0;
    // With no name given, index stays 0, the first sheet. Otherwise the match is exact, letter
    // case included.
    if (!sheet.empty()) {
        while (index < names.size() && names[index] != sheet) ++index;
        if (index == names.size()) throw WorkbookError("工作簿" + path + "中没有工作表" + sheet + "!");
    }
    const std::uint64_t bound = workbookTextBound(limits, workbook.inflatedSize());
    TextTableWriter text(fd, directory);
    // The callback holds bound and path by reference; both outlive the writer.
    text.limitTo(bound, [&] { throwWorkbookTextTooLarge(path, bound); });
    std::uint32_t written = 0;  // rows written, as lines
    workbook.readSheet(index, [&](std::uint32_t row, const std::vector<std::string_view>& cells) {
        for (; written + 1 < row; ++written) text.endLine();  // rows Excel shows empty
        for (const std::string_view cell : cells) text.field(cell);
        text.endLine();
        // Keeps line n equal to row n. After row 1, row 4 first writes two empty lines and then
        // its own, leaving written at 4. The maximum stops a repeated or earlier row from moving
        // the count back.
        written = std::max(written, row);
    });
    // Reached only when the whole sheet was read; a refusal thrown from a row skips it.
    text.finish();
}

}  // namespace brevantor::conversion
