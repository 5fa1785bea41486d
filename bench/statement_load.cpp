// Times loading a prepared statement file, the way the readers load it:
//
//     statement_load whole DIR FILE    the whole table, read in turn on this thread
//     statement_load pieces DIR FILE   the whole table, read in pieces on the pool
//     statement_load runs DIR FILE     run by run (1 MB runs, this thread), each run dropped
//
// Prints the seconds the load took and the rows read. bench/statement_load.sh
// runs it against another build, interleaved, and reports the medians.
#include "statement/StatementBlockReader.h"
#include "statement/StatementReader.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

using namespace brevantor;

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: statement_load whole|pieces|runs DIR FILE\n");
        return 2;
    }
    const std::string mode = argv[1], directory = std::string(argv[2]) + "/", file = argv[3];
    const auto start = std::chrono::steady_clock::now();
    std::size_t rows = 0;
    if (mode == "whole" || mode == "pieces") {
        const statement::StatementTable table = statement::readStatementFile(
            directory, file, mode == "whole" ? statement::PieceSplit{1, 1} : statement::PieceSplit::perThread());
        rows = table.rowCount();
    } else if (mode == "runs") {
        auto reader = statement::StatementBlockReader::open(directory, file);
        if (!reader) {
            std::fprintf(stderr, "statement_load: the file cannot be read in runs\n");
            return 1;
        }
        statement::StatementTable block;
        while (reader->next(block) == statement::StatementBlockReader::Status::Block) rows += block.rowCount();
    } else {
        std::fprintf(stderr, "statement_load: no mode %s\n", mode.c_str());
        return 2;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.4f %zu\n", seconds, rows);
    return 0;
}
