// The proposal on the generated corpus of bank layouts: for each layout
// whether it was proposed exactly, how many of its six fields read right on
// every line, and how many values were wrong (lines lost or taken in
// included); then the totals. With "write DIR" it writes each layout's file
// into DIR (layout-01.txt, …) for the command line; with "large N FILE" it
// writes a statement of N lines in the first corpus layout's form (a bank's
// preamble, 借方发生额/贷方发生额, a 合计 line) to time `scheme propose`
// against `compute` on the same file (bench/README.md).
#include "CorpusLayouts.h"
#include "CorpusScore.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

namespace {

using namespace brevantor::testing;

int scoreCorpus() {
    const auto layouts = corpusLayouts();
    std::size_t exact = 0, fieldsRight = 0, wrong = 0;
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        const LayoutScore s = scoreLayout(layouts[i]);
        std::size_t right = 0;
        for (bool r : s.fieldRight) right += r;
        exact += s.exact;
        fieldsRight += right;
        wrong += s.wrong;
        std::printf("%2zu %-5s fields %zu/6 wrong %zu  %s\n", i + 1, s.exact ? "exact" : "-", right, s.wrong,
                    layouts[i].name.c_str());
    }
    std::printf("layouts proposed exactly: %zu of %zu\nfield-columns right: %zu of %zu\nwrong values: %zu\n", exact,
                layouts.size(), fieldsRight, layouts.size() * 6, wrong);
    return 0;
}

int writeCorpus(const std::string& dir) {
    const auto layouts = corpusLayouts();
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "/layout-%02zu.txt", i + 1);
        std::ofstream(dir + name, std::ios::binary) << layouts[i].bytes;
    }
    return 0;
}

int writeLarge(int lines, const std::string& path) {
    const auto shapes = corpusShapes();
    const auto booked = corpus::bookedLines(7, lines, 28, true);
    std::ofstream(path, std::ios::binary) << writeLayout(shapes.front(), booked).bytes;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode.empty()) return scoreCorpus();
    if (mode == "write" && argc == 3) return writeCorpus(argv[2]);
    if (mode == "large" && argc == 4) return writeLarge(std::atoi(argv[2]), argv[3]);
    std::cerr << "usage: proposal_corpus [write DIR | large LINES FILE]\n";
    return 2;
}
