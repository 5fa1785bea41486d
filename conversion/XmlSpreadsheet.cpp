// The reading of Excel 2003 XML spreadsheets; see XmlSpreadsheet.h.
#include "conversion/detail/XmlSpreadsheet.h"

#include "conversion/detail/WorkbookCells.h"
#include "conversion/detail/XmlStream.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace brevantor::conversion {

namespace {

// A whole number attribute; std::nullopt when it is none.
std::optional<long long> number(const char* text) {
    if (!text) return std::nullopt;
    long long value = 0;
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, value);
    // "12x", " 12" and a value out of range count as no number, so callers treat such an attribute
    // as absent.
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// A number as Excel shows it: rounded to fifteen significant digits, then
// the shortest text of that.
std::string shownSpreadsheetNumber(std::string_view stored) {
    const std::string text(stored);
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // An empty text, or one with anything after the number, is returned as it is stored.
    if (end == text.c_str() || *end != '\0') return text;
    char rounded[40];
    // Fifteen digits drop the noise of binary fractions: 0.30000000000000004 becomes "0.3".
    std::snprintf(rounded, sizeof rounded, "%.15g", value);
    return numberText(std::strtod(rounded, nullptr));
}

// The first 19 characters reach to the seconds. Of those, a time of midnight is cut off as well,
// which leaves the 10 characters of the date alone. A value that shownIsoDate does not accept is
// returned whole, with its milliseconds.
std::string shownDateTime(std::string_view stored) {
    std::string_view iso = stored;
    if (iso.size() > 19) iso = iso.substr(0, 19);  // milliseconds
    if (iso.size() == 19 && iso.substr(10) == "T00:00:00") iso = iso.substr(0, 10);
    const auto shown = shownIsoDate(iso);
    return shown ? *shown : std::string(stored);
}

// Collects the sheet names and, given a sink, the rows of one sheet in a single pass. Rows go to
// the sink while the document is still being parsed. A merged value is repeated in all the cells
// it covers, to the right at once and below through covering_.
class SpreadsheetReader : public XmlHandler {
public:
    SpreadsheetReader(const std::string& path, std::size_t wanted, const TextRowSink* sink)
        : path_(path), wanted_(wanted), sink_(sink), xml_(*this) {}

    void read(std::string_view document) {
        if (!xml_.feed(document.data(), document.size(), true)) {
            // Asked first, since a refused document type also makes feed fail and would otherwise
            // be reported as a format error.
            if (xml_.refusedDocumentType())
                throw WorkbookError("Excel 2003 XML工作簿" + path_ +
                                    "含有文档类型定义(DTD)或实体声明,为安全起见不予打开!");
            throw WorkbookError("文件" + path_ + "不是有效的Excel 2003 XML工作簿:第" + std::to_string(xml_.line()) +
                                "行的XML格式不正确,文件可能已损坏或被截断!");
        }
        if (names_.empty()) throwDamagedWorkbook(path_);
    }

    const std::vector<std::string>& names() const { return names_; }

    void start(std::string_view name, const XmlAttributes& attributes) override {
        // Counted before any return and taken back at the end of end(), so that a closing tag can
        // be matched with its opening one by depth alone.
        ++depth_;
        if (dataDepth_) return;  // rich text inside Data: only its text counts
        if (name == "Worksheet" && !sheetDepth_) {
            // A sheet without a name is called after its position, "Sheet2" for the second.
            const char* sheetName = attributes.anyValue("Name");
            names_.push_back(sheetName ? sheetName : "Sheet" + std::to_string(names_.size() + 1));
            sheetDepth_ = depth_;
            // Without a sink no sheet is wanted, and only the names are gathered.
            inWanted_ = sink_ && names_.size() - 1 == wanted_;
            row_ = 0;
            covering_.clear();
            lastCoveredRow_ = 0;
            return;
        }
        if (!inWanted_) return;
        if (name == "Row") {
            startRow(attributes);
        } else if (name == "Cell" && inRow_) {
            startCell(attributes);
        } else if (name == "Data" && inCell_) {
            dataDepth_ = depth_;
            const char* type = attributes.anyValue("Type");
            type_ = type ? type : "String";
            value_.clear();
        }
    }

    void text(std::string_view characters) override {
        if (dataDepth_) value_.append(characters);
    }

    void end(std::string_view name) override {
        // depth_ is at least 1 here, so a dataDepth_ of 0, outside Data, never matches. An element
        // nested in Data has a greater depth and passes without effect.
        if (dataDepth_ == depth_) {
            dataDepth_ = 0;
            if (type_ == "Number")
                cellValue_ = shownSpreadsheetNumber(value_);
            else if (type_ == "DateTime")
                cellValue_ = shownDateTime(value_);
            else if (type_ == "Boolean")
                cellValue_ = value_ == "1" || value_ == "true" ? "True" : "False";
            else
                cellValue_ = value_;
        } else if (!dataDepth_ && inWanted_) {
            if (name == "Cell" && inCell_)
                endCell();
            else if (name == "Row" && inRow_)
                endRow();
        }
        if (sheetDepth_ == depth_) {
            // A merge may reach below the last <Row>. The bound lies past the last possible row,
            // so all the rows still covered are emitted.
            if (inWanted_) flushCoveredRowsBefore(kMostWorkbookRows + 1ull);
            sheetDepth_ = 0;
            inWanted_ = false;
        }
        --depth_;
    }

private:
    // A merged value that covers a position in the rows below: up to
    // lastRow (0: none), by column from 1.
    struct Covering {
        std::uint64_t lastRow = 0;
        std::string value;
    };

    void startRow(const XmlAttributes& attributes) {
        std::uint64_t row = row_ + 1;
        if (const auto index = number(attributes.anyValue("Index")); index && *index > 0)
            row = static_cast<std::uint64_t>(*index);
        // Rows only move forward: with row_ at 5, an Index of 3 gives row 6.
        if (row <= row_) row = row_ + 1;
        if (row > kMostWorkbookRows) throwTooManyWorkbookRows(path_, names_.back());
        // Must come before row_ changes, since it starts from the previous row. If a merge in row
        // 2 reaches to row 5 and the next Row has Index 7, rows 3, 4 and 5 are emitted here.
        flushCoveredRowsBefore(row);
        row_ = row;
        cells_.clear();
        column_ = 0;
        inRow_ = true;
        // The covered values go in first, so a cell that the row itself places in such a column
        // overwrites them.
        fillCovered();
    }

    void startCell(const XmlAttributes& attributes) {
        // Without an Index the cell moves past columns covered from above: if column 1 is covered,
        // the first cell of the row lands in column 2. An Index is taken as it stands, though
        // never left of the next column.
        std::uint64_t column = nextFree(column_ + 1);
        if (const auto index = number(attributes.anyValue("Index")); index && *index > 0)
            column = std::max<std::uint64_t>(static_cast<std::uint64_t>(*index), column_ + 1);
        const auto across = number(attributes.anyValue("MergeAcross"));
        const auto down = number(attributes.anyValue("MergeDown"));
        cellColumn_ = column;
        across_ = across && *across > 0 ? static_cast<std::uint64_t>(*across) : 0;
        down_ = down && *down > 0 ? static_cast<std::uint64_t>(*down) : 0;
        // Both parts of each sum come from checked positive values of at most 63 bits, so the
        // unsigned sums cannot wrap.
        if (column + across_ > kMostWorkbookColumns || row_ + down_ > kMostWorkbookRows)
            throw WorkbookError("工作簿" + path_ + "的工作表" + names_.back() + "超出了Excel的行列范围,无法打开!");
        cellValue_.clear();
        inCell_ = true;
    }

    void endCell() {
        inCell_ = false;
        const std::uint64_t last = cellColumn_ + across_;
        for (std::uint64_t c = cellColumn_; c <= last; ++c) put(c, cellValue_);
        // With MergeAcross 2 and MergeDown 1, a cell in row 5, column 2 has filled columns 2 to 4
        // above, and now marks the same columns as covered up to row 6. Slot 0 of covering_ is not
        // used, as columns count from 1.
        if (down_) {
            if (covering_.size() <= last) covering_.resize(last + 1);
            for (std::uint64_t c = cellColumn_; c <= last; ++c) covering_[c] = {row_ + down_, cellValue_};
            lastCoveredRow_ = std::max(lastCoveredRow_, row_ + down_);
        }
        // The next cell starts after the whole merged width.
        column_ = last;
    }

    void endRow() {
        inRow_ = false;
        emit(row_);
    }

    void put(std::uint64_t column, const std::string& value) {
        if (cells_.size() < column) cells_.resize(column);
        cells_[column - 1] = value;
    }

    // The first column from column on that no merge from above covers.
    std::uint64_t nextFree(std::uint64_t column) const {
        while (column < covering_.size() && covering_[column].lastRow >= row_ && covering_[column].lastRow) ++column;
        return column;
    }

    // The covered cells of the current row take their merged values.
    void fillCovered() {
        // Slots with no merge hold lastRow 0, which is below any current row, and are passed over.
        for (std::uint64_t column = 1; column < covering_.size(); ++column)
            if (covering_[column].lastRow >= row_) put(column, covering_[column].value);
    }

    // Rows skipped before row that merges from above still cover.
    void flushCoveredRowsBefore(std::uint64_t row) {
        // Stops at the last covered row, so a wide gap between two rows costs no more than the
        // merges that reach into it.
        while (row_ < lastCoveredRow_ && row_ + 1 < row) {
            ++row_;
            cells_.clear();
            fillCovered();
            emit(row_);
        }
    }

    void emit(std::uint64_t row) {
        while (!cells_.empty() && cells_.back().empty()) cells_.pop_back();
        // Trailing empty cells are gone by now, and a row left with none is not reported. sink_ is
        // set whenever this runs, since inWanted_ requires it.
        if (!cells_.empty()) (*sink_)(static_cast<std::uint32_t>(row), cells_);
    }

    const std::string& path_;
    std::size_t wanted_;
    const TextRowSink* sink_;  // nullptr: only the names are wanted
    XmlStream xml_;
    std::vector<std::string> names_;
    std::size_t depth_ = 0, sheetDepth_ = 0, dataDepth_ = 0;
    bool inWanted_ = false, inRow_ = false, inCell_ = false;
    std::uint64_t row_ = 0, column_ = 0, cellColumn_ = 0, across_ = 0, down_ = 0;
    std::vector<std::string> cells_;
    std::vector<Covering> covering_;  // by column
    std::uint64_t lastCoveredRow_ = 0;
    std::string type_, value_, cellValue_;
};

}  // namespace

bool looksLikeXmlSpreadsheet(std::string_view bytes) {
    // The byte order mark and leading white space are passed over, and then the text must open
    // with an XML declaration or the Workbook element. The markers below tell it from other XML
    // and are searched for in the whole text.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    while (!bytes.empty() && std::strchr(" \t\r\n", bytes.front())) bytes.remove_prefix(1);
    if (bytes.substr(0, 5) != "<?xml" && bytes.substr(0, 9) != "<Workbook" && bytes.substr(0, 12) != "<ss:Workbook")
        return false;
    return bytes.find("progid=\"Excel.Sheet\"") != std::string_view::npos ||
           bytes.find("urn:schemas-microsoft-com:office:spreadsheet") != std::string_view::npos;
}

std::vector<std::string> xmlSpreadsheetSheets(std::string_view document, const std::string& path) {
    // The document is parsed to its end even though only names are wanted, so damage anywhere in
    // it is reported here.
    SpreadsheetReader reader(path, 0, nullptr);
    reader.read(document);
    return reader.names();
}

void readXmlSpreadsheet(std::string_view document, const std::string& path, std::size_t index,
                        const TextRowSink& sink) {
    // An index past the last sheet gives no rows and no error. Rows may have reached the sink
    // before an error further down the document is thrown.
    SpreadsheetReader reader(path, index, &sink);
    reader.read(document);
}

}  // namespace brevantor::conversion
