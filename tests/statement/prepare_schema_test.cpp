// PrepareStatementSchema on real directories: the bytes of "Schema.ini"
// after both passes, the sections of other files, and every refusal with its
// exact message.
#include "statement/StatementSchema.h"

#include "statement/SchemaFile.h"
#include "StatementTestSupport.h"

#include <gtest/gtest.h>

namespace brevantor::statement {
namespace {

class PrepareSchema : public testing::ScratchDirectory {
protected:
    std::optional<int> prepare(const std::string& name, const std::string& header, const std::string& format) {
        return PrepareStatementSchema(path(), name, testing::layoutFromLines(header, format), messages);
    }
    void expectOneWarning(const std::string& prompt) {
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].prompt, prompt);
        EXPECT_EQ(messages.shown[0].code, 48);
        EXPECT_EQ(messages.shown[0].title, "岚杉提示");
    }
    std::vector<std::string> leftovers() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(root_)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    testing::RecordingMessages messages;
};

TEST_F(PrepareSchema, CommaSeparatedWithoutHeaderGivesTheSixLines) {
    // The widest line decides: three fields in the first give three columns, although the second
    // has two.
    write("statement.txt", "a,b,c\r\nd,e\r\n");
    EXPECT_EQ(prepare("statement.txt", "ColNameHeader=False", "Format=CSVDelimited"), 3);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(read("Schema.ini"),
              "[statement.txt]\r\nColNameHeader=False\r\nFormat=CSVDelimited\r\n"
              "col1=F1 char\r\ncol2=F2 char\r\ncol3=F3 char\r\n");
    EXPECT_EQ(leftovers(), (std::vector<std::string>{"Schema.ini", "statement.txt"}));  // no temporary file left
}

TEST_F(PrepareSchema, HeaderTextsOnlyInTheColumnLines) {
    // The header ends in a separator, so its third name is empty and the column takes the name of
    // its position, F3.
    write("h.csv", "日期|摘要|\n20030619|货款|1\n");
    EXPECT_EQ(prepare("h.csv", "ColNameHeader=True", "Format=Delimited(|)"), 3);
    EXPECT_EQ(read("Schema.ini"),
              "[h.csv]\r\nColNameHeader=True\r\nFormat=Delimited(|)\r\n"
              "col1=日期 char\r\ncol2=摘要 char\r\ncol3=F3 char\r\n");
}

TEST_F(PrepareSchema, OtherFilesSectionsSurviveAndPreparingAgainReplaces) {
    write("a.txt", "1\t2\n");
    write("b.txt", "x\n");
    write("Schema.ini", "[a.txt]\r\nColNameHeader=False\r\nFormat=TabDelimited\r\ncol1=Keep char\r\n");
    // b.txt goes first, while a.txt still has its old section. Had that section been lost, a.txt
    // would be added after b.txt and the order expected below would not hold.
    EXPECT_EQ(prepare("b.txt", "ColNameHeader=False", "Format=FixedLength"), 1);
    EXPECT_EQ(prepare("a.txt", "ColNameHeader=False", "Format=TabDelimited"), 2);
    EXPECT_EQ(read("Schema.ini"),
              "[a.txt]\r\nColNameHeader=False\r\nFormat=TabDelimited\r\ncol1=F1 char\r\ncol2=F2 char\r\n"
              "[b.txt]\r\nColNameHeader=False\r\nFormat=FixedLength\r\ncol1=F1 char\r\n");
}

TEST_F(PrepareSchema, FileWithoutDataLines) {
    write("empty.csv", "");
    // An empty file is accepted: zero columns, a section without col lines and no refusal.
    EXPECT_EQ(prepare("empty.csv", "ColNameHeader=False", "Format=CSVDelimited"), 0);
    EXPECT_EQ(read("Schema.ini"), "[empty.csv]\r\nColNameHeader=False\r\nFormat=CSVDelimited\r\n");
}

TEST_F(PrepareSchema, DirectoryThatCannotBeWritten) {
    // A directory that does not exist cannot be written even by root, which
    // ignores permission bits.
    const std::string missing = path() + "gone/";
    EXPECT_FALSE(PrepareStatementSchema(missing, "s.csv", testing::layoutFromLines("ColNameHeader=False", "Format=CSVDelimited"), messages));
    expectOneWarning("目录" + missing + "不能写,请把文件拷贝到本地再打开!");
}

TEST_F(PrepareSchema, UnreadableSchemaIniIsNotOverwritten) {
    // Schema.ini that is a directory: its other sections cannot be kept.
    std::filesystem::create_directory(root_ / "Schema.ini");
    write("s.csv", "1\n");
    EXPECT_FALSE(prepare("s.csv", "ColNameHeader=False", "Format=CSVDelimited"));
    expectOneWarning("目录" + path() + "不能写,请把文件拷贝到本地再打开!");
}

// The first pass's section does not stay behind: Schema.ini is as before.
TEST_F(PrepareSchema, FileThatCannotBeOpenedLeavesSchemaIniAsItWas) {
    EXPECT_FALSE(prepare("missing.csv", "ColNameHeader=False", "Format=CSVDelimited"));
    expectOneWarning("无法打开文件!");
    EXPECT_FALSE(std::filesystem::exists(root_ / "Schema.ini"));
    write("Schema.ini", "[other.csv]\r\nColNameHeader=True\r\nFormat=TabDelimited\r\n");
    messages.shown.clear();
    EXPECT_FALSE(prepare("missing.csv", "ColNameHeader=False", "Format=CSVDelimited"));
    expectOneWarning("无法打开文件!");
    EXPECT_EQ(read("Schema.ini"), "[other.csv]\r\nColNameHeader=True\r\nFormat=TabDelimited\r\n");
}

TEST_F(PrepareSchema, FirstPassFailures) {
    const struct {
        const char* file;
        std::string bytes;
        const char* format;
    } cases[] = {
        {"quote.csv", "1,\"2\n", "Format=CSVDelimited"},
        {"nul.csv", std::string("1\0", 2), "Format=CSVDelimited"},
    };
    for (const auto& c : cases) {
        messages.shown.clear();
        write(c.file, c.bytes);
        EXPECT_FALSE(prepare(c.file, "ColNameHeader=False", c.format)) << c.file;
        expectOneWarning("无法打开文件!");
    }
    std::filesystem::create_directory(root_ / "folder.csv");
    messages.shown.clear();
    EXPECT_FALSE(prepare("folder.csv", "ColNameHeader=False", "Format=CSVDelimited"));
    expectOneWarning("无法打开文件!");
}

TEST_F(PrepareSchema, NamesThatCannotStandInASectionAreRefusedBeforeWriting) {
    for (const std::string name : {"a]b.csv", "a\nb.csv", "a\rb.csv"}) {
        messages.shown.clear();
        write(name, "1\n");
        EXPECT_FALSE(prepare(name, "ColNameHeader=False", "Format=CSVDelimited"));
        expectOneWarning("无法打开文件!");
    }
    // A separator that cannot stand in the format line, or be read back.
    for (const char16_t separator : {u'\n', u'\r', char16_t(0), char16_t(0xD800)}) {
        messages.shown.clear();
        EXPECT_FALSE(PrepareStatementSchema(path(), "ok.csv", layoutOf(FieldLayout::Delimited, false, separator),
                                            messages));
        expectOneWarning("无法打开文件!");
    }
    EXPECT_FALSE(std::filesystem::exists(root_ / "Schema.ini"));
}

}  // namespace
}  // namespace brevantor::statement
