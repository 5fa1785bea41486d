// The examples page must hold its lines exactly, blanks and empty lines
// included: cashiers copy formulas from it.
#include "schemes/detail/ExampleText.h"

#include <gtest/gtest.h>

#include <QFile>

namespace brevantor::schemes {
namespace {

// The example text is checked from whole to detail: its UTF-8 form must equal the fixture's bytes,
// then its line ends are counted, then single lines are compared with their inner blanks. The
// fixture is opened without text translation, so CR LF pairs reach the comparison as stored.
QByteArray fixture() {
    QFile file(QStringLiteral(BREVANTOR_FIXTURES "/schemes/example_text.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

TEST(ExampleText, EqualsTheFixtureByteForByte) {
    EXPECT_EQ(exampleText().toUtf8(), fixture());
}

TEST(ExampleText, HasOneHundredAndOneLinesEachEndingInCrLf) {
    const QString text = exampleText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("\r\n")));  // the first line is empty
    EXPECT_TRUE(text.endsWith(QStringLiteral("表示字符串\r\n")));
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), kExampleLineCount);
    // Together with the count above, this shows that no line feed stands outside a CR LF pair.
    EXPECT_EQ(text.count(QLatin1Char('\n')), kExampleLineCount);  // no bare line feeds
}

TEST(ExampleText, KeepsBlanksInsideLines) {
    // Indexes start at zero and the entries carry no CR LF, so lines[3] is the fourth line; the
    // failure text below adds one for that reason.
    const auto& lines = exampleLines();
    EXPECT_EQ(lines[3].substr(lines[3].size() - 17), u"F0 '-' F1  '-' F2");
    EXPECT_EQ(lines[9], u"  结算方式: Left(F5,Instr(1,F5,'-')-1)");
    EXPECT_EQ(lines[10], u"  结算号:   Mid(F5,Instr(1,F5,'-')+1,len(F5)-Instr(1,F5,'-'))");
    EXPECT_EQ(lines[20], u"  借方金额: IIF(cdbl(F6)>=0,F6,0)");
    EXPECT_EQ(lines[70], u"  F0 返回值");
    EXPECT_EQ(lines[71], u"  50            50");
    EXPECT_EQ(lines[72], u"  -50           0");
    EXPECT_EQ(lines[73], u"  0             0");
    for (int empty : {0, 5, 12, 16, 22, 28, 33, 38, 43, 48, 53, 58, 64, 74, 78, 82, 86, 90, 94, 98})
        EXPECT_TRUE(lines[static_cast<std::size_t>(empty)].empty()) << "line " << empty + 1;
}

}  // namespace
}  // namespace brevantor::schemes
