// The tables of a web page; see HtmlTables.h.
#include "conversion/detail/HtmlTables.h"

#include "statement/StatementText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

namespace brevantor::conversion {

namespace {

// Parses a web page with libxml2 and reads its tables as rows of text. The constructor settles the
// encoding, builds the tree, lists the tables with an outer one before those nested in it, and
// records their captions and cell counts; readTable later walks the chosen table's rows in that
// kept tree. The public table list and the document's node list share one index, so they must be
// filled in step.
bool named(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && xmlStrcasecmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The charset a page declares in its first bytes, lower case; empty without.
std::string declaredCharset(std::string_view bytes) {
    // A declaration past the first 4096 bytes goes unnoticed.
    const std::string head = lowered(bytes.substr(0, 4096));
    const std::size_t at = head.find("charset=");
    if (at == std::string::npos) return {};
    std::size_t p = at + 8;
    while (p < head.size() && (head[p] == '"' || head[p] == '\'' || head[p] == ' ')) ++p;
    std::size_t end = p;
    while (end < head.size() && (std::isalnum(static_cast<unsigned char>(head[end])) || head[end] == '-' ||
                                 head[end] == '_'))
        ++end;
    return head.substr(p, end - p);
}

// The encoding the parser is told.
std::string pageEncoding(std::string_view bytes) {
    // A byte order mark outranks the declared charset.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return "UTF-8";
    if (bytes.substr(0, 2) == "\xFF\xFE") return "UTF-16LE";
    if (bytes.substr(0, 2) == "\xFE\xFF") return "UTF-16BE";
    const std::string declared = declaredCharset(bytes);
    // The older GB names are widened to GB18030, which covers them, so characters beyond the
    // declared set still decode.
    if (declared == "gb2312" || declared == "gbk" || declared == "x-gbk" || declared == "gb18030" ||
        declared == "cp936")
        return "GB18030";
    // "utf8" without the hyphen is treated like no declaration: the bytes decide.
    if (!declared.empty() && declared != "utf8") return declared;
    return statement::keepUtf8Bytes(bytes) ? "UTF-8" : "GB18030";
}

// A cell's text as the page shows it: blanks (and no-break spaces, line
// breaks, <br>) collapsed to one, none at the ends.
void appendShownText(const xmlNode* node, std::string& out) {
    for (const xmlNode* child = node->children; child; child = child->next) {
        if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
            const char* text = reinterpret_cast<const char*>(child->content);
            for (std::size_t i = 0; text && text[i]; ++i) {
                const unsigned char c = static_cast<unsigned char>(text[i]);
                // libxml2 holds text as UTF-8, where a no-break space is C2 A0. Looking one byte
                // ahead stays inside the string, since at worst it reads the closing zero.
                const bool nbsp = c == 0xC2 && static_cast<unsigned char>(text[i + 1]) == 0xA0;
                if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || nbsp) {
                    if (nbsp) ++i;
                    // out is shared through the recursion, so a blank ending one element and a
                    // blank starting the next become a single one.
                    if (!out.empty() && out.back() != ' ') out += ' ';
                } else {
                    out += static_cast<char>(c);
                }
            }
        } else if (named(child, "br")) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else if (child->type == XML_ELEMENT_NODE && !named(child, "script") && !named(child, "style")) {
            appendShownText(child, out);
        }
    }
}

std::string shownText(const xmlNode* cell) {
    std::string text;
    appendShownText(cell, text);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// The rows of a table: its tr, directly or in thead, tbody, tfoot.
void collectRows(const xmlNode* table, std::vector<const xmlNode*>& rows) {
    // Cells aren't entered, so the rows of a table nested in a cell don't count as rows of the
    // outer one.
    for (const xmlNode* child = table->children; child; child = child->next) {
        if (named(child, "tr"))
            rows.push_back(child);
        else if (named(child, "thead") || named(child, "tbody") || named(child, "tfoot"))
            collectRows(child, rows);
    }
}

bool isCell(const xmlNode* node) { return named(node, "td") || named(node, "th"); }

std::size_t spanOf(const xmlNode* cell, const char* name, std::size_t most) {
    xmlChar* value = xmlGetProp(cell, reinterpret_cast<const xmlChar*>(name));
    if (!value) return 1;
    // Text that isn't a number reads as 0 and so counts as 1, as does a negative span; a colspan
    // of 5000 is cut to 1000.
    const long span = std::strtol(reinterpret_cast<const char*>(value), nullptr, 10);
    xmlFree(value);
    return span < 1 ? 1 : std::min<std::size_t>(static_cast<std::size_t>(span), most);
}

}  // namespace

// Owns the libxml2 tree; the nodes in tables point into it and are valid for as long as it lives.
struct HtmlPage::Document {
    htmlDocPtr doc = nullptr;
    std::vector<const xmlNode*> tables;
    ~Document() {
        if (doc) xmlFreeDoc(doc);
    }
    void collect(const xmlNode* node) {
        for (const xmlNode* child = node; child; child = child->next) {
            if (named(child, "table")) tables.push_back(child);
            if (child->children) collect(child->children);
        }
    }
};

bool looksLikeHtml(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    while (!bytes.empty() && std::strchr(" \t\r\n", bytes.front())) bytes.remove_prefix(1);
    if (bytes.empty() || bytes.front() != '<') return false;
    const std::string head = lowered(bytes);
    // A leading '<' fits XML as well, so one of these elements must also occur in the bytes given.
    for (const char* element : {"<html", "<table", "<div", "<!doctype html", "<meta", "<head", "<body", "<style"})
        if (head.find(element) != std::string::npos) return true;
    return false;
}

HtmlPage::HtmlPage(std::string_view bytes, const std::string& path) : document_(new Document), path_(path) {
    const std::string encoding = pageEncoding(bytes);
    // Damaged markup is parsed as far as it goes, without messages, and nothing is fetched from
    // the network.
    document_->doc = htmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, encoding.c_str(),
                                    HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                                        HTML_PARSE_NONET | HTML_PARSE_NOBLANKS);
    // A page without a root element passes null, and collect then finds nothing.
    if (document_->doc) document_->collect(xmlDocGetRootElement(document_->doc));
    for (const xmlNode* table : document_->tables) {
        Table entry;
        for (const xmlNode* child = table->children; child; child = child->next)
            if (named(child, "caption")) entry.caption = shownText(child);
        std::vector<const xmlNode*> rows;
        collectRows(table, rows);
        // Counts the cells as written, without their spans.
        for (const xmlNode* row : rows)
            for (const xmlNode* cell = row->children; cell; cell = cell->next) entry.cells += isCell(cell);
        tables_.push_back(std::move(entry));
    }
}

HtmlPage::~HtmlPage() = default;

// Lays the rows out as a grid, repeating a cell's text at the positions its spans cover. covering
// remembers, by column, the text that a rowspan still sends down; fillCovered moves past such
// columns, so a cell lands in the next free one.
void HtmlPage::readTable(std::size_t index, const TextRowSink& sink) const {
    std::vector<const xmlNode*> rows;
    collectRows(document_->tables.at(index), rows);
    if (rows.size() > kMostWorkbookRows) throwTooManyWorkbookRows(path_, "表" + std::to_string(index + 1));
    // Positions that a rowspan from a row above still covers: column → the
    // last row it covers and its text.
    struct Covering {
        // Counted from 1, or 0 when nothing is covered: a rowspan of 3 at r = 2 stores 5, so r = 3
        // and r = 4 are covered and r = 5 isn't.
        std::size_t lastRow = 0;
        std::string text;
    };
    std::vector<Covering> covering;
    std::vector<std::string> cells;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        cells.clear();
        std::size_t column = 0;
        const auto fillCovered = [&]() {
            while (column < covering.size() && covering[column].lastRow > r) {
                if (cells.size() <= column) cells.resize(column + 1);
                cells[column] = covering[column].text;
                ++column;
            }
        };
        fillCovered();
        for (const xmlNode* cell = rows[r]->children; cell; cell = cell->next) {
            if (!isCell(cell)) continue;
            const std::size_t across = spanOf(cell, "colspan", 1000);
            const std::size_t down = spanOf(cell, "rowspan", 65534);
            // Checked before the resizes, so spans can't grow a row past the column limit.
            if (column + across > kMostWorkbookColumns)
                throw WorkbookError("网页" + path_ + "的表" + std::to_string(index + 1) + "超过了" +
                                    std::to_string(kMostWorkbookColumns) + "列,无法打开!");
            const std::string text = shownText(cell);
            if (cells.size() < column + across) cells.resize(column + across);
            if (covering.size() < column + across) covering.resize(column + across);
            for (std::size_t c = column; c < column + across; ++c) {
                cells[c] = text;
                // A rowspan of 1 stores 0, which also clears an older covering that has run out.
                covering[c] = {down > 1 ? r + down : 0, down > 1 ? text : std::string()};
            }
            column += across;
            fillCovered();
        }
        // Covered positions right of the row's last cell.
        for (std::size_t c = column; c < covering.size(); ++c)
            if (covering[c].lastRow > r) {
                if (cells.size() <= c) cells.resize(c + 1);
                cells[c] = covering[c].text;
            }
        while (!cells.empty() && cells.back().empty()) cells.pop_back();
        // An empty row is passed on too, so the row numbers stay in step with the page.
        sink(static_cast<std::uint32_t>(r + 1), cells);
    }
}

}  // namespace brevantor::conversion
