// The .xlsx reader; see XlsxWorkbook.h. The parts are found through the
// package's relationships (_rels/.rels names the workbook part, its own
// relationships name the sheets, the shared strings and the styles), not by
// fixed names, since writers other than Excel name them as they like.
#include "conversion/detail/XlsxWorkbook.h"

#include "conversion/detail/WorkbookCells.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>

namespace brevantor::conversion {

namespace {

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
    std::string joined = !target.empty() && target[0] == '/' ? target.substr(1) : folder + target;
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (start <= joined.size()) {
        std::size_t slash = joined.find('/', start);
        if (slash == std::string::npos) slash = joined.size();
        const std::string segment = joined.substr(start, slash - start);
        if (segment == "..") {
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

std::string folderOf(const std::string& part) {
    const std::size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// The relationships part of a part: "xl/workbook.xml" → "xl/_rels/workbook.xml.rels".
std::string relationshipsOf(const std::string& part) {
    const std::string folder = folderOf(part);
    return folder + "_rels/" + part.substr(folder.size()) + ".rels";
}

std::string text(QStringView view) { return view.toString().toStdString(); }

// Appends a text in UTF-8; numbers, the most of a sheet's values, are ASCII.
void appendUtf8(std::string& out, QStringView text) {
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            const QByteArray bytes = text.toUtf8();
            out.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
            return;
        }
    }
    for (const QChar c : text) out += static_cast<char>(c.unicode());
}

// A cell reference's column ("BC12" → 54) and row (12); 0 where missing.
void parseReference(QStringView reference, std::uint32_t& column, std::uint32_t& row) {
    column = 0;
    row = 0;
    qsizetype i = 0;
    for (; i < reference.size() && reference[i].isLetter(); ++i) {
        const char16_t c = reference[i].toUpper().unicode();
        if (c < u'A' || c > u'Z' || column > kMostWorkbookColumns) {
            column = kMostWorkbookColumns + 1;
            return;
        }
        column = column * 26 + static_cast<std::uint32_t>(c - u'A' + 1);
    }
    for (; i < reference.size() && reference[i].isDigit(); ++i) {
        row = row * 10 + static_cast<std::uint32_t>(reference[i].unicode() - u'0');
        if (row > kMostWorkbookRows + 1) row = kMostWorkbookRows + 1;  // beyond the limit: refused by the caller
    }
}

}  // namespace

struct XlsxWorkbook::State {
    std::string path;
    WorkbookLimits limits;
    zip_t* archive = nullptr;
    std::uint64_t expanded = 0;  // bytes inflated so far
    std::vector<SheetEntry> sheets;
    std::vector<std::string> sharedStrings;
    std::vector<NumberShown> styles;  // by cell style index
    bool date1904 = false;

    ~State() {
        if (archive) zip_discard(archive);
    }

    [[noreturn]] void damaged() const { throwDamagedWorkbook(path); }

    // The whole part, or std::nullopt when the archive has no such part.
    std::optional<QByteArray> part(const std::string& name) {
        const zip_int64_t index = zip_name_locate(archive, name.c_str(), 0);
        if (index < 0) return std::nullopt;
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0) damaged();
        if (stat.valid & ZIP_STAT_ENCRYPTION_METHOD && stat.encryption_method != ZIP_EM_NONE)
            throwEncryptedWorkbook(path);
        const std::uint64_t declared = stat.valid & ZIP_STAT_SIZE ? stat.size : 0;
        if (declared > limits.mostExpandedBytes - std::min(expanded, limits.mostExpandedBytes))
            throwWorkbookTooLarge(path, limits);
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
        if (!file) {
            if (zip_error_code_zip(zip_get_error(archive)) == ZIP_ER_NOPASSWD) throwEncryptedWorkbook(path);
            damaged();
        }
        QByteArray bytes;
        bytes.reserve(static_cast<qsizetype>(declared));
        char buffer[1 << 16];
        for (;;) {
            const zip_int64_t got = zip_fread(file, buffer, sizeof buffer);
            if (got < 0) {
                zip_fclose(file);
                damaged();
            }
            if (got == 0) break;
            expanded += static_cast<std::uint64_t>(got);
            if (expanded > limits.mostExpandedBytes) {
                zip_fclose(file);
                throwWorkbookTooLarge(path, limits);  // the declared size lied
            }
            bytes.append(buffer, static_cast<qsizetype>(got));
        }
        zip_fclose(file);
        return bytes;
    }

    QByteArray requiredPart(const std::string& name) {
        auto bytes = part(name);
        if (!bytes) damaged();
        return std::move(*bytes);
    }

    void checked(const QXmlStreamReader& xml) const {
        if (xml.hasError()) damaged();
    }

    std::vector<std::pair<std::string, Relationship>> relationships(const std::string& source) {
        std::vector<std::pair<std::string, Relationship>> found;
        const auto bytes = part(relationshipsOf(source));
        if (!bytes) return found;
        QXmlStreamReader xml(*bytes);
        const std::string folder = folderOf(source);
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"Relationship") {
                const auto attributes = xml.attributes();
                const std::string type = text(attributes.value("Type"));
                Relationship r{type.substr(type.rfind('/') + 1), {}};
                if (attributes.value("TargetMode") != u"External")
                    r.target = normalizedPart(folder, text(attributes.value("Target")));
                found.emplace_back(text(attributes.value("Id")), r);
            }
        }
        checked(xml);
        return found;
    }

    void readWorkbook() {
        std::string workbookPart = "xl/workbook.xml";
        for (const auto& [id, r] : relationships(""))
            if (r.type == "officeDocument" && !r.target.empty()) workbookPart = r.target;
        const auto rels = relationships(workbookPart);
        std::map<std::string, std::string> worksheetById;
        for (const auto& [id, r] : rels) {
            if (r.type == "worksheet") worksheetById[id] = r.target;
            if (r.type == "sharedStrings" && sharedStrings.empty()) readSharedStrings(r.target);
            if (r.type == "styles" && styles.empty()) readStyles(r.target);
        }
        QXmlStreamReader xml(requiredPart(workbookPart));
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement()) continue;
            if (xml.name() == u"workbookPr") {
                const auto value = xml.attributes().value("date1904");
                date1904 = value == u"1" || value == u"true";
            } else if (xml.name() == u"sheet") {
                std::string id;
                for (const QXmlStreamAttribute& attribute : xml.attributes())
                    if (attribute.name() == u"id" && !attribute.namespaceUri().isEmpty()) id = text(attribute.value());
                const auto it = worksheetById.find(id);
                if (it != worksheetById.end()) sheets.push_back({text(xml.attributes().value("name")), it->second});
            }
        }
        checked(xml);
    }

    // The text of an <si> or <is>: its <t> elements, phonetic runs left out.
    std::string stringItem(QXmlStreamReader& xml) {
        const QString end = xml.name().toString();
        std::string value;
        int phonetic = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                if (xml.name() == u"rPh")
                    ++phonetic;
                else if (xml.name() == u"t" && !phonetic)
                    value += xml.readElementText().toStdString();
            } else if (xml.isEndElement()) {
                if (xml.name() == u"rPh")
                    --phonetic;
                else if (xml.name() == end)
                    break;
            }
        }
        return unescapeWorkbookText(value);
    }

    void readSharedStrings(const std::string& name) {
        const auto bytes = part(name);
        if (!bytes) return;
        QXmlStreamReader xml(*bytes);
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"si") sharedStrings.push_back(stringItem(xml));
        }
        checked(xml);
    }

    void readStyles(const std::string& name) {
        const auto bytes = part(name);
        if (!bytes) return;
        QXmlStreamReader xml(*bytes);
        std::map<int, NumberShown> formats;
        bool inCellXfs = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                if (xml.name() == u"numFmt") {
                    formats[xml.attributes().value("numFmtId").toInt()] =
                        shownByFormatCode(text(xml.attributes().value("formatCode")));
                } else if (xml.name() == u"cellXfs") {
                    inCellXfs = true;
                } else if (xml.name() == u"xf" && inCellXfs) {
                    const int id = xml.attributes().value("numFmtId").toInt();
                    const auto custom = formats.find(id);
                    styles.push_back(custom != formats.end() ? custom->second : shownByBuiltinFormat(id));
                }
            } else if (xml.isEndElement() && xml.name() == u"cellXfs") {
                inCellXfs = false;
            }
        }
        checked(xml);
    }

    // The cells of merged ranges other than their first, as (row, column)
    // pairs from 1. mergeCells stands after sheetData, so it is found in the
    // bytes first.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> mergedTails(const QByteArray& sheet) {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> tails;
        // Only after the cells: a search of the whole part would cost as much
        // as a pass over it.
        const qsizetype cellsEnd = std::max<qsizetype>(sheet.lastIndexOf("sheetData>"), 0);
        const qsizetype start = sheet.indexOf("<mergeCells", cellsEnd);
        const qsizetype startPrefixed = sheet.indexOf(":mergeCells", cellsEnd);
        if (start < 0 && startPrefixed < 0) return tails;
        // Without a prefix the list parses on its own, and whatever follows
        // it (the end of the worksheet) is never reached; with one, the
        // whole part is parsed, where the prefix is declared.
        QXmlStreamReader xml(start >= 0 ? sheet.mid(start) : sheet);
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement() || xml.name() != u"mergeCell") continue;
            const QStringView ref = xml.attributes().value("ref");
            const qsizetype colon = ref.indexOf(u':');
            if (colon < 0) continue;
            std::uint32_t c1, r1, c2, r2;
            parseReference(ref.left(colon), c1, r1);
            parseReference(ref.mid(colon + 1), c2, r2);
            if (c1 == 0 || r1 == 0 || c2 < c1 || r2 < r1 || c2 > kMostWorkbookColumns || r2 > kMostWorkbookRows)
                continue;
            if (std::uint64_t(c2 - c1 + 1) * (r2 - r1 + 1) > 1000000)
                continue;  // a range that big holds no value anyway
            for (std::uint32_t r = r1; r <= r2; ++r)
                for (std::uint32_t c = c1; c <= c2; ++c)
                    if (r != r1 || c != c1) tails.emplace_back(r, c);
        }
        std::sort(tails.begin(), tails.end());
        return tails;
    }

    std::string cellText(QStringView type, int style, const std::string& value, const std::string& inlineText) {
        if (type == u"inlineStr") return inlineText;
        if (type == u"s") {
            bool ok = false;
            const qulonglong index = QString::fromStdString(value).toULongLong(&ok);
            if (!ok || index >= sharedStrings.size()) damaged();
            return sharedStrings[index];
        }
        if (type == u"b") return value == "1" || value == "true" ? "True" : "False";
        if (type == u"str" || type == u"e") return unescapeWorkbookText(value);
        if (type == u"d") return shownIsoDate(value).value_or(value);
        if (value.empty()) return {};
        const NumberShown shown = style >= 0 && static_cast<std::size_t>(style) < styles.size()
                                      ? styles[static_cast<std::size_t>(style)]
                                      : NumberShown::Number;
        return shownNumber(value, shown, date1904).value_or(value);
    }

    void readSheet(std::size_t index, const WorkbookRowSink& sink) {
        const SheetEntry& sheet = sheets.at(index);
        const QByteArray bytes = requiredPart(sheet.part);
        const auto tails = mergedTails(bytes);
        QXmlStreamReader xml(bytes);
        std::vector<std::string> cells;
        std::string value, inlineText;
        std::uint32_t rowNumber = 0, nextColumn = 1;
        bool inRow = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"row") {
                std::uint32_t column, number;
                parseReference(xml.attributes().value("r"), column, number);
                rowNumber = number ? number : rowNumber + 1;
                if (rowNumber > kMostWorkbookRows) throwTooManyWorkbookRows(path, sheet.name);
                cells.clear();
                nextColumn = 1;
                inRow = true;
            } else if (xml.isStartElement() && xml.name() == u"c" && inRow) {
                // One pass over the attributes, and the value's text taken
                // straight from the reader: the cells are most of the part.
                const QXmlStreamAttributes attributes = xml.attributes();
                std::uint32_t column = 0, number = 0;
                QStringView type;
                int style = -1;
                for (const QXmlStreamAttribute& attribute : attributes) {
                    const QStringView name = attribute.name();
                    if (name == u"r") parseReference(attribute.value(), column, number);
                    else if (name == u"t") type = attribute.value();
                    else if (name == u"s") style = attribute.value().toInt();
                }
                if (column == 0) column = nextColumn;
                if (column > kMostWorkbookColumns) damaged();
                nextColumn = column + 1;
                value.clear();
                inlineText.clear();
                while (!xml.atEnd()) {
                    xml.readNext();
                    if (xml.isStartElement()) {
                        if (xml.name() == u"v")
                            while (xml.readNext() == QXmlStreamReader::Characters) appendUtf8(value, xml.text());
                        else if (xml.name() == u"is")
                            inlineText = stringItem(xml);
                        else
                            xml.skipCurrentElement();  // <f>, <extLst>
                    } else if (xml.isEndElement() && xml.name() == u"c") {
                        break;
                    }
                }
                std::string shown = cellText(type, style, value, inlineText);
                if (shown.empty()) continue;
                if (std::binary_search(tails.begin(), tails.end(), std::make_pair(rowNumber, column))) continue;
                if (cells.size() < column) cells.resize(column);
                cells[column - 1] = std::move(shown);
            } else if (xml.isEndElement() && xml.name() == u"row" && inRow) {
                inRow = false;
                sink(rowNumber, cells);
            }
        }
        checked(xml);
    }
};

XlsxWorkbook::XlsxWorkbook(const std::string& path, const WorkbookLimits& limits) : state_(new State) {
    state_->path = path;
    state_->limits = limits;
    int error = 0;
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
        if (declared > limits.mostExpandedBytes) throwWorkbookTooLarge(path, limits);
    }
    state_->readWorkbook();
    if (state_->sheets.empty()) throwDamagedWorkbook(path);
}

XlsxWorkbook::~XlsxWorkbook() = default;

std::vector<std::string> XlsxWorkbook::sheetNames() const {
    std::vector<std::string> names;
    for (const SheetEntry& sheet : state_->sheets) names.push_back(sheet.name);
    return names;
}

void XlsxWorkbook::readSheet(std::size_t index, const WorkbookRowSink& sink) { state_->readSheet(index, sink); }

}  // namespace brevantor::conversion
