// Workbooks made to hurt: each is refused with a message that names its
// cause, within bounds of memory and time, and leaves nothing beside it; a
// reader that crashes is a refusal too, since the readers run in a process
// of their own. And what a conversion must never do to the files around it:
// overwrite the cashier's own text, or make the statement readable by more
// users than the workbook is.
#include "conversion/WorkbookReader.h"

#include "conversion/detail/CompoundFileCheck.h"
#include "conversion/WorkbookConversion.h"

#include "StatementTestSupport.h"
#include "WorkbookFixtures.h"
#include "WorkbookScratch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace brevantor::conversion {
// The reader's test helpers.
namespace testing {
using namespace statement::testing;
}

namespace {

using testing::Parts;

class HostileWorkbooks : public testing::WorkbookScratch {
protected:
    std::string damaged(const std::string& name) const {
        return "文件" + path() + name + "不是有效的Excel工作簿,或者已经损坏,无法打开!";
    }
};

std::string repeated(const std::string& text, int times) {
    std::string all;
    all.reserve(text.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

struct HostileSheet {
    const char* name;
    std::function<Parts()> parts;
    std::string refusal;  // after "工作簿<path>h.xlsx"; empty: the damaged workbook's message
};

Parts sheetOf(const std::string& sheet, const std::vector<std::string>& shared = {}) {
    return testing::workbookParts({{"S", sheet}}, shared);
}

const HostileSheet kHostileSheets[] = {
    {"merged ranges beyond the bound in total, each below it",
     [] {
         return sheetOf("<sheetData/><mergeCells>" + repeated("<mergeCell ref=\"A1:ALL1000\"/>", 400) +
                        "</mergeCells>");
     },
     "的工作表S合并的单元格超过了1000000个,无法打开!"},
    {"a value at column XFD in every row",
     [] {
         std::string rows = "<sheetData>";
         for (int r = 1; r <= 20000; ++r)
             rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"XFD" + std::to_string(r) + "\"><v>1</v></c></row>";
         return sheetOf(rows + "</sheetData>");
     },
     "的工作表S在单元格XFD1超过了255列,无法打开!"},
    {"shared strings without end",
     [] {
         return sheetOf("<sheetData><row><c t=\"s\"><v>0</v></c></row></sheetData>",
                        std::vector<std::string>((std::size_t(4) << 20) + 1));
     },
     "的共享字符串超过了4194304个,无法打开!"},
    {"an escaped NUL in an inline string",
     [] {
         return sheetOf(
             "<sheetData><row r=\"2\"><c r=\"B2\" t=\"inlineStr\"><is><t>a_x0000_b</t></is></c></row></sheetData>");
     },
     "的工作表S的单元格B2含有空字符(_x0000_),文本文件中不能有这个字符,无法打开!"},
    {"an escaped NUL in a shared string",
     [] {
         return sheetOf("<sheetData><row r=\"4\"><c r=\"D4\" t=\"s\"><v>1</v></c></row></sheetData>",
                        {"<t>ok</t>", "<t>_x0000_</t>"});
     },
     "的工作表S的单元格D4含有空字符(_x0000_),文本文件中不能有这个字符,无法打开!"},
    {"a date cell with no such time",
     [] {
         return sheetOf("<sheetData><row r=\"3\"><c r=\"C3\" t=\"d\"><v>2003-06-01T25:61:61</v></c></row></sheetData>");
     },
     "的工作表S的单元格C3中的“2003-06-01T25:61:61”不是有效的日期或时间,无法打开!"},
    {"a date cell of a day that never was",
     [] { return sheetOf("<sheetData><row><c r=\"A1\" t=\"d\"><v>2003-02-29</v></c></row></sheetData>"); },
     "的工作表S的单元格A1中的“2003-02-29”不是有效的日期或时间,无法打开!"},
    {"a declared external entity in a value",
     [] {
         Parts parts = sheetOf("");
         parts["xl/worksheets/sheet1.xml"] =
             std::string(testing::kXmlHead) +
             "<!DOCTYPE worksheet [<!ENTITY x SYSTEM \"file:///etc/hostname\">]>"
             "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData><row>"
             "<c><v>1&x;2</v></c></row></sheetData></worksheet>";
         return parts;
     },
     ""},
    {"a declared internal entity in a shared string",
     [] {
         Parts parts = sheetOf("<sheetData><row><c t=\"s\"><v>0</v></c></row></sheetData>", {"<t>x</t>"});
         parts["xl/sharedStrings.xml"] =
             std::string(testing::kXmlHead) + "<!DOCTYPE sst [<!ENTITY e \"eee\">]><sst><si><t>&e;</t></si></sst>";
         return parts;
     },
     ""},
};

TEST_F(HostileWorkbooks, RefusedByTheirCauseLeavingNothing) {
    for (const HostileSheet& c : kHostileSheets) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(testing::writeArchive(root_ / "h.xlsx", c.parts()));
        EXPECT_EQ(refusal("h.xlsx"), c.refusal.empty() ? damaged("h.xlsx") : "工作簿" + path() + "h.xlsx" + c.refusal);
        EXPECT_EQ(files(), (std::vector<std::string>{"h.xlsx"}));
    }
}

// The text is counted as it is written: a few kilobytes of cells that all
// name one long shared string.
TEST_F(HostileWorkbooks, TextBeyondItsBound) {
    const std::string row = "<row><c t=\"s\"><v>0</v></c><c t=\"s\"><v>0</v></c></row>";
    ASSERT_TRUE(testing::writeArchive(root_ / "long.xlsx", sheetOf("<sheetData>" + repeated(row, 2000) + "</sheetData>",
                                                                   {"<t>" + std::string(4000, 'x') + "</t>"})));
    WorkbookLimits limits;
    limits.mostTextBytes = 4 << 20;
    EXPECT_EQ(refusal("long.xlsx", limits), "工作簿" + path() + "long.xlsx展开后超过了4MB的文本,无法打开!");
    EXPECT_EQ(files(), (std::vector<std::string>{"long.xlsx"}));
    limits.mostTextBytes = 32 << 20;
    EXPECT_EQ(refusal("long.xlsx", limits), "converted");
}

// The .xls fixture with one byte changed: a record's length (FreeXL reads
// past its buffers and crashes) and an OLE directory entry's name length.
TEST_F(HostileWorkbooks, DamagedBinaryWorkbooks) {
    struct Change {
        std::size_t offset;
        unsigned char was, becomes;
    };
    for (const Change& change : {Change{2009, 0x02, 0x42}, Change{5185, 0x00, 0x7f}}) {
        SCOPED_TRACE(change.offset);
        std::ifstream in(BREVANTOR_WORKBOOK_FIXTURES "/statement.xls", std::ios::binary);
        std::string bytes(std::istreambuf_iterator<char>(in), {});
        ASSERT_EQ(static_cast<unsigned char>(bytes.at(change.offset)), change.was);
        bytes[change.offset] = static_cast<char>(change.becomes);
        write("bad.xls", bytes);
        EXPECT_EQ(refusal("bad.xls"), damaged("bad.xls"));
        EXPECT_EQ(files(), (std::vector<std::string>{"bad.xls"}));
    }
}

// The container's directory is checked before FreeXL reads it: a name
// longer than its entry, a directory or allocation table beyond the file.
TEST(CompoundFileDirectory, DamageIsFoundBeforeFreeXlReadsIt) {
    std::ifstream in(BREVANTOR_WORKBOOK_FIXTURES "/statement.xls", std::ios::binary);
    const std::string sound(std::istreambuf_iterator<char>(in), {});
    ASSERT_TRUE(compoundDirectoryIsSound(sound));
    struct Damage {
        const char* what;
        std::size_t offset;
        char becomes;
    };
    for (const Damage& damage :
         {Damage{"a name's length beyond its entry", 5185, 0x7f}, Damage{"an odd name length", 5184, 0x17},
          Damage{"the directory beyond the file", 48, 0x70}, Damage{"the allocation table beyond the file", 76, 0x70},
          Damage{"a sector size of its own", 30, 0x0a}}) {
        SCOPED_TRACE(damage.what);
        std::string bytes = sound;
        bytes.at(damage.offset) = damage.becomes;
        EXPECT_FALSE(compoundDirectoryIsSound(bytes));
    }
    EXPECT_FALSE(compoundDirectoryIsSound(sound.substr(0, 5120)));  // cut inside the directory
}

// A reader that fails as a hostile workbook can make it fail, forced
// through the converting process's test hook: each end is the refusal of
// its cause, on both calls that read a workbook, and nothing is left.
TEST_F(HostileWorkbooks, ReaderThatCrashesRunsAwayOrHoardsMemory) {
    ASSERT_TRUE(
        testing::writeArchive(root_ / "june.xlsx", sheetOf("<sheetData><row><c><v>1</v></c></row></sheetData>")));
    WorkbookLimits limits;
    limits.mostSeconds = 1;
    limits.mostMemoryBytes = 256 << 20;
    struct Fault {
        const char* name;
        std::string refusal;
    };
    std::vector<Fault> faults = {{"crash", damaged("june.xlsx")},
                                 {"spin", "工作簿" + path() + "june.xlsx展开时超过了1秒,无法打开!"}};
#if !defined(__SANITIZE_ADDRESS__)
    // Under the address sanitizer the process has no address-space bound.
    faults.push_back({"hog", "工作簿" + path() + "june.xlsx展开后超过了256MB的内存,无法打开!"});
#endif
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        ::setenv("BREVANTOR_TEST_CONVERTER_FAULT", fault.name, 1);
        const std::string refused = refusal("june.xlsx", limits);
        std::string listed;
        try {
            workbookSheetNames(path() + "june.xlsx", limits);
        } catch (const WorkbookError& e) {
            listed = e.description();
        }
        ::unsetenv("BREVANTOR_TEST_CONVERTER_FAULT");
        EXPECT_EQ(refused, fault.refusal);
        EXPECT_EQ(listed, fault.refusal);
        EXPECT_EQ(files(), (std::vector<std::string>{"june.xlsx"}));
    }
    EXPECT_EQ(refusal("june.xlsx", limits), "converted");
}

// A full disk is said to be one.
TEST_F(HostileWorkbooks, FullDisk) {
    ASSERT_TRUE(
        testing::writeArchive(root_ / "june.xlsx", sheetOf("<sheetData><row><c><v>1</v></c></row></sheetData>")));
    const int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    try {
        writeWorkbookText(path() + "june.xlsx", "", {}, full, path());
        ADD_FAILURE() << "written";
    } catch (const ConversionError& e) {
        EXPECT_EQ(e.description(), "目录" + path() + "所在的磁盘已满,请腾出空间后再打开!");
    }
    ::close(full);
}

TEST_F(HostileWorkbooks, TheFilesAroundAreLeftAlone) {
    ASSERT_TRUE(
        testing::writeArchive(root_ / "june.xlsx", sheetOf("<sheetData><row><c><v>1</v></c></row></sheetData>")));
    write("june.csv", "the cashier's own\r\n");
    ::chmod((root_ / "june.xlsx").c_str(), 0600);
    const mode_t before = ::umask(022);
    const std::string name = convertWorkbook(path(), "june.xlsx", "");
    ::umask(before);
    EXPECT_EQ(name, "june.xlsx.csv");
    EXPECT_EQ(read("june.csv"), "the cashier's own\r\n");
    EXPECT_EQ(read(name), "1\r\n");
    struct stat info {};
    ASSERT_EQ(::stat((root_ / name).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(HostileWorkbooks, EscapedCharactersBeyondTheFirstPlane) {
    ASSERT_TRUE(testing::writeArchive(
        root_ / "e.xlsx",
        sheetOf(
            "<sheetData><row><c t=\"str\"><v>A_xD83D__xDE00_B</v></c><c t=\"inlineStr\"><is><t>_xD83D_x</t></is></c>"
            "</row></sheetData>")));
    convertWorkbook(path(), "e.xlsx", "");
    EXPECT_EQ(read("e.xlsx.csv"),
              "A\xF0\x9F\x98\x80"
              "B,\xEF\xBF\xBDx\r\n");  // a lone one stays U+FFFD
}

}  // namespace
}  // namespace brevantor::conversion
