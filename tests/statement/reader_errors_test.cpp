// The reader's refusals as typed values: the kind and its name, the line as
// the reader numbers the file's lines (those before the header counted), the
// byte offset of the fault after a byte-order mark, and the message, the same
// in memory and from disk, whether the file was first tried in pieces or in
// runs.
#include "statement/ReaderError.h"
#include "statement/SchemaFile.h"
#include "statement/SchemaIni.h"
#include "statement/StatementBlockReader.h"
#include "statement/StatementReader.h"

#include "StatementTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace brevantor::statement {
namespace {

// A caught refusal flattened to plain values, so that the refusals of different readers can be
// compared after the exception is gone. An empty place means the error named no position in the
// text.
struct Refusal {
    std::string kind;
    std::optional<ReaderPlace> place;
    std::string message;
};

std::ostream& operator<<(std::ostream& os, const Refusal& r) {
    os << r.kind << " " << r.message;
    if (r.place) os << " line " << r.place->line << " offset " << r.place->byteOffset;
    return os;
}

// Runs one read and turns its ReaderError into a Refusal. An empty result means that the read
// succeeded, so callers assert on it before looking inside; an exception of another type is not
// caught here and fails the test.
std::optional<Refusal> refusalOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const ReaderError& error) {
        return Refusal{std::string(readerErrorName(error.kind())), error.place(), error.description()};
    }
    return std::nullopt;
}

std::string lines(const std::string& line, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += line;
    return text;
}

struct ErrorCase {
    const char* name;
    std::string bytes;
    StatementLayout layout;
    PieceSplit split;
    const char* kind;
    std::size_t line;
    // Counted in bytes of the file, not in decoded characters: in the "；" case the first line is 6
    // + 3 + 6 + 2 = 17 bytes once the mark is left out, so the quote stands at 17.
    std::uint64_t byteOffset;
    const char* message;  // "{}" for the file's label
};

const PieceSplit kInTurn{};
const PieceSplit kFourPieces{4, 64, 64};

StatementLayout csv(ReadingOptions reading = {}) { return layoutOf(FieldLayout::CsvDelimited, false, 0, reading); }

// An unclosed quote is placed where it opens, not where the text ends: in the first case two lines
// of 5 bytes, then "e,", give 12. Too many fields are placed at the start of their line: 255
// commas make 256 fields, offset 3. The texts holding zero bytes pass their length of 9, or they
// would end at the first zero. The UTF-16 literal is split after \xFE because the "a" would
// otherwise be read as another hex digit.
const ErrorCase kCases[] = {
    {"quote", "a,b\r\nc,d\r\ne,\"f\r\ng\r\n", csv(), kInTurn, "unclosed quote", 3, 12,
     "文件{}第3行的引号没有结束,无法读入!"},
    {"quote after skipped lines", "账户:1\r\n期间\r\na,b\r\n\"x\r\n", csv({2, CharacterSet::Automatic}), kInTurn,
     "unclosed quote", 4, 23, "文件{}第4行的引号没有结束,无法读入!"},
    {"quote in decoded text", "\xEF\xBB\xBF日期；金额\r\n\"x\r\n", layoutOf(FieldLayout::Delimited, false, u'；'),
     kInTurn, "unclosed quote", 2, 17, "文件{}第2行的引号没有结束,无法读入!"},
    {"quote in GB18030 text", "\xC8\xD5\xC6\xDA,x\r\n\"y\r\n", csv(), kInTurn, "unclosed quote", 2, 8,
     "文件{}第2行的引号没有结束,无法读入!"},
    {"quote in the middle piece", lines("1,2\r\n", 50) + "\"x\r\n" + lines("3,4\r\n", 50), csv(), kFourPieces,
     "unclosed quote", 51, 250, "文件{}第51行的引号没有结束,无法读入!"},
    {"quote in the last piece", lines("1,2\r\n", 100) + "5,\"x\r\n" + lines("3,4\r\n", 3), csv(), kFourPieces,
     "unclosed quote", 101, 502, "文件{}第101行的引号没有结束,无法读入!"},
    {"too many fields", "a\r\n" + std::string(255, ',') + "\r\n", csv(), kInTurn, "too many columns", 2, 3,
     "文件{}第2行超过了255列,无法读入!"},
    {"nul", std::string("ab\r\nc\0d\r\n", 9), csv(), kInTurn, "nul character", 2, 5,
     "文件{}含有空字符,不是文本文件,无法读入!"},
    {"not UTF-8", "ab\r\ncd\xFF\r\n", csv({0, CharacterSet::Utf8}), kInTurn, "invalid bytes", 2, 6,
     "文件{}第2行含有不是UTF-8编码的字节,无法读入!"},
    {"odd UTF-16 byte", std::string("\xFF\xFE" "a\0\r\0\n\0b", 9), csv({0, CharacterSet::Utf16Le}), kInTurn,
     "invalid bytes", 2, 6, "文件{}第2行含有不是UTF-16 LE编码的字节,无法读入!"},
    {"not GB18030", "ab\r\n\xBB\xF5\xFF\xFF\r\n", csv({0, CharacterSet::Gb18030}), kInTurn, "invalid bytes", 2, 6,
     "文件{}第2行含有不是GB18030编码的字节,无法读入!"},
};

std::string labelled(const char* message, const std::string& label) {
    std::string text = message;
    // Each message must hold "{}": without it find returns npos and replace throws
    // std::out_of_range.
    text.replace(text.find("{}"), 2, label);
    return text;
}

// ScratchDirectory is already the fixture, so only the parameter interface is added to it.
class ReaderErrors : public testing::ScratchDirectory, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ReaderErrors, KindLineOffsetAndMessageInMemoryAndFromDisk) {
    const ErrorCase& c = GetParam();
    const auto inMemory = refusalOf([&] { readStatementBytes(c.bytes, c.layout, "s.csv", c.split); });
    ASSERT_TRUE(inMemory);
    EXPECT_EQ(inMemory->kind, c.kind) << *inMemory;
    EXPECT_EQ(inMemory->message, labelled(c.message, "s.csv"));
    ASSERT_TRUE(inMemory->place) << *inMemory;
    EXPECT_EQ(*inMemory->place, (ReaderPlace{c.line, c.byteOffset})) << *inMemory;

    write("s.csv", c.bytes);
    // The read from disk is given no layout, so the section has to carry the skipped lines,
    // encoding and separator of the case for both reads to agree.
    ASSERT_TRUE(writeSchemaSection(path(), "s.csv", renderSchemaSection("s.csv", c.layout, {})));
    const auto fromDisk = refusalOf([&] { readStatementFile(path(), "s.csv", c.split); });
    ASSERT_TRUE(fromDisk);
    EXPECT_EQ(fromDisk->kind, c.kind);
    // From disk the label is the full path, in memory the bare name passed in; the rest of the
    // message is equal.
    EXPECT_EQ(fromDisk->message, labelled(c.message, path() + "s.csv"));
    EXPECT_EQ(fromDisk->place, inMemory->place);
    // The first preparation pass refuses the same way.
    const auto discovering = refusalOf([&] { discoverStatementFileColumns(path(), "s.csv", c.split); });
    ASSERT_TRUE(discovering);
    EXPECT_EQ(discovering->kind, c.kind);
    EXPECT_EQ(discovering->place, inMemory->place);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReaderErrors, ::testing::ValuesIn(kCases),
                         [](const auto& testInfo) {
                             std::string name = testInfo.param.name;
                             // Test names may hold only letters, digits and underscores, so "not
                             // UTF-8" becomes "not_UTF_8"; case names must stay distinct after
                             // this. The cast keeps isalnum defined for negative chars.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

class ReaderErrorsInRuns : public testing::ScratchDirectory {};

// Read in runs, a quote never closed past the first run makes the run
// reader give up; the whole read then names the line and offset the file
// has, not the run's.
TEST_F(ReaderErrorsInRuns, AFaultPastARunIsPlacedInTheWholeFile) {
    write("s.csv", lines("1,2\r\n", 200) + "\"x\r\n" + lines("3,4\r\n", 10));
    write("Schema.ini", "[s.csv]\r\nColNameHeader=False\r\nFormat=CSVDelimited\r\ncol1=F1 char\r\ncol2=F2 char\r\n");
    auto runs = StatementBlockReader::open(path(), "s.csv", 64);
    ASSERT_TRUE(runs);
    StatementTable block;
    // The first run has to succeed, or the fault would not lie past a run.
    ASSERT_EQ(runs->next(block), StatementBlockReader::Status::Block);
    StatementBlockReader::Status status = StatementBlockReader::Status::Block;
    while (status == StatementBlockReader::Status::Block) status = runs->next(block);
    // The loop stops at any status but Block; this tells giving up from an ordinary end.
    ASSERT_EQ(status, StatementBlockReader::Status::NeedsWholeFile);
    const auto refusal = refusalOf([&] { readStatementFile(path(), "s.csv"); });
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->kind, "unclosed quote");
    EXPECT_EQ(refusal->place, (ReaderPlace{201, 1000}));
}

// The refusals that name no place in the text still have their kinds.
TEST_F(ReaderErrorsInRuns, RefusalsOfTheFileAndItsLayoutHaveKindsWithoutAPlace) {
    write("s.csv", "a\r\n");
    std::filesystem::create_directory(root_ / "d.csv");
    // Only u.csv has a section. The directory d.csv and the absent gone.csv have none either, yet
    // are refused for what they are, not with "no layout".
    write("Schema.ini", "[u.csv]\r\nFormat=Excel\r\n");
    write("u.csv", "a\r\n");
    const struct {
        const char* file;
        const char* kind;
    } cases[] = {{"s.csv", "no layout"}, {"u.csv", "unknown layout"}, {"d.csv", "not a text file"},
                 {"gone.csv", "cannot open"}};
    for (const auto& c : cases) {
        const auto refusal = refusalOf([&] { readStatementFile(path(), c.file); });
        ASSERT_TRUE(refusal) << c.file;
        EXPECT_EQ(refusal->kind, c.kind) << c.file;
        EXPECT_FALSE(refusal->place) << c.file;
    }
}

}  // namespace
}  // namespace brevantor::statement
