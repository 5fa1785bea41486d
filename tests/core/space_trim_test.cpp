// Trimming spaces: only U+0020 goes; tabs, line breaks and the other blanks
// the number readers skip stay, so the checks after the trim still see them.
#include "core/SpaceTrim.h"

#include <gtest/gtest.h>

#include <QString>

using namespace brevantor;

TEST(SpaceTrim, TakesOnlySpacesFromBothEnds) {
    struct Case {
        const char16_t* text;
        const char16_t* trimmed;
    } cases[] = {
        {u"  工行 标准  ", u"工行 标准"},  // a space inside stays
        {u"", u""},
        {u"    ", u""},
        {u"\tF1 ", u"\tF1"},
        {u" F1\n", u"F1\n"},
        {u"\u3000摘要\u00A0", u"\u3000摘要\u00A0"},  // ideographic and no-break spaces are not spaces here
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::trimSpaces(QString::fromUtf16(c.text)).toString(), QString::fromUtf16(c.trimmed))
            << QString::fromUtf16(c.text).toStdString();
}
