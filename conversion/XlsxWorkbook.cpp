// The .xlsx reader; see XlsxWorkbook.h. The parts are found through the
// package's relationships (_rels/.rels names the workbook part, its own
// relationships name the sheets, the shared strings and the styles), not by
// fixed names, since writers other than Excel name them as they like.
#include "conversion/detail/XlsxWorkbook.h"

#include "conversion/detail/WorkbookCells.h"
#include "conversion/detail/XmlStream.h"

#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <optional>

namespace brevantor::conversion {

namespace {

// Opens a zip package of spreadsheet XML and hands the cells of one sheet to a sink, row by row,
// as text. The constructor adds up the sizes the archive declares; readWorkbook then follows the
// relationships and loads the shared strings and number styles before it parses the workbook part
// for the sheet list and date system. readSheet needs those tables: SheetReader resolves cells
// against them while parsePart inflates and parses the sheet. The texts are held until the sheet
// ends, because merged ranges come last, and handOn then calls the sink. The count of inflated
// bytes in State is shared by the parts.
struct SheetEntry {
    std::string name;
    std::string part;  // the worksheet part's name in the archive
};

struct Relationship {
    std::string type;    // the last segment of the relationship type
    std::string target;  // the part it names, resolved against the source's folder
};

// "xl/worksheets/../sharedStrings.xml" → "xl/sharedStrings.xml".
std::string normalizedPart(const std::string& folder, const std::string& target) {
    // A leading slash makes the target absolute from the package root, so the folder is left out:
    // "/xl/styles.xml" gives "xl/styles.xml" whatever the source. The slash itself goes too, since
    // names in the archive start without one.
    std::string joined = !target.empty() && target[0] == '/' ? target.substr(1) : folder + target;
    std::vector<std::string> segments;
    std::size_t start = 0;
    // start may equal the size, after a trailing slash or for an empty text; that gives one empty
    // segment, which is dropped, and then start passes the size and the loop ends.
    while (start <= joined.size()) {
        std::size_t slash = joined.find('/', start);
        if (slash == std::string::npos) slash = joined.size();
        const std::string segment = joined.substr(start, slash - start);
        if (segment == "..") {
            // At the root there is nothing left to drop, so "../../a.xml" from "xl/" gives
            // "a.xml".
            if (!segments.empty()) segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = slash + 1;
    }
    std::string part;
    for (const std::string& s : segments) part += (part.empty() ? "" : "/") + s;
    return part;
}

// Keeps the closing slash so that a name can be appended directly; a part in the root has the
// empty folder.
std::string folderOf(const std::string& part) {
    const std::size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// The relationships part of a part: "xl/workbook.xml" → "xl/_rels/workbook.xml.rels".
std::string relationshipsOf(const std::string& part) {
    // An empty source stands for the package itself: folder and name are both empty, which gives
    // "_rels/.rels".
    const std::string folder = folderOf(part);
    return folder + "_rels/" + part.substr(folder.size()) + ".rels";
}

// An absent attribute and an empty one both come back as the empty text.
std::string attributeText(const XmlAttributes& attributes, std::string_view name, bool prefixed = false) {
    const char* value = attributes.value(name, prefixed);
    return value ? std::string(value) : std::string();
}

// A whole number as the attributes carry it ("12"); 0 otherwise.
int wholeNumber(const char* text) {
    if (!text) return 0;
    int value = 0;
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, value);
    // The number must reach to the very end, so "12a" gives 0, as do "+3" and a value beyond int.
    return error == std::errc() && stop == end ? value : 0;
}

// A cell reference's column ("BC12" → 54) and row (12); 0 where missing.
void parseReference(std::string_view reference, std::uint32_t& column, std::uint32_t& row) {
    // The letters are base-26 digits that start at A = 1, so "AB7" gives column 1 * 26 + 2 = 28
    // and row 7. Digits alone, as a row's own reference has them, leave column at 0.
    column = 0;
    row = 0;
    std::size_t i = 0;
    for (; i < reference.size() &&
           ((reference[i] >= 'A' && reference[i] <= 'Z') || (reference[i] >= 'a' && reference[i] <= 'z'));
         ++i) {
        const char c = reference[i] >= 'a' ? static_cast<char>(reference[i] - 'a' + 'A') : reference[i];
        // Tested before the next multiplication, so that a long run of letters cannot overflow.
        // The column is pinned just past the limit, where callers can tell it from a valid one,
        // and row stays 0.
        if (column > kMostWorkbookColumns) {
            column = kMostWorkbookColumns + 1;
            return;
        }
        column = column * 26 + static_cast<std::uint32_t>(c - 'A' + 1);
    }
    // The loop tests the column before it adds a letter, so the value after the last letter still
    // needs this test.
    if (column > kMostWorkbookColumns) column = kMostWorkbookColumns + 1;
    // The row is pinned again after each digit, which keeps the next row * 10 small however many
    // digits follow.
    for (; i < reference.size() && reference[i] >= '0' && reference[i] <= '9'; ++i) {
        row = row * 10 + static_cast<std::uint32_t>(reference[i] - '0');
        if (row > kMostWorkbookRows + 1) row = kMostWorkbookRows + 1;  // beyond the limit: refused by the caller
    }
}

// The texts of <si> or <is>: its <t> elements, phonetic runs left out.
// start/end/text are called for the elements inside the item.
class StringItem {
public:
    void start(std::string_view name) {
        // phonetic_ is a depth; while it is above zero a <t> holds a reading aid and not the
        // cell's text. Rich text has a <t> for each run, and their pieces are joined in value_ in
        // document order.
        if (name == "rPh")
            ++phonetic_;
        else if (name == "t" && !phonetic_)
            inText_ = true;
    }
    void end(std::string_view name) {
        if (name == "rPh")
            --phonetic_;
        else if (name == "t")
            inText_ = false;
    }
    void text(std::string_view piece) {
        if (inText_) value_ += piece;
    }
    // The item's text, its escapes decoded; std::nullopt for an escaped NUL.
    std::optional<std::string> take() {
        auto decoded = unescapeWorkbookText(value_);
        // One StringItem serves item after item, so nothing of this one may stay behind.
        value_.clear();
        phonetic_ = 0;
        inText_ = false;
        return decoded;
    }

private:
    std::string value_;
    int phonetic_ = 0;
    bool inText_ = false;
};

// The shared strings in one buffer: item i is bytes [ends[i-1], ends[i]).
// An item that escapes a NUL is kept empty and remembered, so that the cell
// that uses it is refused by its name.
struct SharedStrings {
    std::string bytes;
    std::vector<std::uint64_t> ends;
    std::vector<std::uint32_t> withNul;  // ascending

    std::size_t size() const { return ends.size(); }
    // With the items "ab" and "cde", ends is {2, 5} and item 1 is the three bytes from 2. i must
    // be below size(), which is for the caller to check, and the view holds only until bytes
    // changes.
    std::string_view at(std::size_t i) const {
        const std::uint64_t from = i ? ends[i - 1] : 0;
        return std::string_view(bytes).substr(from, ends[i] - from);
    }
    // Needs withNul in ascending order, which readSharedStrings gives by appending each index as
    // its item ends.
    bool holdsNul(std::size_t i) const {
        return std::binary_search(withNul.begin(), withNul.end(), static_cast<std::uint32_t>(i));
    }
};

}  // namespace

// What is known of one open archive. The sheet list, the shared strings, the styles and the date
// system are filled by readWorkbook during construction and are only read afterwards.
struct XlsxWorkbook::State {
    std::string path;
    WorkbookLimits limits;
    zip_t* archive = nullptr;
    std::uint64_t declared = 0;  // bytes the entries declare
    // Grows with each parsePart call and is not set back, so the limit holds for the parts taken
    // together.
    std::uint64_t expanded = 0;  // bytes inflated so far
    std::vector<SheetEntry> sheets;
    SharedStrings sharedStrings;
    bool sharedStringsRead = false;
    std::vector<NumberShown> styles;  // by cell style index
    bool stylesRead = false;
    bool date1904 = false;

    ~State() {
        // Nothing is ever written to the archive, so it is discarded instead of closed with its
        // changes. The pointer is null when opening failed.
        if (archive) zip_discard(archive);
    }

    [[noreturn]] void damaged() const { throwDamagedWorkbook(path); }

    // Parses the part through handler as it is inflated; false when the
    // archive has no such part.
    bool parsePart(const std::string& name, XmlHandler& handler) {
        const zip_int64_t index = zip_name_locate(archive, name.c_str(), 0);
        if (index < 0) return false;
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0) damaged();
        if (stat.valid & ZIP_STAT_ENCRYPTION_METHOD && stat.encryption_method != ZIP_EM_NONE)
            throwEncryptedWorkbook(path);
        // An entry that declares no size counts as 0 here; the count of inflated bytes in the loop
        // below still limits it.
        const std::uint64_t size = stat.valid & ZIP_STAT_SIZE ? stat.size : 0;
        // Compares with what is left of the allowance: with a limit of 100 and 70 bytes inflated,
        // a part that declares 31 is refused before it is opened. std::min keeps the subtraction
        // from wrapping below zero.
        if (size > limits.mostExpandedBytes - std::min(expanded, limits.mostExpandedBytes))
            throwWorkbookTooLarge(path, limits);
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
        if (!file) {
            // Encryption that the entry's data did not report can still show here, as a missing
            // password.
            if (zip_error_code_zip(zip_get_error(archive)) == ZIP_ER_NOPASSWD) throwEncryptedWorkbook(path);
            damaged();
        }
        // The checks in the loop can throw, so the entry is closed by a destructor on every way
        // out.
        struct Closer {
            zip_file_t* file;
            ~Closer() { zip_fclose(file); }
        } closer{file};
        XmlStream xml(handler);
        std::vector<char> buffer(std::size_t(1) << 18);
        // A read of 0 bytes is the end of the entry. It is still fed to the parser, with the final
        // flag set, so that a document cut short is noticed as damage.
        for (;;) {
            const zip_int64_t got = zip_fread(file, buffer.data(), buffer.size());
            if (got < 0) damaged();
            expanded += static_cast<std::uint64_t>(got);
            if (expanded > limits.mostExpandedBytes) throwWorkbookTooLarge(path, limits);  // the declared size lied
            if (!xml.feed(buffer.data(), static_cast<std::size_t>(got), got == 0)) damaged();
            if (got == 0) break;
        }
        return true;
    }

    // For the parts a sheet cannot be shown without: the workbook and the worksheet.
    // Relationships, shared strings and styles go through parsePart directly and simply stay empty
    // when the part is absent.
    void requiredPart(const std::string& name, XmlHandler& handler) {
        if (!parsePart(name, handler)) damaged();
    }

    std::vector<std::pair<std::string, Relationship>> relationships(const std::string& source) {
        struct Reader : XmlHandler {
            std::string folder;
            std::vector<std::pair<std::string, Relationship>> found;
            void start(std::string_view name, const XmlAttributes& attributes) override {
                if (name != "Relationship") return;
                const std::string type = attributeText(attributes, "Type");
                // Only the text after the last slash is kept, since the transitional and strict
                // forms of the format use different URIs that end in the same word. Without a
                // slash, npos + 1 is 0 and the whole type is kept.
                Relationship r{type.substr(type.rfind('/') + 1), {}};
                // An external target lies outside the archive, so its target stays empty and is
                // not resolved as a part name.
                if (attributeText(attributes, "TargetMode") != "External")
                    r.target = normalizedPart(folder, attributeText(attributes, "Target"));
                found.emplace_back(attributeText(attributes, "Id"), r);
            }
            void end(std::string_view) override {}
            void text(std::string_view) override {}
        } reader;
        reader.folder = folderOf(source);
        // The result is ignored on purpose: a source without a relationships part has no
        // relationships, and the list is empty.
        parsePart(relationshipsOf(source), reader);
        return std::move(reader.found);
    }

    void readWorkbook() {
        // The usual name, used when the package's own relationships name no workbook part.
        std::string workbookPart = "xl/workbook.xml";
        for (const auto& [id, r] : relationships(""))
            if (r.type == "officeDocument" && !r.target.empty()) workbookPart = r.target;
        const auto rels = relationships(workbookPart);
        struct Reader : XmlHandler {
            // Holds the ids of worksheets alone, so a chart sheet or another kind of sheet finds
            // no match below and is not listed.
            std::map<std::string, std::string> worksheetById;
            std::vector<SheetEntry>* sheets;
            bool* date1904;
            void start(std::string_view name, const XmlAttributes& attributes) override {
                if (name == "workbookPr") {
                    const std::string value = attributeText(attributes, "date1904");
                    *date1904 = value == "1" || value == "true";
                } else if (name == "sheet") {
                    // The relationship id is the prefixed attribute (r:id). Sheets are added in
                    // the order the workbook lists them, and that position is the index readSheet
                    // takes.
                    const auto it = worksheetById.find(attributeText(attributes, "id", true));
                    if (it != worksheetById.end()) sheets->push_back({attributeText(attributes, "name"), it->second});
                }
            }
            void end(std::string_view) override {}
            void text(std::string_view) override {}
        } reader;
        reader.sheets = &sheets;
        reader.date1904 = &date1904;
        // This loop must run before the workbook part is parsed, since the reader looks up the ids
        // as it meets each <sheet>. The two flags let the first relationship of a type win over
        // later ones.
        for (const auto& [id, r] : rels) {
            if (r.type == "worksheet") reader.worksheetById[id] = r.target;
            if (r.type == "sharedStrings" && !sharedStringsRead) readSharedStrings(r.target);
            if (r.type == "styles" && !stylesRead) readStyles(r.target);
        }
        requiredPart(workbookPart, reader);
    }

    void readSharedStrings(const std::string& name) {
        // Set even when the part turns out to be missing. The table is then empty, and a cell that
        // refers to it is refused as damaged.
        sharedStringsRead = true;
        struct Reader : XmlHandler {
            State* state;
            StringItem item;
            bool inItem = false;
            void start(std::string_view name, const XmlAttributes&) override {
                if (inItem)
                    item.start(name);
                else if (name == "si")
                    inItem = true;
            }
            void end(std::string_view name) override {
                if (!inItem) return;
                // An end tag inside the item, such as </t> or </rPh>, belongs to the StringItem;
                // only </si> completes it.
                if (name != "si") return item.end(name);
                inItem = false;
                SharedStrings& strings = state->sharedStrings;
                // Tested before the item is added, so the table never holds more than
                // kMostSharedStrings items.
                if (strings.size() >= kMostSharedStrings) throwTooManySharedStrings(state->path);
                if (const auto value = item.take())
                    strings.bytes += *value;
                else
                    strings.withNul.push_back(static_cast<std::uint32_t>(strings.size()));
                // Pushed for an item with a NUL as well. Cells name their string by position, so a
                // left-out entry would shift all the later ones.
                strings.ends.push_back(strings.bytes.size());
            }
            void text(std::string_view piece) override {
                if (inItem) item.text(piece);
            }
        } reader;
        reader.state = this;
        parsePart(name, reader);
        // The table is kept as long as the workbook is open, so the spare room left from growing
        // is offered back.
        sharedStrings.bytes.shrink_to_fit();
        sharedStrings.ends.shrink_to_fit();
    }

    void readStyles(const std::string& name) {
        stylesRead = true;
        struct Reader : XmlHandler {
            // Custom formats by id. The styles part lists them ahead of cellXfs, so the map is
            // filled when the <xf> elements look their formats up.
            std::map<int, NumberShown> formats;
            std::vector<NumberShown>* styles;
            // <xf> also stands in cellStyleXfs, whose entries are not the ones a cell's style
            // index counts; the flag keeps them out of styles.
            bool inCellXfs = false;
            void start(std::string_view name, const XmlAttributes& attributes) override {
                if (name == "numFmt") {
                    formats[wholeNumber(attributes.value("numFmtId"))] =
                        shownByFormatCode(attributeText(attributes, "formatCode"));
                } else if (name == "cellXfs") {
                    inCellXfs = true;
                } else if (name == "xf" && inCellXfs) {
                    const int id = wholeNumber(attributes.value("numFmtId"));
                    const auto custom = formats.find(id);
                    // A custom format wins over the built-in one of the same id. Each <xf> adds
                    // exactly one entry, a missing numFmtId being read as 0, so that the position
                    // in styles is the cell style index.
                    styles->push_back(custom != formats.end() ? custom->second : shownByBuiltinFormat(id));
                }
            }
            void end(std::string_view name) override {
                if (name == "cellXfs") inCellXfs = false;
            }
            void text(std::string_view) override {}
        } reader;
        reader.styles = &styles;
        parsePart(name, reader);
    }

    void readSheet(std::size_t index, const WorkbookRowSink& sink);
};

namespace {

// What the cells of a sheet are read against.
struct SheetContext {
    // The members are borrowed from State and not copied, so a context may not outlive it.
    const std::string& path;
    const SharedStrings& sharedStrings;
    const std::vector<NumberShown>& styles;
    bool date1904;
    [[noreturn]] void damaged() const { throwDamagedWorkbook(path); }
};

// The cells of one sheet as they are parsed: the texts of the rows that hold
// any in one buffer, since the merged ranges, which stand after the cells,
// decide which of them are shown.
class SheetReader : public XmlHandler {
public:
    // The context and the sheet name are kept by reference and must outlive the reader. textBound
    // is the most bytes that texts_ may reach.
    SheetReader(const SheetContext& workbook, const std::string& sheetName, std::uint64_t textBound)
        : workbook_(workbook), sheetName_(sheetName), textBound_(textBound) {}

    void start(std::string_view name, const XmlAttributes& attributes) override {
        // The order of the tests matters: inside a skipped element everything is skipped, so a
        // nested <v> cannot pass for the value, and inside <is> the names belong to the
        // StringItem.
        if (inCell_) {
            if (skipped_)
                ++skipped_;
            else if (inInline_)
                item_.start(name);
            else if (name == "v")
                inValue_ = true;
            else if (name == "is")
                inInline_ = true;
            else
                ++skipped_;  // <f>, <extLst>: their text is no value
            return;
        }
        if (name == "row") {
            std::uint32_t column, number;
            const char* r = attributes.value("r");
            parseReference(r ? r : "", column, number);
            // A row without a number follows the one before it: after row 7 comes row 8.
            rowNumber_ = number ? number : rowNumber_ + 1;
            if (rowNumber_ > kMostWorkbookRows) throwTooManyWorkbookRows(workbook_.path, sheetName_);
            nextColumn_ = 1;
            inRow_ = true;
            rowCells_ = 0;
        } else if (name == "c" && inRow_) {
            std::uint32_t column = 0, number = 0;
            // The defaults of a cell without attributes: no t means a number, and no s leaves -1,
            // for which endCell uses the plain number format.
            type_ = Type::Number;
            style_ = -1;
            for (const char** pair = attributes.pairs(); *pair; pair += 2) {
                const std::string_view key = localXmlName(pair[0]);
                if (key == "r")
                    parseReference(pair[1], column, number);
                else if (key == "t")
                    type_ = typeOf(pair[1]);
                else if (key == "s")
                    style_ = wholeNumber(pair[1]);
            }
            // A cell without a usable reference takes the column after the cell before it, so
            // after C comes D; the first one in a row takes column 1.
            if (column == 0) column = nextColumn_;
            if (column > kMostWorkbookColumns) workbook_.damaged();
            nextColumn_ = column + 1;
            column_ = column;
            value_.clear();
            inCell_ = true;
        } else if (name == "mergeCell") {
            addMerged(attributes.value("ref"));
        }
    }

    void end(std::string_view name) override {
        // Mirrors start: the same states are tested in the same order, so that an end tag undoes
        // what its own start tag did.
        if (inCell_) {
            if (skipped_)
                --skipped_;
            else if (inInline_ && name == "is")
                inInline_ = false, inlineText_ = item_.take();
            else if (inInline_)
                item_.end(name);
            else if (name == "v")
                inValue_ = false;
            else if (name == "c")
                endCell();
            return;
        }
        if (name == "row" && inRow_) {
            inRow_ = false;
            // Pushed at the end of the row, when rowCells_ is final. A row without any text is
            // kept too and reaches the sink with no cells.
            rows_.push_back({rowNumber_, rowCells_});
        }
    }

    void text(std::string_view piece) override {
        if (!inCell_ || skipped_) return;
        if (inInline_)
            item_.text(piece);
        else if (inValue_)
            value_ += piece;
    }

    // The rows in the order of the sheet, merged ranges' other cells left out.
    void handOn(const WorkbookRowSink& sink) {
        // The ranges may come in any order, and the binary search below needs (row, column) pairs
        // in ascending order.
        std::sort(tails_.begin(), tails_.end());
        std::vector<std::string_view> cells;
        const std::string_view texts(texts_);
        std::size_t next = 0;
        for (const Row& row : rows_) {
            cells.clear();
            // next runs on through cells_ from row to row. It advances in the loop header, so a
            // cell that is left out by continue is still counted and the next row starts at its
            // own cells.
            for (std::uint32_t i = 0; i < row.cells; ++i, ++next) {
                const Cell& cell = cells_[next];
                if (std::binary_search(tails_.begin(), tails_.end(), std::make_pair(row.number, cell.column))) continue;
                // Gaps become empty views: cells in columns 1 and 3 give three entries, the second
                // of them empty. Columns after the last shown cell are not added.
                if (cells.size() < cell.column) cells.resize(cell.column);
                cells[cell.column - 1] = texts.substr(cell.from, cell.size);
            }
            // The vector is used again for the next row and the views point into texts_, so a sink
            // must copy what it wants to keep.
            sink(row.number, cells);
        }
    }

private:
    enum class Type { Number, Shared, Inline, Boolean, Text, Error, Date };

    struct Row {
        std::uint32_t number;
        std::uint32_t cells;  // its cells in cells_, after those of the rows before
    };
    struct Cell {
        std::uint32_t column;
        std::uint32_t size;
        // An offset and not a view, since texts_ may move in memory while later cells are
        // appended.
        std::uint64_t from;  // in texts_
    };

    static Type typeOf(std::string_view type) {
        if (type == "s") return Type::Shared;
        if (type == "inlineStr") return Type::Inline;
        if (type == "b") return Type::Boolean;
        if (type == "str") return Type::Text;
        if (type == "e") return Type::Error;
        if (type == "d") return Type::Date;
        // An absent type never gets here, but an explicit "n" and unknown names do, and are read
        // as numbers.
        return Type::Number;
    }

    std::string cellName() const { return workbookCellName(column_, rowNumber_); }

    // The text Excel shows for the cell just read, appended to texts_.
    void endCell() {
        inCell_ = false;
        // The cases below only append to texts_, so the growth from here is the text of this cell.
        const std::size_t before = texts_.size();
        switch (type_) {
            case Type::Inline:
                if (!inlineText_) throwNulInWorkbookCell(workbook_.path, sheetName_, cellName());
                texts_ += *inlineText_;
                inlineText_.reset();
                break;
            case Type::Shared: {
                std::size_t index = 0;
                const auto [end, error] = std::from_chars(value_.data(), value_.data() + value_.size(), index);
                const SharedStrings& strings = workbook_.sharedStrings;
                // The whole value must be an index inside the table. An empty value, "3x", or 5 in
                // a table of five items makes the workbook damaged.
                if (error != std::errc() || end != value_.data() + value_.size() || index >= strings.size())
                    workbook_.damaged();
                if (strings.holdsNul(index)) throwNulInWorkbookCell(workbook_.path, sheetName_, cellName());
                texts_ += strings.at(index);
                break;
            }
            case Type::Boolean: texts_ += value_ == "1" || value_ == "true" ? "True" : "False"; break;
            case Type::Text:
            case Type::Error: {
                const auto text = unescapeWorkbookText(value_);
                if (!text) throwNulInWorkbookCell(workbook_.path, sheetName_, cellName());
                texts_ += *text;
                break;
            }
            case Type::Date: {
                if (value_.empty()) break;
                // A date that cannot be read stops the whole read, whereas a number that
                // shownNumber cannot turn into text is shown as it is stored.
                const auto date = shownIsoDate(value_);
                if (!date) throwNoWorkbookDate(workbook_.path, sheetName_, cellName(), value_);
                texts_ += *date;
                break;
            }
            case Type::Number: {
                if (value_.empty()) break;
                const std::vector<NumberShown>& styles = workbook_.styles;
                // The sign is tested before the cast, since -1 would become a huge index. An index
                // past the table, as when the styles part is missing, falls back to the plain
                // number format.
                const NumberShown shown = style_ >= 0 && static_cast<std::size_t>(style_) < styles.size()
                                              ? styles[static_cast<std::size_t>(style_)]
                                              : NumberShown::Number;
                const auto number = shownNumber(value_, shown, workbook_.date1904);
                texts_ += number ? *number : value_;
                break;
            }
        }
        // A cell without text leaves no trace, so cells that carry only formatting, however far to
        // the right, do not trip the width limit below.
        if (texts_.size() == before) return;
        if (column_ > kMostStatementColumns) throwTooWideWorkbookRow(workbook_.path, sheetName_, cellName());
        // The text written holds at least these bytes.
        if (texts_.size() > textBound_) throwWorkbookTextTooLarge(workbook_.path, textBound_);
        cells_.push_back({column_, static_cast<std::uint32_t>(texts_.size() - before), before});
        ++rowCells_;
    }

    void addMerged(const char* ref) {
        if (!ref) return;
        const std::string_view range(ref);
        const std::size_t colon = range.find(':');
        // Without a colon the reference is a single cell, which covers no others.
        if (colon == std::string_view::npos) return;
        std::uint32_t c1, r1, c2, r2;
        parseReference(range.substr(0, colon), c1, r1);
        parseReference(range.substr(colon + 1), c2, r2);
        // A range that is reversed, incomplete or beyond the limits is ignored and its cells stay
        // shown. "A:B", for one, has no row numbers and ends here.
        if (c1 == 0 || r1 == 0 || c2 < c1 || r2 < r1 || c2 > kMostWorkbookColumns || r2 > kMostWorkbookRows) return;
        // The cells of the range but its first: "B2:C3" gives 2 * 2 - 1 = 3, and the tails are (2,
        // 3), (3, 2) and (3, 3) as row and column. The product is taken in 64 bits, since a very
        // large range can exceed 32.
        const std::uint64_t count = std::uint64_t(c2 - c1 + 1) * (r2 - r1 + 1) - 1;
        // Tested before the loops, so an oversized range allocates nothing. tails_ never grows
        // past the limit, so the subtraction cannot wrap.
        if (count > kMostMergedCells - tails_.size()) throwTooManyMergedCells(workbook_.path, sheetName_);
        for (std::uint32_t r = r1; r <= r2; ++r)
            for (std::uint32_t c = c1; c <= c2; ++c)
                if (r != r1 || c != c1) tails_.emplace_back(r, c);
    }

    const SheetContext& workbook_;
    const std::string& sheetName_;
    const std::uint64_t textBound_;
    std::vector<Row> rows_;
    std::vector<Cell> cells_;
    std::string texts_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> tails_;  // (row, column) of merged cells but the first
    std::uint32_t rowNumber_ = 0, nextColumn_ = 1, column_ = 0, rowCells_ = 0;
    bool inRow_ = false, inCell_ = false, inValue_ = false, inInline_ = false;
    int skipped_ = 0;  // depth inside an element of a cell that holds no value
    Type type_ = Type::Number;
    int style_ = -1;
    std::string value_;
    StringItem item_;
    std::optional<std::string> inlineText_;
};

}  // namespace

void XlsxWorkbook::State::readSheet(std::size_t index, const WorkbookRowSink& sink) {
    // An index that is not in the list throws std::out_of_range.
    const SheetEntry& sheet = sheets.at(index);
    const SheetContext context{path, sharedStrings, styles, date1904};
    SheetReader reader(context, sheet.name, workbookTextBound(limits, declared));
    requiredPart(sheet.part, reader);
    // Called once the whole part is parsed, so a sheet that is refused midway has handed no row to
    // the sink.
    reader.handOn(sink);
}

XlsxWorkbook::XlsxWorkbook(const std::string& path, const WorkbookLimits& limits) : state_(new State) {
    state_->path = path;
    state_->limits = limits;
    int error = 0;
    // ZIP_CHECKCONS makes libzip apply stricter consistency checks to the archive and fail to open
    // it when they do not hold.
    state_->archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!state_->archive) throwDamagedWorkbook(path);
    // The sizes the archive declares for all its entries, before anything
    // is inflated.
    std::uint64_t declared = 0;
    const zip_int64_t entries = zip_get_num_entries(state_->archive, 0);
    for (zip_int64_t i = 0; i < entries; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(state_->archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0) throwDamagedWorkbook(path);
        if (stat.valid & ZIP_STAT_SIZE) declared += stat.size;
        // Tested after each entry, so the scan stops at the first one that takes the sum over the
        // limit.
        if (declared > limits.mostExpandedBytes) throwWorkbookTooLarge(path, limits);
    }
    state_->declared = declared;
    state_->readWorkbook();
    // Reached when the workbook lists no sheet, or none whose id leads to a worksheet.
    if (state_->sheets.empty()) throwDamagedWorkbook(path);
}

XlsxWorkbook::~XlsxWorkbook() = default;

std::vector<std::string> XlsxWorkbook::sheetNames() const {
    std::vector<std::string> names;
    for (const SheetEntry& sheet : state_->sheets) names.push_back(sheet.name);
    return names;
}

// The sum of the declared sizes, known since opening; it does not change as sheets are read.
std::uint64_t XlsxWorkbook::inflatedSize() const { return state_->declared; }

void XlsxWorkbook::readSheet(std::size_t index, const WorkbookRowSink& sink) { state_->readSheet(index, sink); }

}  // namespace brevantor::conversion
