// The read of a statement file tries the read in pieces first and falls back
// to the read in turn only when the pieces leave the file to it: both read
// the one opened file under the one layout read from "Schema.ini", and what
// the read in pieces throws (out of memory above all) is not swallowed.
#include "statement/StatementReader.h"

#include "StatementTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <stdexcept>

namespace brevantor::statement {
namespace {

using testing::Rows;
using testing::rowsOf;

class PieceFallback : public testing::ScratchDirectory {
protected:
    void SetUp() override {
        ScratchDirectory::SetUp();
        write("Schema.ini", "[june.csv]\r\nColNameHeader=False\r\nFormat=CSVDelimited\r\n");
        write("june.csv", "a,1\r\nb,2\r\n");
    }
};

TEST_F(PieceFallback, WhatThePiecesThrowReachesTheCaller) {
    const auto outOfMemory = [](int, std::uint64_t, const StatementLayout&) -> std::optional<StatementTable> {
        throw std::bad_alloc();
    };
    EXPECT_THROW(readStatementFile(path(), "june.csv", outOfMemory), std::bad_alloc);
    const auto broken = [](int, std::uint64_t, const StatementLayout&) -> std::optional<StatementTable> {
        throw std::logic_error("a fault of the pieces");
    };
    EXPECT_THROW(readStatementFile(path(), "june.csv", broken), std::logic_error);
}

// The pieces get the opened file and the section's layout; while they run,
// the file and its section are replaced on disk. Left to it, the read in
// turn still reads what was opened, under the layout read before.
TEST_F(PieceFallback, TheReadInTurnReadsTheFileAndLayoutThePiecesWereGiven) {
    std::uint64_t sizeSeen = 0;
    FieldLayout fieldsSeen = FieldLayout::FixedLength;
    const auto replaceAndLeave = [&](int fd, std::uint64_t size, const StatementLayout& layout) {
        EXPECT_GE(fd, 0);
        sizeSeen = size;
        fieldsSeen = layout.fields;
        write("other.csv", "x;y;z\r\n");
        std::filesystem::rename(path() + "other.csv", path() + "june.csv");
        write("Schema.ini", "[june.csv]\r\nColNameHeader=True\r\nFormat=Delimited(;)\r\n");
        return std::optional<StatementTable>();
    };
    const StatementTable table = readStatementFile(path(), "june.csv", replaceAndLeave);
    EXPECT_EQ(sizeSeen, 10u);
    EXPECT_EQ(fieldsSeen, FieldLayout::CsvDelimited);
    EXPECT_EQ(rowsOf(table), (Rows{{"a", "1"}, {"b", "2"}}));
}

TEST_F(PieceFallback, ATableFromThePiecesIsTheResult) {
    const auto fromPieces = [](int, std::uint64_t, const StatementLayout& layout) {
        return std::optional<StatementTable>(readStatementBytes("p,q,r\r\n", layout, "pieces", PieceSplit{}));
    };
    EXPECT_EQ(rowsOf(readStatementFile(path(), "june.csv", fromPieces)), (Rows{{"p", "q", "r"}}));
}

// The file's own failure comes first; the pieces are not asked.
TEST_F(PieceFallback, AFileThatCannotBeOpenedIsRefusedBeforeThePieces) {
    bool asked = false;
    const auto record = [&](int, std::uint64_t, const StatementLayout&) {
        asked = true;
        return std::optional<StatementTable>();
    };
    EXPECT_THROW(readStatementFile(path(), "missing.csv", record), core::RuntimeError);
    EXPECT_FALSE(asked);
}

}  // namespace
}  // namespace brevantor::statement
