// libFuzzer target: the conversions of bank statement messages and the
// spreadsheet-like pages (MT940, camt.053, Excel 2003 XML, HTML tables) on
// any bytes. The first byte picks the kind; the rest, after the opening
// that kind is told by, is written under a name of that kind and converted
// through the registry as the command line converts it.
//
// Beyond "no crash": a conversion either writes the text or throws
// ConversionError, and a refused one leaves no file beside the input.
#include "FuzzScratch.h"

#include "conversion/TextTableKinds.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fuzzing = brevantor::fuzzing;
using fuzzing::require;

const std::string& scratch() { return fuzzing::scratchDirectory("messages"); }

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
    // What an earlier input left (its text, under its kind's name) goes first.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) std::filesystem::remove(entry.path(), error);
    {
        std::FILE* file = std::fopen((directory + pick.name).c_str(), "wb");
        require(file != nullptr);
        require(std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size());
        std::fclose(file);
    }
    const TextTableKind* kind = TextTableKinds::standard().kindOfFile(directory, pick.name);
    require(kind != nullptr);
    const std::string text = kind->textName(pick.name);
    bool converted = false;
    try {
        kind->tables(directory + pick.name);
        require(kind->convert(directory, pick.name, "") == text);
        converted = true;
    } catch (const ConversionError&) {}
    require(std::filesystem::exists(directory + text) == converted);
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory)) ++entries;
    require(entries == (converted ? 2u : 1u));
    std::filesystem::remove(directory + pick.name, error);
    return 0;
}
