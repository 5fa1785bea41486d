// The kinds the component knows (MT940 and camt.053 statements, Excel 2003
// XML spreadsheets, web pages' tables, workbooks), a file's first bytes
// for recognising it, and their readers by name for the converting process.
#include "conversion/TextTableKinds.h"

#include "conversion/Camt053Kind.h"
#include "conversion/detail/HtmlTableKind.h"
#include "conversion/detail/WorkbookKind.h"
#include "conversion/detail/XmlSpreadsheetKind.h"
#include "conversion/Mt940Kind.h"
#include "conversion/TableReader.h"

#include <cstdio>

namespace brevantor::conversion {

namespace {

std::string firstBytesOf(const std::string& path) {
    std::string bytes(TextTableKind::kFirstBytes, '\0');
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return {};
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    return bytes;
}

std::vector<std::unique_ptr<TextTableKind>> standardKinds() {
    std::vector<std::unique_ptr<TextTableKind>> kinds;
    // The kinds told by their first bytes before the workbooks, which take
    // every file named as one.
    kinds.push_back(std::make_unique<Mt940Kind>());
    kinds.push_back(std::make_unique<Camt053Kind>());
    kinds.push_back(std::make_unique<XmlSpreadsheetKind>());
    kinds.push_back(std::make_unique<HtmlTableKind>());
    kinds.push_back(std::make_unique<WorkbookKind>());
    return kinds;
}

}  // namespace

const TextTableKinds& TextTableKinds::standard() {
    static const TextTableKinds kinds(standardKinds());
    return kinds;
}

TextTableKinds::TextTableKinds(std::vector<std::unique_ptr<TextTableKind>> kinds) : kinds_(std::move(kinds)) {}

const TextTableKind* TextTableKinds::kindOfFile(const std::string& directory, const std::string& fileName) const {
    return kindOf(fileName, firstBytesOf(directory + fileName));
}

const TextTableKind* TextTableKinds::kindOf(std::string_view fileName, std::string_view firstBytes) const {
    for (const auto& kind : kinds_)
        if (kind->recognises(fileName, firstBytes)) return kind.get();
    return nullptr;
}

const TableReader* tableReaderOf(const TextTableKind& kind) { return dynamic_cast<const TableReader*>(&kind); }

const TableReader* tableReaderNamed(std::string_view name) {
    for (const auto& kind : TextTableKinds::standard().all()) {
        const TableReader* reader = tableReaderOf(*kind);
        if (reader && reader->readerName() == name) return reader;
    }
    return nullptr;
}

}  // namespace brevantor::conversion
