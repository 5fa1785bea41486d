// libFuzzer target: the .xlsx conversion on any archive. The input, with
// its first four bytes made the zip signature so that the .xlsx reader (not
// FreeXL, which is not ours) takes it, is written as a workbook and
// converted within a 1 MB bound twice: in this process, where the fuzzer
// sees the readers' coverage and the sanitizers see their faults, and
// through the converting process, as the program converts.
//
// Beyond "no crash": a conversion either writes the text or throws
// ConversionError; both roads end alike, with the same text or the same
// message; a refused one leaves no file beside the workbook.
#include "FuzzScratch.h"

#include "conversion/WorkbookConversion.h"
#include "conversion/WorkbookReader.h"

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

const std::string& scratch() { return fuzzing::scratchDirectory("workbook"); }

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brevantor::conversion;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.size() < 4) bytes.resize(4, '\0');
    bytes.replace(0, 4, "PK\x03\x04", 4);
    const std::string& directory = scratch();
    std::error_code error;
    std::filesystem::remove(directory + "f.xlsx.csv", error);
    std::filesystem::remove(directory + "here.csv", error);
    {
        std::FILE* file = std::fopen((directory + "f.xlsx").c_str(), "wb");
        require(file != nullptr);
        require(std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size());
        std::fclose(file);
    }
    WorkbookLimits limits;
    limits.mostExpandedBytes = 1 << 20;

    // In this process.
    std::string hereRefusal;
    bool hereConverted = false;
    {
        const int fd = ::open((directory + "here.csv").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        require(fd >= 0);
        try {
            writeWorkbookText(directory + "f.xlsx", "", limits, fd, directory);
            hereConverted = true;
        } catch (const ConversionError& e) {
            hereRefusal = e.description();
        }
        ::close(fd);
    }
    const std::string hereText = contents(directory + "here.csv");
    std::filesystem::remove(directory + "here.csv", error);

    // Through the converting process.
    bool converted = false;
    std::string refusal;
    try {
        require(convertWorkbook(directory, "f.xlsx", "", limits) == "f.xlsx.csv");
        converted = true;
    } catch (const ConversionError& e) {
        refusal = e.description();
    }
    require(converted == hereConverted);
    require(refusal == hereRefusal);
    require(std::filesystem::exists(directory + "f.xlsx.csv") == converted);
    if (converted) require(contents(directory + "f.xlsx.csv") == hereText);
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory)) ++entries;
    require(entries == (converted ? 2u : 1u));  // no temporary file left
    return 0;
}
