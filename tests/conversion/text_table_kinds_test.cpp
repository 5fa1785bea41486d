// The registry of file kinds that become a text table: which kind a file is
// by its name and first bytes, and the options the workbook kind decides.
#include "conversion/TextTableKinds.h"

#include "StatementTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brevantor::conversion {
namespace {

// A kind told by its first bytes alone, as a kind without a name of its own
// would be.
class MarkedTables : public TextTableKind {
public:
    bool recognises(std::string_view, std::string_view firstBytes) const override {
        return firstBytes.substr(0, 4) == "TBL1";
    }
    std::string_view noun() const override { return "table file"; }
    DecidedOptions decided() const override { return {true, false}; }
    std::vector<std::string> tables(const std::string&) const override { return {"one"}; }
    std::string convert(const std::string&, const std::string&, const std::string&) const override { return {}; }
    std::string textName(const std::string& fileName) const override { return fileName + ".txt"; }
};

TEST(TextTableKinds, WorkbooksAreToldByTheirNamesInAnyLetterCase) {
    const TextTableKinds& kinds = TextTableKinds::standard();
    const struct {
        const char* name;
        bool workbook;
    } cases[] = {{"june.xlsx", true},      {"JUNE.XLS", true}, {"june.Xlsx", true}, {"june.csv", false},
                 {"june.xlsx.txt", false}, {"xlsx", false},    {"", false}};
    for (const auto& c : cases) {
        const TextTableKind* kind = kinds.kindOf(c.name, "PK\x03\x04");
        EXPECT_EQ(kind != nullptr, c.workbook) << c.name;
        if (kind) {
            EXPECT_EQ(kind->noun(), "工作簿");
            EXPECT_TRUE(kind->decided().layout);
            EXPECT_TRUE(kind->decided().encoding);
        }
    }
}

class KindsOnDisk : public statement::testing::ScratchDirectory {};

TEST_F(KindsOnDisk, AKindMayTellItsFilesByTheirFirstBytes) {
    std::vector<std::unique_ptr<TextTableKind>> list;
    list.push_back(std::make_unique<MarkedTables>());
    const TextTableKinds kinds(std::move(list));
    write("a.dat", "TBL1 and more");
    write("b.dat", "TBL");
    write("c.dat", "");
    EXPECT_NE(kinds.kindOfFile(path(), "a.dat"), nullptr);
    EXPECT_EQ(kinds.kindOfFile(path(), "b.dat"), nullptr);  // too short to hold the mark
    EXPECT_EQ(kinds.kindOfFile(path(), "c.dat"), nullptr);
    EXPECT_EQ(kinds.kindOfFile(path(), "missing.dat"), nullptr);  // no bytes: read as text, which refuses it
}

// A FIFO under a statement's name is told by its name alone and not opened
// for reading, which would wait for a writer for ever: run in a child with
// an alarm, so that a wait fails the test instead of holding it.
TEST_F(KindsOnDisk, AFifoIsToldWithoutWaitingForIt) {
    const struct {
        const char* name;
        const char* noun;  // null: no kind
    } cases[] = {{"june.sta", "MT940对账单"}, {"june.xlsx", "工作簿"}, {"june.xml", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(::mkfifo((root_ / c.name).c_str(), 0600), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::alarm(20);
            const TextTableKind* kind = TextTableKinds::standard().kindOfFile(path(), c.name);
            ::_exit(c.noun ? (kind && kind->noun() == c.noun ? 0 : 1) : (kind ? 1 : 0));
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
    }
}

}  // namespace
}  // namespace brevantor::conversion
