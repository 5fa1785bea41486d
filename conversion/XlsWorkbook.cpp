// The .xls reader; see XlsWorkbook.h.
#include "conversion/detail/XlsWorkbook.h"

#include "conversion/detail/CompoundFileCheck.h"
#include "conversion/detail/WorkbookCells.h"

#include <freexl.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace brevantor::conversion {

namespace {

// "09:30:00" → "9:30:00", as the system writes a time.
std::string withoutLeadingZero(std::string time) {
    // Only a full HH:MM:SS is shortened; text of another length passes unchanged.
    if (time.size() == 8 && time[0] == '0') time.erase(0, 1);
    return time;
}

// Brings a cell to text by its stored type. Null text becomes empty, and so does a type with no
// case here, which readSheet then treats as an empty cell.
std::string cellText(const FreeXL_CellValue& value) {
    switch (value.type) {
        case FREEXL_CELL_INT: return std::to_string(value.value.int_value);
        case FREEXL_CELL_DOUBLE: return numberText(value.value.double_value);
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE: return value.value.text_value ? value.value.text_value : "";
        case FREEXL_CELL_DATETIME: {
            const std::string text = value.value.text_value ? value.value.text_value : "";
            // Ten characters of date and one separator come before the time, and substr would
            // throw on a shorter text. 2024-06-01 09:30:00 becomes 2024-06-01 9:30:00.
            if (text.size() < 11) return text;
            return text.substr(0, 10) + " " + withoutLeadingZero(text.substr(11));
        }
        case FREEXL_CELL_TIME: return withoutLeadingZero(value.value.text_value ? value.value.text_value : "");
        default: return {};
    }
}

}  // namespace

XlsWorkbook::XlsWorkbook(const std::string& path) : path_(path) {
    {
        std::ifstream in(path, std::ios::binary);
        // The whole file is read so that its directory can be checked before FreeXL opens it. The
        // enclosing block frees these bytes before that.
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        if (!in.good() && !in.eof()) throwDamagedWorkbook(path);
        if (!compoundDirectoryIsSound(bytes)) throwDamagedWorkbook(path);
    }
    const int opened = freexl_open(path.c_str(), &handle_);
    // The handle is closed even when opening failed; a constructor that
    // throws runs no destructor, so every refusal below closes it too.
    struct CloseOnFailure {
        const void*& handle;
        bool armed = true;
        ~CloseOnFailure() {
            if (armed && handle) freexl_close(handle);
            if (armed) handle = nullptr;
        }
    } guard{handle_};
    if (opened != FREEXL_OK) throwDamagedWorkbook(path);
    unsigned int info = 0;
    // The password mark is looked at before the sheets are, so a protected workbook gets its own
    // message and not the one for damage.
    if (freexl_get_info(handle_, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        throwEncryptedWorkbook(path);
    unsigned int count = 0;
    if (freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK || count == 0)
        throwDamagedWorkbook(path);
    for (unsigned short i = 0; i < count; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(handle_, i, &name) != FREEXL_OK) throwDamagedWorkbook(path);
        // A missing name is kept as an empty one, so that positions in names_ stay equal to
        // FreeXL's sheet indexes, which readSheet relies on.
        names_.emplace_back(name ? name : "");
    }
    std::error_code error;
    size_ = std::filesystem::file_size(path, error);
    if (error) size_ = 0;
    // Must come last: from here on the destructor closes the handle, and disarming earlier would
    // leak it on a refusal.
    guard.armed = false;
}

XlsWorkbook::~XlsWorkbook() {
    if (handle_) freexl_close(handle_);
}

void XlsWorkbook::readSheet(std::size_t index, const WorkbookRowSink& sink) {
    // FreeXL reads cells from the active sheet, so selecting it must come before the dimensions
    // and the cells.
    if (freexl_select_active_worksheet(handle_, static_cast<unsigned short>(index)) != FREEXL_OK)
        throwDamagedWorkbook(path_);
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(handle_, &rows, &columns) != FREEXL_OK) throwDamagedWorkbook(path_);
    if (rows > kMostWorkbookRows) throwTooManyWorkbookRows(path_, names_.at(index));
    std::vector<std::pair<unsigned short, std::string>> texts;  // a row's cells that are not empty
    std::vector<std::string_view> cells;
    for (unsigned int r = 0; r < rows; ++r) {
        texts.clear();
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue value;
            if (freexl_get_cell_value(handle_, r, c, &value) != FREEXL_OK) throwDamagedWorkbook(path_);
            std::string text = cellText(value);
            // Empty cells are passed over before the width test, so blank ones far to the right do
            // not refuse the sheet.
            if (text.empty()) continue;
            // c counts from 0, so 254 (column IU) is the last one allowed; text at 255 is refused
            // and named as column IV.
            if (c >= kMostStatementColumns)
                throwTooWideWorkbookRow(path_, names_.at(index), workbookCellName(c + 1u, r + 1));
            texts.emplace_back(c, std::move(text));
        }
        // Sized to the last cell with text: texts in columns A and D give four views, the middle
        // two empty. A row with no text gives none, yet is still handed on.
        cells.assign(texts.empty() ? 0 : texts.back().first + 1u, std::string_view());
        // The views point into texts, which must stay unchanged until sink returns; the next row
        // clears it.
        for (const auto& [c, text] : texts) cells[c] = text;
        sink(r + 1, cells);
    }
}

}  // namespace brevantor::conversion
