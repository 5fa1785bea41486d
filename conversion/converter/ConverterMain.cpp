// brevantor-convert: the converting process of ConverterProcess.h, started
// by the library with a workbook's path, never by a user. It gives up what
// it does not need (ConverterSandbox.h) before the workbook is opened, then
// lists the sheets ("sheets PATH") or writes one sheet's text to its
// descriptor 3 ("convert PATH"), and answers on its standard output: "O"
// and the sheet names, each ended by NUL, or "E" and the refusal's message.
//
// BREVANTOR_TEST_CONVERTER_FAULT in its environment makes it fail where it
// would read the workbook, as a hostile workbook could make a reader fail,
// so that tests can watch each end as a refusal: "crash" (a segmentation
// fault), "spin" (a loop without end) or "hog" (memory without end).
#include "conversion/detail/ConverterSandbox.h"
#include "conversion/WorkbookConversion.h"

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

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"brevantor's workbook conversion process (started by the library)"};
    std::string mode, path, sheet, directory;
    WorkbookLimits limits;
    app.add_option("MODE", mode)->required()->check(CLI::IsMember({"sheets", "convert"}));
    app.add_option("PATH", path)->required();
    app.add_option("--sheet", sheet);
    app.add_option("--directory", directory);
    app.add_option("--expanded", limits.mostExpandedBytes);
    app.add_option("--text", limits.mostTextBytes);
    app.add_option("--memory", limits.mostMemoryBytes);
    app.add_option("--seconds", limits.mostSeconds);
    CLI11_PARSE(app, argc, argv);

    // The text bound before anything is opened: the workbook's size on disk
    // is what the kernel's file bound can know; the writer counts the real
    // bound once the workbook's inflated size is known.
    const std::uint64_t textBound = limits.mostTextBytes ? limits.mostTextBytes : std::uint64_t(2) << 30;
    if (!enterConverterSandbox(limits, textBound)) {
        answer('E', "无法为工作簿" + path + "准备转换,无法打开!");
        return 1;
    }
    try {
        if (const char* fault = std::getenv("BREVANTOR_TEST_CONVERTER_FAULT")) failForTest(fault);
        if (mode == "sheets") {
            std::string names;
            for (const std::string& name : readWorkbookSheetNames(path, limits)) names += name + '\0';
            answer('O', names);
        } else {
            writeWorkbookText(path, sheet, limits, 3, directory);
            answer('O', {});
        }
        return 0;
    } catch (const WorkbookError& refusal) {
        answer('E', refusal.description());
    } catch (const std::bad_alloc&) {
        try {
            throwWorkbookMemoryExceeded(path, limits);
        } catch (const WorkbookError& refusal) {
            answer('E', refusal.description());
        }
    } catch (const std::exception&) {
        try {
            throwDamagedWorkbook(path);
        } catch (const WorkbookError& refusal) {
            answer('E', refusal.description());
        }
    }
    return 1;
}
