// Statement files and "Schema.ini" files that are not regular files: a FIFO,
// a device, a link to either. Every reader refuses them at once with the
// open failure, instead of waiting for a writer that never comes or reading
// a device that never ends; a "Schema.ini" that is a link is never written.
#include "statement/SchemaFile.h"
#include "statement/StatementBlockReader.h"
#include "statement/StatementReader.h"
#include "statement/StatementSchema.h"
#include "StatementTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>

namespace brevantor::statement {
namespace {

namespace fs = std::filesystem;

const char* const kSection = "[s.csv]\r\nColNameHeader=False\r\nFormat=CSVDelimited\r\ncol1=F1 char\r\n";

void makeFifo(const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path; }

class NonRegularFiles : public testing::ScratchDirectory {
protected:
    // Runs step; should it still wait after a generous while (the fault:
    // blocked in opening a FIFO), every FIFO here gets a writer that closes
    // at once, so the step ends and the test fails instead of hanging.
    void withoutHanging(const std::function<void()>& step) {
        auto done = std::async(std::launch::async, step);
        if (done.wait_for(std::chrono::seconds(20)) == std::future_status::ready) return done.get();
        ADD_FAILURE() << "still waiting for a writer";
        for (const auto& entry : fs::directory_iterator(root_)) {
            if (!fs::is_fifo(entry.path())) continue;
            const int writer = ::open(entry.path().c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) ::close(writer);
        }
        done.get();
    }

    testing::RecordingMessages messages;
};

// s.csv as each kind of file that is not a regular one.
struct StatementKind {
    const char* name;
    std::function<void(const fs::path&)> make;  // given the path of s.csv
};

class NotARegularStatement : public NonRegularFiles, public ::testing::WithParamInterface<StatementKind> {};

TEST_P(NotARegularStatement, IsRefusedByEveryReaderWithTheOpenFailure) {
    const fs::path file = root_ / "s.csv";
    GetParam().make(file);
    withoutHanging([&] {
        EXPECT_FALSE(PrepareStatementSchema(path(), "s.csv", testing::layoutFromLines("ColNameHeader=False", "Format=CSVDelimited"), messages));
    });
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].prompt, "无法打开文件!");

    write("Schema.ini", kSection);
    withoutHanging([&] {
        try {
            readStatementFile(path(), "s.csv");
            ADD_FAILURE() << "read";
        } catch (const core::RuntimeError& e) {
            EXPECT_EQ(e.description(), "无法打开文件" + path() + "s.csv!");
        }
    });
    withoutHanging([&] { EXPECT_EQ(StatementBlockReader::open(path(), "s.csv"), nullptr); });
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NotARegularStatement,
    ::testing::Values(
        StatementKind{"Fifo", [](const fs::path& file) { makeFifo(file); }},
        StatementKind{"LinkToAFifo",
                      [](const fs::path& file) {
                          makeFifo(file.parent_path() / "pipe");
                          fs::create_symlink(file.parent_path() / "pipe", file);
                      }},
        // A device read as a file: /dev/null ends at once, where /dev/zero
        // would fill the memory before the test could fail.
        StatementKind{"LinkToADevice", [](const fs::path& file) { fs::create_symlink("/dev/null", file); }}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(NonRegularFiles, ASchemaIniThatIsAFifoIsNeitherReadNorWritten) {
    write("s.csv", "1\n");
    makeFifo(root_ / "Schema.ini");
    withoutHanging([&] {
        EXPECT_FALSE(PrepareStatementSchema(path(), "s.csv", testing::layoutFromLines("ColNameHeader=False", "Format=CSVDelimited"), messages));
    });
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].prompt, "目录" + path() + "不能写,请把文件拷贝到本地再打开!");
    EXPECT_TRUE(fs::is_fifo(root_ / "Schema.ini"));
    withoutHanging([&] { EXPECT_THROW(readStatementLayout(path(), "s.csv"), core::RuntimeError); });
}

TEST_F(NonRegularFiles, ASchemaIniThatIsALinkIsReadButNeverWritten) {
    write("s.csv", "1\n");
    write("elsewhere.ini", kSection);
    fs::create_symlink(root_ / "elsewhere.ini", root_ / "Schema.ini");
    EXPECT_FALSE(PrepareStatementSchema(path(), "s.csv", testing::layoutFromLines("ColNameHeader=True", "Format=TabDelimited"), messages));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].prompt, "目录" + path() + "不能写,请把文件拷贝到本地再打开!");
    EXPECT_TRUE(fs::is_symlink(root_ / "Schema.ini"));
    EXPECT_EQ(read("elsewhere.ini"), kSection);
    // What the link leads to is still the layout it describes.
    EXPECT_EQ(readStatementLayout(path(), "s.csv").columns.size(), 1u);
}

}  // namespace
}  // namespace brevantor::statement
