// The lines of the examples page. Lines 4 and 5 write operands side by side
// without an operator, and some lines carry doubled or leading blanks; they
// are kept exactly so, because cashiers copy from this page.
#include "schemes/detail/ExampleText.h"

namespace brevantor::schemes {

namespace {

// Holds the text of the examples page as a fixed table of lines and hands it out in two forms: the
// table itself, or one string with the lines joined. Both come from the same array, so an edit
// here reaches both. The array size is fixed by kExampleLineCount, which has to change along with
// the number of lines: too many entries do not compile, while too few leave empty views at the
// end, which would come out as extra blank lines.
constexpr std::array<std::u16string_view, kExampleLineCount> kLines = {
    u"",
    u"日期的定义",
    u"1.假定银行对账单中有一字段F0表示日期,则可直接定义公式为F0",
    u"2.假定银行对账单中的日期由三字段组成:F0为年,F1为月,F2为日,则可定义公式为: F0 '-' F1  '-' F2",
    u"3.假定银行对账单中有一字段F0包含日期同时也包含其他信息,如F0域的值为99010899999 , 它的前6位表示日期, 则可定义公式为mid(F0, 1, 2)'-' mid(f0,3,2) '-' mid(f0,5,2)",
    u"",
    u"结算方式和结算号的定义",
    u"1.当字段一一对应时可直接赋上域名",
    u"2.当银行对账单中的结算方式和结算号是放在一个字段中时(如F5代表结算方式和结算号,其值为支票-5),可类似定义公式如下:",
    u"  结算方式: Left(F5,Instr(1,F5,'-')-1)",
    u"  结算号:   Mid(F5,Instr(1,F5,'-')+1,len(F5)-Instr(1,F5,'-'))",
    u"3.为空时可定义结算方式和结算号为''",
    u"",
    u"摘要的定义",
    u"1.当字段一一对应时可直接赋上域名",
    u"2.为空时可定义为''",
    u"",
    u"借贷方金额的定义",
    u"1.当字段一一对应时可直接赋上域名",
    u"2.当银行对账单用一个字段F6同时表示借贷方金额时(正值表示借方,负值表示贷方),可类似定义公式如下",
    u"  借方金额: IIF(cdbl(F6)>=0,F6,0)",
    u"  贷方金额: IIF(cdbl(F6)<0,0-cdbl(F6),0)",
    u"",
    u"函数说明:",
    u"1.Mid('',start,len)",
    u"取子串 , start为开始位置, len为要取的长度",
    u"Mid('abcdef',3,2)返回'cd'",
    u"Mid(FO,3,2)返回F0列中的第三个和第四个字符",
    u"",
    u"2.Left('',len)",
    u"取字符串左边的若干个字符 , len为要取的长度",
    u"left('abcdef',2)返回'ab'",
    u"left(F0,2)返回F0列的前两个字符",
    u"",
    u"3.Right('',len)",
    u"取字符串右边的若干个字符 , len为要取的长度",
    u"Right('abcdef',2)返回'ef'",
    u"Right(F0,2)返回F0列的最后两个字符",
    u"",
    u"4.Trim('')",
    u"去字符串两端空格",
    u"Trim('     abcdef     ')返回'abcdef'",
    u"Trim(F0)去掉F0列两端的空格",
    u"",
    u"5.LTrim('')",
    u"去字符串左端空格",
    u"Trim('     abcdef     ')返回'abcdef     '",
    u"Trim(F0)去掉F0列左端的空格",
    u"",
    u"6.RTrim('')",
    u"去字符串右端空格",
    u"RTrim('     abcdef     ')返回'     abcdef'",
    u"RTrim(F0)去掉F0列右端的空格",
    u"",
    u"7.Len('')",
    u"返回字符串的长度",
    u"len('abcdef') 返回 6",
    u"len(F0) 返回 F0列的长度",
    u"",
    u"8.InStr(start,motherstring,string2)",
    u"查找string2在motherstring中首次出现的位置 , start指定从哪个字符开始查找",
    u"InStr(1,'abcdef','cd') 返回 3",
    u"InStr(5,'abcdefcd','cd')返回 7",
    u"InStr(1,F0,'cd')返回cd在F0中首次出现的位置",
    u"",
    u"9.iif(Expression,Truepart,Falsepart)",
    u"如果Expression成立则返回Truepart , 否则返回Falsepart",
    u"iif(3>1,3,1) 返回 3",
    u"iif(3<1,3,1) 返回 1",
    u"iif(F0>=0,F0,0) 的返回值将根据F0的值而定",
    u"  F0 返回值",
    u"  50            50",
    u"  -50           0",
    u"  0             0",
    u"",
    u"10.Clng(Expression)",
    u"把Expression转化为整数",
    u"Clng('50') 返回 50",
    u"",
    u"11.Cdbl(Expression)",
    u"把Expression转化为实数",
    u"Cdbl('50.95') 返回 50.95",
    u"",
    u"12.Cstr(Expression)",
    u"把Expression转化为字符",
    u"cstr(50.95) 返回 '50.95'",
    u"",
    u"13.Cbool(Expression)",
    u"把Expression转化为布尔值",
    u"Cbool('true') 返回 true",
    u"",
    u"14.Cdate(Expression)",
    u"把Expression转化为日期",
    u"Cdate('1999/01/01') 返回 1999/01/01",
    u"",
    u"15.&",
    u"连接两个字符串",
    u"'abcde' & 'fg' 返回 'abcdefg'",
    u"",
    u"16.''",
    u"表示字符串",
};

}  // namespace

// Returns a reference to the constant table, not a copy. The table and the literals its views
// point to last for the whole run, so callers may keep the reference or single views.
const std::array<std::u16string_view, kExampleLineCount>& exampleLines() { return kLines; }

// Each line gets a CR LF, the last one included, and an empty entry becomes a bare line end. As
// the first entry is empty, the text starts with CR LF. The examples dialog removes the CRs before
// it shows the text, so a caller that needs the page with its defined line ends must take it from
// here, not from the text box.
QString exampleText() {
    QString text;
    for (std::u16string_view line : kLines) {
        // The length is passed explicitly, so the conversion takes exactly the characters of the
        // view and does not search for a terminating zero.
        text += QString::fromUtf16(line.data(), static_cast<qsizetype>(line.size()));
        text += QStringLiteral("\r\n");
    }
    return text;
}

}  // namespace brevantor::schemes
