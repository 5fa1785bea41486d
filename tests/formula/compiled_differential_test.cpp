// The compiled evaluator against the reference evaluator: for every formula
// of a generated corpus (well-formed and broken: every operator, function and
// kind, nested groups, texts beyond 255 characters, field references in and
// out of range) on every row of a set of rows (nulls, numbers, dates,
// booleans as texts, long texts), both must give the same kind, value, text
// form and message. Both entry points are checked: one row at a time and the
// bulk evaluation of a table, on one thread and on several.
#include "formula/CompiledColumn.h"
#include "formula/CompiledFormula.h"
#include "formula/CompiledOperations.h"
#include "textforms/DateText.h"
#include "formula/FormulaEvaluator.h"
#include "formula/FormulaResult.h"
#include "textforms/NumberText.h"
#include "textforms/Utf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace brevantor::formula {
namespace {

using Fields = std::vector<std::optional<std::u16string>>;


// A table of rows held in memory, as the bulk evaluation reads it.
class MemoryTable {
public:
    MemoryTable(int columns, std::vector<Fields> rows) : columns_(columns), rows_(std::move(rows)) {}
    int columnCount() const { return columns_; }
    std::size_t rowCount() const { return rows_.size(); }
    std::optional<std::u16string_view> value(std::size_t row, int column) const {
        const auto& cell = rows_[row][static_cast<std::size_t>(column)];
        if (!cell) return std::nullopt;
        return std::u16string_view(*cell);
    }
    VectorRow row(std::size_t r) const { return VectorRow(rows_[r]); }

private:
    int columns_;
    std::vector<Fields> rows_;
};

// Runs every task on a thread of its own, all at once: the slices of an
// evaluation side by side, as a pool of threads runs them.
struct ThreadPerTask {
    template <class Task>
    void run(std::size_t tasks, Task&& task) const {
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < tasks; ++i) threads.emplace_back([&task, i] { task(i); });
        for (std::thread& thread : threads) thread.join();
    }
};

std::string describe(const FormulaResult& r) {
    if (r.failed()) return "failure \"" + textforms::toUtf8(r.message) + "\"";
    std::string text = textforms::toUtf8(valueText(r.value));
    if (r.value.kind() == ValueKind::Double || r.value.kind() == ValueKind::Date) {
        char buf[40];
        std::snprintf(buf, sizeof buf, " (%.17g)", r.value.kind() == ValueKind::Double ? r.value.asNumber()
                                                                                      : r.value.asDayNumber());
        text += buf;
    }
    return std::string(typeName(r.value.kind())) + " \"" + text + "\"";
}

::testing::AssertionResult agrees(const std::u16string& formula, const FormulaRow& row, const FormulaResult& reference,
                                  const FormulaResult& compiled) {
    if (sameResult(reference, compiled)) return ::testing::AssertionSuccess();
    std::string fields;
    for (int c = 0; c < row.fieldCount(); ++c) {
        const auto f = row.field(c);
        fields += (c ? ", " : "") + (f ? "\"" + textforms::toUtf8(*f) + "\"" : std::string("null"));
    }
    return ::testing::AssertionFailure() << "formula \"" << textforms::toUtf8(formula) << "\" on [" << fields
                                         << "]: reference " << describe(reference) << ", compiled "
                                         << describe(compiled);
}

// What the run loop relies on, also once repeated steps are left out: every
// register a step reads is a constant, a column or the result of an earlier
// step; every result goes into a register of its own; the program ends at
// its first Fail or Result.
::testing::AssertionResult wellFormed(const std::u16string& formula, const CompiledProgram& p) {
    const auto failure = [&](std::size_t step) {
        return ::testing::AssertionFailure() << "formula \"" << textforms::toUtf8(formula) << "\", step " << step << ": ";
    };
    const std::size_t preset = p.constants.size() + p.columns.size();
    if (p.registerCount < 0 || static_cast<std::size_t>(p.registerCount) < preset)
        return failure(0) << "registerCount " << p.registerCount << " below " << preset;
    std::vector<bool> written(static_cast<std::size_t>(p.registerCount), false);
    std::fill(written.begin(), written.begin() + static_cast<std::ptrdiff_t>(preset), true);
    for (std::size_t k = 0; k < p.steps.size(); ++k) {
        const CompiledStep& step = p.steps[k];
        std::vector<std::int32_t> reads;
        if (step.kind == StepKind::JoinAll) {
            if (step.args[0] < 0 || step.args[1] < 3 ||
                static_cast<std::size_t>(step.args[0]) + static_cast<std::size_t>(step.args[1]) > p.joinParts.size())
                return failure(k) << "joins parts outside the program's list";
            reads.assign(p.joinParts.begin() + step.args[0], p.joinParts.begin() + step.args[0] + step.args[1]);
        } else if (step.kind != StepKind::Fail) {
            reads.assign(step.args, step.args + step.argc);
        }
        for (const std::int32_t a : reads)
            if (a < 0 || a >= p.registerCount || !written[static_cast<std::size_t>(a)])
                return failure(k) << "reads register " << a << " before it is written";
        if (step.dest >= 0) {
            if (step.dest >= p.registerCount || written[static_cast<std::size_t>(step.dest)])
                return failure(k) << "writes register " << step.dest << ", which is not a fresh one";
            written[static_cast<std::size_t>(step.dest)] = true;
        }
        if ((step.kind == StepKind::Fail || step.kind == StepKind::Result) != (k + 1 == p.steps.size()))
            return failure(k) << "the program does not end at its first Fail or Result";
    }
    if (p.steps.empty()) return failure(0) << "no steps";
    return ::testing::AssertionSuccess();
}

// A bulk result as the reference gives it.
FormulaResult resultOf(const CompiledColumn& column, std::size_t r) {
    return column.failed(r) ? FormulaResult::failure(std::u16string(column.message(r)))
                            : FormulaResult::success(toFormulaValue(column.cells[r]));
}

std::u16string longText(std::size_t n, char16_t c = u'x') { return std::u16string(n, c); }

// The rows every formula is tried on; seven columns.
std::vector<Fields> sampleRows() {
    const std::u16string long300 = longText(300, u'长');
    return {
        {u"20030619", u"  货款  ", u"0000123456789", u"上海某某贸易公司,浦东分公司", u"CNY", u"支票-5", u"-1234.56"},
        {u"20030601", u"工资", std::nullopt, u"x", u"CNY", u"电汇-99999", u"50.95"},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {u"abc", u"ABC", u"true", u"FALSE", u"yes", u"-", u"0"},
        {u"1,234.50", u" 12 ", u"1E+15", u"\u00A5100", u"2.5", u"3.5", u"-0.25"},
        {u"2003-6-19", u"2003-06-19 13:05:00", u"13:05", u"1999/01/01", u"2003-2-29", u"0.1", u"1e400"},
        {long300, long300.substr(0, 255), long300.substr(0, 256), u"a'b", u"'", u"#", u"(,)"},
        {u"123456789012345678", u"0.000001", u"-5", u"100", u"120", u"1.5", u"2"},
        {u"  ", u"B", u"a", u"ab", u"abc", u"", u"-0"},
    };
}

// Formulas written out: the examples of the formula language and the cases
// where the passes, the reduction order or the token round trip matter.
std::vector<std::u16string> handWrittenFormulas() {
    const char* const formulas[] = {
        "mid(F0,1,4)&'-'&mid(F0,5,2)&'-'&mid(F0,7,2)", "trim(F1)", "Left(F5,Instr(1,F5,'-')-1)",
        "Mid(F5,Instr(1,F5,'-')+1,len(F5)-Instr(1,F5,'-'))", "IIF(cdbl(F6)>=0,F6,0)", "IIF(cdbl(F6)<0,0-cdbl(F6),0)",
        "left(f0,2) & (f1 & 'x')", "(1/3)*3", "1/3*3", "f0(f1)", "(f0)&(f1)", "len(mid(f0,1,2))", "mid(f0,0,2)",
        "left(f0,0-1)", "left(f0,-1)", "cdbl('abc')", "mid(f0,1)", "instr(f0,'-')", "len(f0,f1)", "cbool(f0,f1)",
        "len()", "()", "(f0", "f0)", ")f0(", "2+3*4", "2*3+4", "8-2-2", "8/2/2", "'ab'+'cd'", "'10'-'3'", "'a'*'b'",
        "1&2", "'a'&1", "1+2&'x'", "'a'&1+2", "1<2=2<3", "(1<2)=(2<3)", "'B'<'a'", "'abc'<'abd'", "'ab'<'abc'",
        "f0='ABC'", "f0=100", "1/0", "0/0", "(1<2)<(2<1)", "-5", "0-5", "1,2", "1<2<3", "1=1=1", "f0 '-' f1",
        "1 2+3", "1+", "+", "mid(,1,2)", "f1=''", "f0>100", "cdbl(f0)>100", "mid('abcdef',3,2)", "left('abcdef',2)",
        "right('abcdef',2)", "trim('     abcdef     ')", "ltrim('  ab  ')", "rtrim('  ab  ')", "len('abcdef')",
        "len(3.5)", "instr(1,'abcdef','cd')", "instr(5,'abcdefcd','cd')", "instr(1,'abc','C')", "instr(1,'abc','')",
        "instr(9,'abc','')", "iif(3>1,3,1)", "iif(3<1,3,1)", "iif(1>0,f0,1/0)", "clng('50')", "clng('2.5')",
        "cdbl('50.95')", "cstr(50.95)", "cbool('true')", "cdate('1999/01/01')", "mid(f0,1.5,2)", "mid(f0,2.5,2)",
        "(cbool('true'))+(cbool('true'))", "(cbool('true')+cbool('true'))*3", "(cbool(1)-cbool(0))/(cbool(1))",
        "(cdate('2003-6-19'))", "cdate('2003-6-19')+cdate('1900-1-1')", "cdate('2003-6-19 13:05:00')-cdate(2)",
        "(cdate('13:05'))&'x'", "cdate(f0)", "cdate(f1)", "(cdate(f1))", "cdate(2.75)", "(cdate(2.75))",
        "cdate(0-700000)", "(1e)", "12.", "1.5.3", ".5", "f1_2", "true", "abc", "f03", "F3", "f7", "f6", "f99",
        "'abc", "''", "'a b'", "'('", "((f0)+(f1))", "((((f0))))", "mid(mid(mid(f0,1,6),2,4),2,2)",
        "(f0&f0)", "((f0&f0)&(f0&f0))", "len((f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0))",
        "(0.1+0.2)", "(0.1+0.2)=0.3", "0.1+0.2=0.3", "(1e15)", "(123456789012345*10)", "(1/7)", "(2/3)*(3/2)",
        "(1000000000000000/3)", "(cdbl(f6))", "((cdbl(f6)))*1", "(0-0)", "(cdbl('-0'))", "1/(0-0)",
        "cstr(cbool(f2))", "cbool(f2)", "(cbool(f3))", "cbool('yes')", "cbool('2.5')", "iif(f2,1,2)",
        "iif('true',f0,f1)", "iif(cbool(0),'a',1)", "(iif(1,'a',1))&(iif(0,'a',1))", "mid(f0,1,2)(f1)",
        "mid f0", "mid(f0,1,2) mid(f0,1,2)", "(mid)(f0,1,2)", "f0,f1", "(f0,f1)", "mid((f0),(1),(2))",
        "mid(f0,(1),(1+1))", "left(f0,(2))&right(f0,(2))", "instr(1,f5,'-')", "(instr(1,f5,'-'))",
        "clng(99999999999)", "mid(f0,1,99999999999)", "left(f0,2147483648)", "mid(f0,2147483647,1)",
        "(cbool(1)*cbool(1))", "(cbool(1))*(cbool(1))", "(cbool(1)+cbool(1))+(cbool(1)+cbool(1))",
        "mid(f0,1,2) + 'x'", "f0+f1", "f0-f1", "f0*f1", "f0/f1", "f0>f1", "f0>=f1", "f0<f1", "f0<=f1", "f0<>f1",
        "f0&f1", "(f0>f1)&(f0<f1)", "cdate('2003-6-19')>cdate('2003-6-18')", "(cdate('2003-6-19'))*2",
        "(cdate('2003-6-19'))/(cdate('2003-6-19'))", "cdate('9999-12-31')+cdate('9999-12-31')",
        "\r\n  f0  \n", "\n\n", "f0\tf1", "f0 $ f1", "mid(f0,1,2", "mid(f0,1,2))", "f0))((f1", "f0)(", "((f0)",
        "(f0))(f1", "(()", "(())", "(()())", "((),())", "mid((),1,2)", "len(())", "iif((1>0),(f0),(f1))",
        "1e5", "99999999999999999999", "(99999999999999999999)", "0.00001", "(0.00001)", "(0.0001)", "(1/3e)",
        // The same work written twice is computed once: the repeat's value,
        // and the first one's failure.
        "cdbl(f6)+cdbl(f6)", "(cdbl(f0))+(cdbl(f0))", "(mid(f0,1,2))&(mid(f0,1,2))", "(f0&f1)&(f0&f1)",
        "(f0&f1)&(f1&f0)", "iif(cdbl(f6)>0,cdbl(f6),cdbl(f6)&'x')", "(f0+1)&(f0+1)", "(f0&1)=(f0&1)",
        "left(f0,instr(1,f0,'a'))&left(f0,instr(1,f0,'a'))", "(cdate(f1))-(cdate(f1))", "(1/f6)*(1/f6)",
        "len(f0&f0)+len(f0&f0)", "(cstr(cdbl(f6)))&(cstr(cdbl(f6)))&mid(f0,1,2)&mid(f0,1,2)",
        // Repeats written with literals of their own (each literal has its
        // own register): equal positions, counts and texts make the same
        // work; a different one, or a number where a text was, does not.
        "cdbl(f6)*cdbl(f6)-cdbl(f6)", "iif(cdbl(f6)<0,0-cdbl(f6),cdbl(f6))", "instr(1,f5,'-')+instr(1,f5,'-')",
        "instr(1,f5,'-')&instr(2,f5,'-')", "instr(1,f5,'-')&instr(1,f5,'5')", "instr(1,f5,'-')&instr(1,f0,'-')",
        "instr(1,f5,'-')&instr(1.4,f5,'-')&instr(1.6,f5,'-')", "mid(f0,1,4)&mid(f0,1,4)",
        "mid(f0,1,4)&'|'&mid(f0,1,5)", "mid(f0,1,4)&'|'&mid(f0,2,4)", "mid(f0,1,4)=mid(f0,1,5)",
        "mid(f0,1,4)&mid(f1,1,4)", "left(f0,2)&left(f0,3)&left(f0,2)", "right(f0,2)&'|'&right(f0,3)",
        "left(f0,2)&right(f0,2)", "mid(f0,1,len(f1))&mid(f0,1,len(f0))", "len(0)&len('')", "len('')&len(0)",
        "('a')&('a')&('b')", "(1/3)+(1/3)", "(1/3)&(1/3)", "f0&'-'&f0&'-'", "(f0&'-')&(f0&'-')&(f0&'+')",
        // The first of the repeats fails: the run stops there, with its
        // message.
        "cdbl(f0)+cdbl(f0)", "mid(f0,0,2)&mid(f0,0,2)", "instr(0,f5,'-')+instr(0,f5,'-')",
        "(cdate(f0))&(cdate(f0))", "(f0)&(f0)", "(f0)&(f1)&(f0)", "(1/cdbl(f6))+(1/cdbl(f6))",
        "(f6*1)+(f6*1)", "(f0-f1)&(f0-f1)", "(mid(f0,1,300))&mid(f0,1,300)", "(f0&f0)=(f0&f0)&(f0&f0)",
        // Repeats in both choices of iif, and in and out of groups, which
        // the passes reduce at different times.
        "iif(f0>f1,mid(f0,1,4),mid(f0,1,4)&'x')", "iif(cdbl(f6)>0,instr(1,f5,'-'),0-instr(1,f5,'-'))",
        "iif(instr(1,f5,'-')>0,left(f5,instr(1,f5,'-')-1),f5)", "iif(cbool(f2),cdbl(f6),cdbl(f6))",
        "(iif(f0>f1,f0,f1))&iif(f0>f1,f0,f1)", "(instr(1,f5,'-'))+instr(1,f5,'-')", "mid(f0,1,4)&(mid(f0,1,4))",
        "((cdbl(f6)))-cdbl(f6)", "(len(f0&f1))=len(f0&f1)", "((f0&f1))&(f0&f1)&f0&f1", "((f0))&(f0)",
        "mid(f5,(instr(1,f5,'-'))+1,len(f5)-instr(1,f5,'-'))", "(mid(f0,1,4))&mid((f0),1,4)&mid(f0,(1),4)",
        "((cdbl(f6)<0))=(cdbl(f6)<0)", "(cstr(f6))&cstr(f6)&(cstr((f6)))",
        // Numbers read from plain decimals keep their value through a token.
        "(cdbl(f6))*3", "(cdbl('0.1'))+(cdbl('0.2'))", "(cdbl('123456789012345'))", "(cdbl('1234567890123456'))",
        "(clng('0.30000000000000004'))", "(cdbl('000000000000001.5'))", "(iif(1>0,cdbl(f6),0))&'x'",
        "(cdbl(f4))&(cdbl(f5))", "(clng(f6))=(cdbl(f6))", "(0.30000000000000004)", "(123456789012345.6)",
        // Groups whose kind is known when compiling: booleans, whole counts,
        // texts of fields and constants, numbers chosen by iif, kinds that
        // differ between the two choices.
        "(1<2)&(f0>f1)", "((len(f0)))*(instr(1,f0,'0'))", "(iif(f6>'0',len(f0),instr(1,f0,'3')))/7",
        "(iif(cdbl(f6)>0,cdbl(f6),len(f0)))*3", "(iif(f0>f1,len(f0),f1))&'x'", "((f0))&((f1))", "(('ab'))&f0",
        "(len(f0)-instr(1,f0,'-'))+(1/3)", "((1/3))*3", "(cdbl(f6))-(0-cdbl(f6))", "left(f0,(len(f0)-1))",
        "(cstr(f0))&(ltrim(f1))&(rtrim(f1))", "mid(f0,(instr(1,f0,'0')),(len(f0)))", "((f0>f1))=(f1<f0)",
        // Texts whose longest length is known when compiling, on both sides
        // of what a token holds (the sample rows have texts of 255, 256 and
        // 300 characters).
        "(mid(f0,1,255))&'x'", "(mid(f0,1,256))&'x'", "(mid(f0,2,300))", "(left(f0,255))", "(left(f0,256))",
        "(right(f2,255))", "(right(f2,256))", "(mid(f0,1,200)&mid(f0,1,55))", "(mid(f0,1,200)&mid(f0,1,56))",
        "(trim(mid(f0,1,300)))", "(rtrim(left(f1,255)))", "(iif(f0>f1,mid(f0,1,10),mid(f0,1,300)))",
        "(iif(f0>f1,mid(f0,1,10),'ab'))", "(mid(1/3,1,300))", "(mid(f0,1,255.5))", "(left(f0,0-1))",
        // Positions and counts written as numbers: whole, rounded half to
        // even, out of range, below one.
        "mid(f0,0.5,2)", "mid(f0,1.5,2.5)", "left(f0,2.5)", "right(f0,3.5)", "right(f0,0)", "instr(1.5,f5,'-')",
        "instr(0.5,f5,'-')", "instr(2147483648,f5,'-')", "mid(f0,2147483648,1)", "mid(1234.5,2,3)",
        "left(cdbl(f6),3)", "right(1<2,2)", "instr(3,12345,3)",
        // Arithmetic that gives back an operand or its negation, and -0.
        "(0-cdbl(f6))&'x'", "(cdbl(f6)*1)*3", "(cdbl(f6)-0)", "(1*(0-cdbl(f6)))", "(cdbl(f6)/1)&''",
        "((0-0)*(0-1))", "((0-cdbl(f6))*(0-0))", "(0-(1/3))", "((1/3)+0)", "(cdbl(f6)+cdbl(f6))",
    };
    std::vector<std::u16string> out;
    for (const char* f : formulas) out.push_back(textforms::toUtf16(f));
    // Long texts: 255 characters fit a token, 256 do not (as a literal and
    // as a group's value), and texts have no limit inside one reduction.
    out.push_back(u"'" + longText(255) + u"'");
    out.push_back(u"'" + longText(256) + u"'");
    out.push_back(u"('" + longText(255) + u"')&f0");
    out.push_back(u"('" + longText(256) + u"')&f0");
    out.push_back(u"('" + longText(200) + u"'&'" + longText(55) + u"')");
    out.push_back(u"('" + longText(200) + u"'&'" + longText(56) + u"')");
    out.push_back(u"len('" + longText(200) + u"'&'" + longText(56) + u"')");
    out.push_back(u"len(('" + longText(200) + u"'&'" + longText(56) + u"'))");
    out.push_back(u"(f0)&(1/0)");
    out.push_back(u"(f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0)&(1/0)");
    out.push_back(u"(1/0)&(f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0)");
    out.push_back(u"(f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0)&(1+'a')");
    out.push_back(u"mid((f6&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0&f0),1,3)");
    out.push_back(u"mid(f0,1,3)&'" + longText(300, u'中') + u"'");
    return out;
}

// Random formulas: expressions from a small grammar (mostly well-formed)
// and token soup (mostly broken).
class FormulaGenerator {
public:
    explicit FormulaGenerator(unsigned seed) : rng_(seed) {}

    std::u16string next() { return pick(4) == 0 ? soup() : expression(3); }

private:
    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }

    std::u16string operand() {
        switch (pick(9)) {
            case 0: return textforms::toUtf16(std::to_string(pick(12)));
            case 1: return textforms::toUtf16(std::to_string(pick(100)) + "." + std::to_string(pick(100)));
            case 2: {
                static const char* const texts[] = {"", "a", "abc", "-", " x ", "true", "FALSE", "2003-6-19", "12",
                                                    "1.5", "支票-5", "13:05", "0"};
                return u"'" + textforms::toUtf16(texts[pick(std::size(texts))]) + u"'";
            }
            case 3: return u"'" + longText(250 + pick(10)) + u"'";
            case 4:
            case 5:
            case 6: return (pick(2) ? u"F" : u"f") + textforms::toUtf16(std::to_string(pick(8)));  // f7 is out of range
            default: return call(1);
        }
    }

    std::u16string call(int depth) {
        static const char* const names[] = {"mid",  "left", "right", "trim", "ltrim", "rtrim", "len",
                                            "instr", "iif", "clng",  "cdbl", "cstr",  "cbool", "cdate"};
        static const int arity[] = {3, 2, 2, 1, 1, 1, 1, 3, 3, 1, 1, 1, 1, 1};
        const std::size_t f = pick(std::size(names));
        int args = arity[f];
        if (pick(12) == 0) args += pick(2) ? 1 : -1;  // a wrong count now and then
        std::u16string out = textforms::toUtf16(names[f]);
        if (pick(5) == 0) out[0] = static_cast<char16_t>(out[0] - 32);  // Mid, Left, …
        out += u"(";
        for (int i = 0; i < args; ++i) {
            if (i) out += u",";
            out += expression(depth - 1);
        }
        return out + u")";
    }

    std::u16string expression(int depth) {
        if (depth <= 0) return operand();
        static const char* const ops[] = {"+", "-", "*", "/", ">", ">=", "<", "<=", "=", "<>", "&"};
        switch (pick(6)) {
            case 0: return operand();
            case 1: return u"(" + expression(depth - 1) + u")";
            case 2: return call(depth);
            default:
                return expression(depth - 1) + textforms::toUtf16(ops[pick(std::size(ops))]) + expression(depth - 1);
        }
    }

    std::u16string soup() {
        static const char* const tokens[] = {"f0", "F1", "f6", "f7", "1", "2.5", "'a'", "'", "(", ")", ",", "+",
                                             "-", "*", "/", ">", ">=", "<", "<=", "=", "<>", "&", "mid", "iif",
                                             "len", "cdbl", " ", "\t", ".", "_", "#", "x", "'支票'", "\n"};
        std::u16string out;
        const std::size_t n = 1 + pick(10);
        for (std::size_t i = 0; i < n; ++i) out += textforms::toUtf16(tokens[pick(std::size(tokens))]);
        return out;
    }

    std::mt19937 rng_;
};

class CompiledDifferential : public ::testing::Test {
protected:
    // Checks one formula on every row: one row at a time, and in bulk both
    // a step at a time over the rows together and row after row.
    void check(const std::u16string& formula) {
        const CompiledFormula compiled = CompiledFormula::compile(formula, table_.columnCount());
        ASSERT_TRUE(wellFormed(formula, compiled.program()));
        CompiledColumn passes, rows;
        evaluateRows(compiled, table_, 0, table_.rowCount(), passes);
        const CompiledFormula* const one[] = {&compiled};
        evaluateColumnsRowAfterRow(one, table_, 0, table_.rowCount(), std::span<CompiledColumn>(&rows, 1));
        for (std::size_t r = 0; r < table_.rowCount(); ++r) {
            const VectorRow row = table_.row(r);
            const FormulaResult reference = reference_.EvaluateFormula(formula, row);
            ASSERT_TRUE(agrees(formula, row, reference, compiled.evaluate(row, scratch_)));
            ASSERT_TRUE(agrees(formula, row, reference, resultOf(passes, r))) << "(a step at a time)";
            ASSERT_TRUE(agrees(formula, row, reference, resultOf(rows, r))) << "(row after row)";
        }
    }

    MemoryTable table_{7, sampleRows()};
    FormulaEvaluator reference_;
    CompiledScratch scratch_;
};

TEST_F(CompiledDifferential, HandWrittenFormulas) {
    for (const std::u16string& formula : handWrittenFormulas()) {
        check(formula);
        if (HasFatalFailure()) return;
    }
}

// Every formula over the same passes at once, as the result computation
// runs its six: the pass's fields, their numbers (cdbl of a field is
// converted once for every formula) and the working memory are shared from
// formula to formula, and none may see another's values. Rows repeat with
// their fields turned, so that a pass holds rows failing at different steps.
TEST_F(CompiledDifferential, FormulasTogetherInEachPass) {
    std::vector<Fields> rows;
    const std::vector<Fields> sample = sampleRows();
    for (int turn = 0; turn < 7; ++turn)
        for (const Fields& row : sample) {
            Fields turned(row.size());
            for (std::size_t c = 0; c < row.size(); ++c)
                turned[c] = row[(c + static_cast<std::size_t>(turn)) % row.size()];
            rows.push_back(std::move(turned));
        }
    const MemoryTable table(7, std::move(rows));
    std::vector<std::u16string> texts = handWrittenFormulas();
    FormulaGenerator generator(19990101);
    for (int i = 0; i < 300; ++i) texts.push_back(generator.next());
    // Formulas of so many steps that each goes over a pass a few dozen rows
    // at a time (kStepRegisterBytes): a number failing on some rows, texts
    // joined in the scratch arena, groups through tokens.
    std::u16string products, joined, groups;
    for (int k = 1; k <= 400; ++k) {
        const std::u16string n = textforms::toUtf16(std::to_string(k));
        products += (k > 1 ? u"+cdbl(f6)*" : u"cdbl(f6)*") + n;
        joined += (k > 1 ? u"&mid(f1,1," : u"mid(f1,1,") + n + u")";
        groups += (k > 1 ? u"+(len(f0)*" : u"(len(f0)*") + n + u")";
    }
    texts.insert(texts.end(), {products, joined, groups});
    std::vector<CompiledFormula> compiled;
    for (const std::u16string& text : texts) compiled.push_back(CompiledFormula::compile(text, 7));
    std::vector<const CompiledFormula*> formulas;
    for (const CompiledFormula& formula : compiled) formulas.push_back(&formula);
    std::vector<CompiledColumn> columns(formulas.size());
    evaluateColumns(formulas, table, 0, table.rowCount(), columns);
    for (std::size_t r = 0; r < table.rowCount(); ++r) {
        const VectorRow row = table.row(r);
        for (std::size_t f = 0; f < texts.size(); ++f)
            ASSERT_TRUE(agrees(texts[f], row, reference_.EvaluateFormula(texts[f], row), resultOf(columns[f], r)))
                << "(row " << r << ", together)";
    }
}

TEST_F(CompiledDifferential, GeneratedFormulas) {
    FormulaGenerator generator(20030619);
    for (int i = 0; i < 4000; ++i) {
        check(generator.next());
        if (HasFatalFailure()) return;
    }
}

// A step that repeats an earlier one is left out, and only then: the
// number of steps of a kind in the program of each formula.
TEST(CompiledFormula, RepeatedWorkIsComputedOnce) {
    struct Case {
        const char* formula;
        StepKind kind;
        std::size_t steps;
    };
    const Case cases[] = {
        {"Mid(F5,Instr(1,F5,'-')+1,len(F5)-Instr(1,F5,'-'))", StepKind::Instr, 1},
        {"IIF(cdbl(F6)<0,0-cdbl(F6),0)", StepKind::ToNumber, 1},
        {"iif(f0>f1,mid(f0,1,4),mid(f0,1,4)&'x')", StepKind::Mid, 1},
        {"mid(f0,1,4)&(mid(f0,1,4))", StepKind::Mid, 1},
        {"mid(f0,1,4)&mid(f0,1,5)", StepKind::Mid, 2},  // counts differ
        {"mid(f0,1,4)&mid(f0,2,4)", StepKind::Mid, 2},  // positions differ
        {"mid(f0,1,4)&mid(f1,1,4)", StepKind::Mid, 2},
        {"left(f0,2)&left(f0,3)&left(f0,2)", StepKind::Left, 2},
        {"instr(1,f5,'-')+instr(1,f5,'5')", StepKind::Instr, 2},
        {"instr(1,f5,'-')+instr(2,f5,'-')", StepKind::Instr, 2},
        {"instr(1,f5,'-')+instr(1.4,f5,'-')", StepKind::Instr, 1},  // 1.4 is the position 1
        {"len(0)+len('')", StepKind::Len, 2},                       // a number and a text
        {"(f0)&(f0)", StepKind::CheckText, 1},
        {"((f0))&(f0)", StepKind::CheckText, 1},
        {"(f0)&(f1)", StepKind::CheckText, 2},
        {"(f0&'-')&(f0&'-')&(f0&'+')", StepKind::Join, 2},  // and one JoinAll of the three groups
        {"(f0&'-')&(f0&'-')&(f0&'+')", StepKind::JoinAll, 1},
        // A chain of joins is one step; a join read twice stays whole.
        {"mid(f0,1,4)&'-'&mid(f0,5,2)&'-'&mid(f0,7,2)", StepKind::JoinAll, 1},
        {"mid(f0,1,4)&'-'&mid(f0,5,2)&'-'&mid(f0,7,2)", StepKind::Join, 0},
        {"f0&f1", StepKind::JoinAll, 0},
        {"iif(f0&f1>'a',f0&f1&f2,f0&f1&f3)", StepKind::Join, 3},
    };
    for (const Case& c : cases) {
        const CompiledFormula compiled = CompiledFormula::compile(textforms::toUtf16(c.formula), 7);
        const auto& steps = compiled.program().steps;
        EXPECT_EQ(static_cast<std::size_t>(std::count_if(steps.begin(), steps.end(),
                                                         [&](const CompiledStep& s) { return s.kind == c.kind; })),
                  c.steps)
            << c.formula;
    }
}

TEST(CompiledFormula, RowOfAnotherColumnCountGoesThroughTheReference) {
    // Compiled for three columns, "f3" does not tokenize; a row of four
    // columns admits it.
    const CompiledFormula compiled = CompiledFormula::compile(u"f3&'x'", 3);
    const VectorRow three({u"a", u"b", u"c"});
    const VectorRow four({u"a", u"b", u"c", u"d"});
    EXPECT_EQ(compiled.evaluate(three).message, u"f3非法,标识符只能为域名!");
    const FormulaResult result = compiled.evaluate(four);
    ASSERT_FALSE(result.failed());
    EXPECT_EQ(result.value, FormulaValue::text(u"dx"));
}

TEST(CompiledFormula, BulkResultsAreTheSameOnSeveralThreads) {
    std::vector<Fields> rows;
    for (int i = 0; i < 20000; ++i)
        rows.push_back({textforms::toUtf16(std::to_string(20030601 + i % 30)), textforms::toUtf16(" s" + std::to_string(i) + " "),
                        textforms::toUtf16(i % 7 ? "支票-" + std::to_string(i) : "x"), textforms::toUtf16(std::to_string(i - 10000) + ".25")});
    const MemoryTable table(4, std::move(rows));
    const char* const texts[] = {"mid(F0,1,4)&'-'&mid(F0,5,2)", "trim(F1)", "Left(F2,Instr(1,F2,'-')-1)",
                                 "IIF(cdbl(F3)<0,0-cdbl(F3),0)"};
    std::vector<CompiledFormula> formulas;
    for (const char* text : texts) formulas.push_back(CompiledFormula::compile(textforms::toUtf16(text), 4));
    // All four over each slice in turn, the slices on threads at once, with
    // a formula left out between them: its column is not touched.
    const CompiledFormula* const together[] = {&formulas[0], &formulas[1], nullptr, &formulas[2], &formulas[3]};
    std::vector<CompiledColumn> columns(std::size(together));
    evaluateColumns(together, table, 0, table.rowCount(), columns, 3, ThreadPerTask{});
    EXPECT_EQ(columns[2].size(), 0u);
    for (std::size_t f = 0; f < formulas.size(); ++f) {
        const char* text = texts[f];
        const CompiledFormula& compiled = formulas[f];
        CompiledColumn one, four;
        evaluateRows(compiled, table, 0, table.rowCount(), one, 1);
        evaluateRows(compiled, table, 0, table.rowCount(), four, 4, ThreadPerTask{});
        EXPECT_EQ(four.arenas.size(), 4u) << text;
        const CompiledColumn& three = columns[f < 2 ? f : f + 1];
        ASSERT_EQ(one.size(), four.size());
        ASSERT_EQ(one.size(), three.size());
        for (std::size_t r = 0; r < one.size(); ++r) {
            ASSERT_EQ(toFormulaValue(one.cells[r]), toFormulaValue(four.cells[r])) << text << " row " << r;
            ASSERT_EQ(one.message(r), four.message(r)) << text << " row " << r;
            ASSERT_EQ(toFormulaValue(one.cells[r]), toFormulaValue(three.cells[r])) << text << " row " << r;
            ASSERT_EQ(one.message(r), three.message(r)) << text << " row " << r;
        }
    }
}

// The number round trip without texts against the texts themselves, on
// numbers where rounding to 15 digits, exponent forms and the ends of the
// double range matter.
TEST(CompiledFormula, NumberThroughTextMatchesTheTexts) {
    std::mt19937_64 rng(7);
    std::vector<double> numbers = {0.1,  1.0 / 3, 2.0 / 3,  1e15,    1e15 - 1, 999999999999999.5, 1e-5,
                                   1e-4, 5e-324, 1.7976931348623157e308, -0.0, 123456.789, 0.30000000000000004,
                                   // ties and neighbours of the whole-number rounding at each scale
                                   0.5, 1.5, 2.5, -2.5, 0.05, 0.25, -0.125, 99999999999999.95,
                                   -999999999999999.5, 999999999999999.4, 1e15 - 0.5, 1e9 + 0.0000005,
                                   std::nextafter(1e15, 0.0), std::nextafter(1e14, 1e15), 4503599627370495.5};
    for (int i = 0; i < 20000; ++i) {
        std::uint64_t bits = rng();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        if (std::isfinite(d)) numbers.push_back(d);
        numbers.push_back(static_cast<double>(static_cast<std::int64_t>(rng() % 2000000001) - 1000000000) / 100);
    }
    for (double d : numbers) {
        const double expected = textforms::readNumber(textforms::numberText(d)).value_or(0.0);
        const double got = compiled::numberThroughText(d);
        ASSERT_TRUE(expected == got && std::signbit(expected) == std::signbit(got))
            << d << ": " << expected << " vs " << got;
    }
}

}  // namespace
}  // namespace brevantor::formula
