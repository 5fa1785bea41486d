// brevantor-convert: the converting process of ConverterProcess.h, started
// by the library with a file's path and its reader's name (--kind), never
// by a user. It gives up what it does not need (ConverterSandbox.h) before
// the file is opened, then lists the tables ("sheets PATH"), names the
// default one ("default PATH") or writes one table's text to its
// descriptor 3 ("convert PATH"), and answers on its standard output: "O"
// and the table names, each ended by NUL, or the default table's number,
// or "E" and the refusal's message.
//
// BREVANTOR_TEST_CONVERTER_FAULT in its environment makes it fail where it
// would read the file, as a hostile file could make a reader fail, so that
// tests can watch each end as a refusal: "crash" (a segmentation fault),
// "spin" (a loop without end) or "hog" (memory without end).
#include "conversion/detail/ConverterSandbox.h"
#include "conversion/TableReader.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace brevantor::conversion;

void answer(char kind, const std::string& text) {
    std::string bytes = kind + text;
    const char* at = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t wrote = ::write(1, at, left);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return;
        at += wrote;
        left -= static_cast<std::size_t>(wrote);
    }
}

void failForTest(const std::string& fault) {
    if (fault == "crash") std::raise(SIGSEGV);
    if (fault == "spin") {
        volatile unsigned long turns = 0;
        for (;;) turns = turns + 1;
    }
    if (fault == "hog") {
        std::vector<std::unique_ptr<char[]>> held;
        for (;;) held.emplace_back(new char[16 << 20]);
    }
}

// Answers with the refusal refuse throws.
template <typename Refuse>
void answerRefusal(Refuse refuse) {
    try {
        refuse();
    } catch (const ConversionError& refusal) {
        answer('E', refusal.description());
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"brevantor's converting process (started by the library)"};
    std::string mode, path, kind, sheet, directory;
    WorkbookLimits limits;
    app.add_option("MODE", mode)->required()->check(CLI::IsMember({"sheets", "default", "convert"}));
    app.add_option("PATH", path)->required();
    app.add_option("--kind", kind)->required();
    app.add_option("--sheet", sheet);
    app.add_option("--directory", directory);
    app.add_option("--expanded", limits.mostExpandedBytes);
    app.add_option("--text", limits.mostTextBytes);
    app.add_option("--memory", limits.mostMemoryBytes);
    app.add_option("--seconds", limits.mostSeconds);
    CLI11_PARSE(app, argc, argv);
    const TableReader* reader = tableReaderNamed(kind);
    if (!reader) return 2;  // the caller refuses the file as damaged

    // The text bound before anything is opened: a workbook's size on disk
    // is what the kernel's file bound can know; the writer counts the real
    // bound once the workbook's inflated size is known.
    const std::uint64_t textBound = limits.mostTextBytes ? limits.mostTextBytes : std::uint64_t(2) << 30;
    if (!enterConverterSandbox(limits, textBound)) {
        answer('E', "无法为" + reader->refusals().noun + path + "准备转换,无法打开!");
        return 1;
    }
    try {
        if (const char* fault = std::getenv("BREVANTOR_TEST_CONVERTER_FAULT")) failForTest(fault);
        if (mode == "sheets") {
            std::string names;
            for (const std::string& name : reader->readTables(path, limits)) names += name + '\0';
            answer('O', names);
        } else if (mode == "default") {
            answer('O', std::to_string(reader->readDefaultTable(path, limits)));
        } else {
            reader->writeTable(path, sheet, limits, 3, directory);
            answer('O', {});
        }
        return 0;
    } catch (const ConversionError& refusal) {
        answer('E', refusal.description());
    } catch (const std::bad_alloc&) {
        answerRefusal([&] { reader->refusals().memoryExceeded(path, limits); });
    } catch (const std::exception&) {
        answerRefusal([&] { reader->refusals().damaged(path); });
    }
    return 1;
}
