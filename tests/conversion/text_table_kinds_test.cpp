// The registry of file kinds that become a text table: which kind a file is
// by its name and first bytes, and the options the workbook kind decides.
#include "conversion/TextTableKinds.h"

#include "StatementTestSupport.h"

#include <gtest/gtest.h>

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
    } cases[] = {{"june.xlsx", true}, {"JUNE.XLS", true}, {"june.Xlsx", true}, {"june.csv", false},
                 {"june.xlsx.txt", false}, {"xlsx", false}, {"", false}};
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
    EXPECT_EQ(kinds.kindOfFile(path(), "b.dat"), nullptr);      // too short to hold the mark
    EXPECT_EQ(kinds.kindOfFile(path(), "c.dat"), nullptr);
    EXPECT_EQ(kinds.kindOfFile(path(), "missing.dat"), nullptr);  // no bytes: read as text, which refuses it
}

}  // namespace
}  // namespace brevantor::conversion
