// libFuzzer target: the conversions of bank statement messages and the
// spreadsheet-like pages (MT940, camt.053, Excel 2003 XML, HTML tables) on
// any bytes. The first byte picks the kind; the rest, after the opening
// that kind is told by, is written under a name of that kind, the kind
// found through the registry as the command line finds it, and converted
// twice: by its reader in this process, where the fuzzer sees the readers'
// coverage and the sanitizers see their faults, and through the converting
// process, as the program converts.
//
// Beyond "no crash": a conversion either writes the text or throws
// ConversionError; both roads end alike, with the same tables, the same
// text or the same message; a refused one leaves no file beside the input.
#include "FuzzScratch.h"

#include "conversion/TableReader.h"
#include "conversion/TextTableKinds.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fuzzing = brevantor::fuzzing;
using fuzzing::require;

const std::string& scratch() { return fuzzing::scratchDirectory("messages"); }

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Pick {
    const char* name;
    const char* opening;
};

const Pick kPicks[] = {
    {"f.sta", ":20:"},
    {"f.xml", "<?xml version=\"1.0\"?><Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.08\">"},
    {"f.xls", "<?xml version=\"1.0\"?><?mso-application progid=\"Excel.Sheet\"?>"},
    {"f.htm", "<html>"},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brevantor::conversion;
    if (size == 0) return 0;
    const Pick& pick = kPicks[data[0] % 4];
    const std::string bytes = pick.opening + std::string(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string& directory = scratch();
    const std::string file = directory + pick.name;
    // What an earlier input left (its text, under its kind's name) goes first.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        std::filesystem::remove(entry.path(), error);
    {
        std::FILE* out = std::fopen(file.c_str(), "wb");
        require(out != nullptr);
        require(std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size());
        std::fclose(out);
    }
    const TextTableKind* kind = TextTableKinds::standard().kindOfFile(directory, pick.name);
    require(kind != nullptr);
    const TableReader* reader = tableReaderOf(*kind);
    require(reader != nullptr);
    const WorkbookLimits limits;

    // In this process.
    std::string hereRefusal, hereText;
    std::vector<std::string> hereTables;
    bool hereConverted = false;
    {
        const std::string here = directory + "here.csv";
        const int fd = ::open(here.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        require(fd >= 0);
        try {
            hereTables = reader->readTables(file, limits);
            reader->writeTable(file, "", limits, fd, directory);
            hereConverted = true;
        } catch (const ConversionError& e) {
            hereRefusal = e.description();
        }
        ::close(fd);
        hereText = contents(here);
        std::filesystem::remove(here, error);
    }

    // Through the converting process.
    const std::string text = kind->textName(pick.name);
    bool converted = false;
    std::string refusal;
    try {
        require(kind->tables(file) == hereTables);
        require(kind->convert(directory, pick.name, "") == text);
        converted = true;
    } catch (const ConversionError& e) {
        refusal = e.description();
    }
    require(converted == hereConverted);
    require(refusal == hereRefusal);
    require(std::filesystem::exists(directory + text) == converted);
    if (converted) require(contents(directory + text) == hereText);
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory)) ++entries;
    require(entries == (converted ? 2u : 1u));  // no temporary file left
    std::filesystem::remove(file, error);
    return 0;
}
