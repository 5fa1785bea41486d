// TokenizeFormula: the formula text to a token table. Names are checked
// against the fourteen function names and the row's field names f0, f1, …;
// numbers, text literals, operators and punctuation are recognised one
// scanning step at a time; the parentheses get their nesting levels at the end.
//
// Decisions:
// - A number whose point is followed by no digit ("12." at the end, "12.+3")
//   is rejected like any stray point, with ".为非法字符!"; so is ".5". No token
//   is made for it, so the table never has a gap in its numbering.
// - A token text longer than 255 characters (a text literal or a number)
//   cannot be stored; tokenizing then fails with an empty message.
// - Parentheses nested deeper than nestingLimit (100 levels, fewer in a
//   formula of more than 10,000 tokens) fail with a message that names the
//   limit, after the balance check: the driver's passes would cost the depth
//   times the tokens.
#include "formula/FormulaEvaluator.h"

#include "formula/BuiltinFunctions.h"
#include "formula/detail/ValueConversions.h"

#include <algorithm>
#include <string>

namespace brevantor::formula {

namespace {

std::u16string decimal(std::size_t n) {
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

bool isBlankChar(char16_t c) { return c == u' ' || c == u'\r' || c == u'\n'; }
bool isOperatorChar(char16_t c) { return std::u16string_view(u"+-*/><=&,()").find(c) != std::u16string_view::npos; }

}  // namespace

void FormulaEvaluator::NextChar() {
    if (scanPos_ <= formulaText_.size()) currentChar_ = formulaText_[scanPos_ - 1];
    else currentChar_.reset();
    ++scanPos_;
}

void FormulaEvaluator::SkipBlanks() {
    while (currentChar_ && isBlankChar(*currentChar_)) NextChar();
}

void FormulaEvaluator::AppendChar() {
    if (currentChar_) currentLexeme_.push_back(*currentChar_);
}

bool FormulaEvaluator::IsLetter() const {
    return currentChar_ && ((*currentChar_ >= u'A' && *currentChar_ <= u'Z') || (*currentChar_ >= u'a' && *currentChar_ <= u'z'));
}

bool FormulaEvaluator::IsDigit() const { return currentChar_ && *currentChar_ >= u'0' && *currentChar_ <= u'9'; }

void FormulaEvaluator::Retract() {
    --scanPos_;
    currentChar_.reset();
}

void FormulaEvaluator::addToken(RecordTable& tokens, std::int32_t seq, std::int32_t category, std::u16string text) {
    tokens.appendRow({{kSeqField, seq}, {kCategoryField, category}, {kValueField, std::move(text)}, {kLevelField, 0}});
}

std::optional<RecordTable> FormulaEvaluator::TokenizeFormula(std::u16string_view formula, const FormulaRow& row) {
    try {
        // Preparation: the two name tables and an empty token table.
        RecordTable functionNames;
        functionNames.declareField(u"类别", FieldKind::Int32);
        functionNames.declareField(u"值", FieldKind::Text, 255);
        for (const auto& f : kBuiltinFunctions)
            functionNames.appendRow({{u"类别", f.category}, {u"值", std::u16string(f.name)}});

        RecordTable fieldNames;
        fieldNames.declareField(u"名字", FieldKind::Text, 255);
        const int columns = row.fieldCount();
        for (int i = 0; i < columns; ++i)
            fieldNames.appendRow({{u"名字", u"f" + decimal(static_cast<std::size_t>(i))}});

        RecordTable tokens = makeTokenTable();
        formulaText_.assign(formula);
        currentChar_.reset();
        scanPos_ = 1;
        std::int32_t step = 1;

        // Scanning: one token per step.
        while (scanPos_ <= formulaText_.size()) {
            currentLexeme_.clear();
            NextChar();
            SkipBlanks();
            if (!currentChar_) break;  // blanks ran to the end

            if (IsLetter()) {
                // name := letter (letter | digit)*
                while (IsLetter() || IsDigit()) {
                    AppendChar();
                    NextChar();
                }
                Retract();
                const std::u16string lower = lowerAscii(currentLexeme_);
                functionNames.setFilter(u"值='" + lower + u"'");
                if (!functionNames.eof()) {
                    addToken(tokens, step, functionNames.readInt(0), lower);
                } else {
                    fieldNames.setFilter(u"名字='" + lower + u"'");
                    if (fieldNames.eof()) {
                        formulaError_ = currentLexeme_ + u"非法,标识符只能为域名!";
                        return std::nullopt;
                    }
                    addToken(tokens, step, category::kField, currentLexeme_);
                }
            } else if (IsDigit()) {
                // number := digit+ ("." digit+)?
                while (IsDigit()) {
                    AppendChar();
                    NextChar();
                }
                if (currentChar_ != u'.') {
                    Retract();
                    addToken(tokens, step, category::kWholeLiteral, currentLexeme_);
                } else {
                    AppendChar();
                    NextChar();
                    if (!IsDigit()) {
                        formulaError_ = u".为非法字符!";
                        return std::nullopt;
                    }
                    while (IsDigit()) {
                        AppendChar();
                        NextChar();
                    }
                    Retract();
                    addToken(tokens, step, category::kNumber, currentLexeme_);
                }
            } else if (*currentChar_ == u'\'') {
                // text := "'" any-but-quote* "'"
                for (;;) {
                    NextChar();
                    if (!currentChar_ || *currentChar_ == u'\'') break;
                    AppendChar();
                }
                if (!currentChar_) {
                    formulaError_ = u"'号不成对!";
                    return std::nullopt;
                }
                addToken(tokens, step, category::kText, currentLexeme_);
            } else if (isOperatorChar(*currentChar_)) {
                AppendChar();
                std::int32_t cat = 0;
                switch (*currentChar_) {
                    case u'+': cat = category::kPlus; break;
                    case u'-': cat = category::kMinus; break;
                    case u'*': cat = category::kTimes; break;
                    case u'/': cat = category::kDivide; break;
                    case u'=': cat = category::kEqual; break;
                    case u'&': cat = category::kConcat; break;
                    case u',': cat = category::kComma; break;
                    case u'(': cat = category::kOpen; break;
                    case u')': cat = category::kClose; break;
                    case u'>':
                        NextChar();
                        if (currentChar_ == u'=') {
                            AppendChar();
                            cat = category::kGreaterEqual;
                        } else {
                            Retract();
                            cat = category::kGreater;
                        }
                        break;
                    case u'<':
                        NextChar();
                        if (currentChar_ == u'=') {
                            AppendChar();
                            cat = category::kLessEqual;
                        } else if (currentChar_ == u'>') {
                            AppendChar();
                            cat = category::kNotEqual;
                        } else {
                            Retract();
                            cat = category::kLess;
                        }
                        break;
                }
                addToken(tokens, step, cat, currentLexeme_);
            } else {
                formulaError_ = std::u16string(1, *currentChar_) + u"为非法字符!";
                return std::nullopt;
            }
            ++step;
        }

        // Nesting levels: a "(" and its ")" share a level; only the final
        // balance is checked.
        tokens.setFilter(u"");
        tokens.setSort(u"序号");
        std::int64_t depth = 0;
        std::int64_t deepest = 0;
        for (tokens.moveFirst(); !tokens.eof(); tokens.moveNext()) {
            const std::int32_t cat = tokens.readInt(kCategoryColumn);
            if (cat == category::kOpen) {
                deepest = std::max(deepest, ++depth);
                tokens.write(kLevelColumn, static_cast<std::int32_t>(depth));
            } else if (cat == category::kClose) {
                tokens.write(kLevelColumn, static_cast<std::int32_t>(depth));
                --depth;
            }
        }
        if (depth != 0) {
            formulaError_ = u"括号不匹配!";
            return std::nullopt;
        }
        if (const std::int64_t limit = nestingLimit(static_cast<std::int64_t>(tokens.count())); deepest > limit) {
            formulaError_ = u"括号嵌套超过了" + decimal(static_cast<std::size_t>(limit)) + u"层,公式无法计算!";
            return std::nullopt;
        }
        formulaError_.clear();
        tokens.setFilter(u"");
        tokens.setSort(u"序号");
        return tokens;
    } catch (const RecordTableError&) {
        // A token that does not fit the table; formulaError_ stays as it was.
        return std::nullopt;
    }
}

}  // namespace brevantor::formula
