// Parser of the filter and sort expressions (grammar in FilterExpression.h).
#include "formula/FilterExpression.h"

#include "textforms/Utf.h"

#include <charconv>

namespace brevantor::formula {

namespace {

bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }
// Whatever is not a blank, an operator sign, a quote, a bracket or a comma belongs to a name, so
// digits, dots, hyphens and non-ASCII letters do too: "net-price" is one name. takeKeyword uses
// the same test to find where a word ends.
bool isNameChar(char16_t c) {
    return !isBlank(c) && c != u'=' && c != u'<' && c != u'>' && c != u'\'' && c != u'[' && c != u']' && c != u',';
}

char16_t lowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

// Reads an expression left to right through one cursor, pos_, which never passes text_.size().
// Each reader skips blanks first, then either moves past what it took or throws; the take
// functions give false instead, having moved over blanks at most. The text is only viewed and must
// outlive the scanner.
class ExpressionScanner {
public:
    explicit ExpressionScanner(std::u16string_view text) : text_(text) {}

    // Being noreturn lets compareOp end in a call to it without returning a value.
    [[noreturn]] void error(const char* what) const {
        throw RecordTableError(std::string("bad expression \"") + textforms::toUtf8(text_) + "\": " + what);
    }
    void skipBlanks() {
        while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
    }
    bool atEnd() {
        skipBlanks();
        return pos_ >= text_.size();
    }
    bool takeChar(char16_t c) {
        if (atEnd() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }

    // A keyword is matched only as a whole word.
    bool takeKeyword(std::u16string_view word) {
        skipBlanks();
        // The subtraction cannot wrap, since pos_ is at most the size.
        if (text_.size() - pos_ < word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i)
            if (lowerAscii(text_[pos_ + i]) != word[i]) return false;
        const std::size_t after = pos_ + word.size();
        // Keeps "order" from being read as "or" followed by "der". A bracket may follow directly,
        // as in "and[b]".
        if (after < text_.size() && isNameChar(text_[after])) return false;
        pos_ = after;
        return true;
    }

    std::u16string fieldName() {
        skipBlanks();
        // Between brackets everything up to the first ] is taken as written, so "[unit price]" can
        // hold a blank; a ] itself cannot be part of a name.
        if (pos_ < text_.size() && text_[pos_] == u'[') {
            const std::size_t close = text_.find(u']', pos_ + 1);
            if (close == std::u16string_view::npos) error("unclosed [");
            std::u16string name(text_.substr(pos_ + 1, close - pos_ - 1));
            pos_ = close + 1;
            return name;
        }
        const std::size_t begin = pos_;
        while (pos_ < text_.size() && isNameChar(text_[pos_])) ++pos_;
        if (pos_ == begin) error("field name expected");
        return std::u16string(text_.substr(begin, pos_ - begin));
    }

    CompareOp compareOp() {
        skipBlanks();
        auto next = [&](char16_t c) { return pos_ < text_.size() && text_[pos_] == c; };
        if (next(u'=')) { ++pos_; return CompareOp::Equal; }
        // The longer operators are tried before settling for Less. Their two signs must touch: "<
        // =" gives Less, and literal() then fails at "=".
        if (next(u'<')) {
            ++pos_;
            if (next(u'=')) { ++pos_; return CompareOp::LessEqual; }
            if (next(u'>')) { ++pos_; return CompareOp::NotEqual; }
            return CompareOp::Less;
        }
        if (next(u'>')) {
            ++pos_;
            if (next(u'=')) { ++pos_; return CompareOp::GreaterEqual; }
            return CompareOp::Greater;
        }
        error("comparison expected");
    }

    std::variant<double, std::u16string> literal() {
        skipBlanks();
        if (pos_ < text_.size() && text_[pos_] == u'\'') {
            std::u16string value;
            ++pos_;
            for (;;) {
                if (pos_ >= text_.size()) error("unclosed quote");
                if (text_[pos_] == u'\'') {
                    // A doubled quote stands for one quote and the text goes on: 'it''s' gives
                    // it's. A single one closes it.
                    if (pos_ + 1 < text_.size() && text_[pos_ + 1] == u'\'') {
                        value.push_back(u'\'');
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    return value;
                }
                value.push_back(text_[pos_++]);
            }
        }
        std::string plain;
        if (pos_ < text_.size() && (text_[pos_] == u'-' || text_[pos_] == u'+')) {
            // A plus is dropped because std::from_chars accepts only a minus sign.
            if (text_[pos_] == u'-') plain.push_back('-');
            ++pos_;
        }
        bool digits = false;
        while (pos_ < text_.size() && ((text_[pos_] >= u'0' && text_[pos_] <= u'9') || text_[pos_] == u'.')) {
            digits = digits || text_[pos_] != u'.';
            plain.push_back(static_cast<char>(text_[pos_++]));
        }
        double value = 0;
        const auto [ptr, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
        // Reading must use up all of plain: "1.2.3" stops at the second dot and fails, as do a
        // lone "." and a number out of double's range.
        if (!digits || ec != std::errc() || ptr != plain.data() + plain.size()) error("literal expected");
        return value;
    }

private:
    std::u16string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

FilterExpression FilterExpression::parse(std::u16string_view text) {
    FilterExpression expression;
    ExpressionScanner s(text);
    if (s.atEnd()) return expression;
    // Conditions joined by "and" gather here, and each "or" closes the group: "a=1 and b=2 or c=3"
    // gives the conjuncts {a, b} and {c}.
    std::vector<FilterCondition> conjunct;
    for (;;) {
        FilterCondition condition;
        condition.field = s.fieldName();
        condition.op = s.compareOp();
        condition.literal = s.literal();
        conjunct.push_back(std::move(condition));
        if (s.atEnd()) break;
        if (s.takeKeyword(u"and")) continue;
        if (s.takeKeyword(u"or")) {
            expression.conjuncts.push_back(std::move(conjunct));
            // A moved-from vector has no specified content, so it is emptied before reuse.
            conjunct.clear();
            continue;
        }
        s.error("\"and\" or \"or\" expected");
    }
    // The last group has no "or" to close it. It is never empty, because the loop ends only after
    // adding a condition.
    expression.conjuncts.push_back(std::move(conjunct));
    return expression;
}

std::vector<SortKey> parseSortExpression(std::u16string_view text) {
    std::vector<SortKey> keys;
    ExpressionScanner s(text);
    if (s.atEnd()) return keys;
    for (;;) {
        SortKey key;
        // The name is read before the direction, so a field called desc can still be sorted by:
        // "desc desc". A trailing comma fails here, as a name must follow.
        key.field = s.fieldName();
        if (s.takeKeyword(u"desc")) key.descending = true;
        else s.takeKeyword(u"asc");
        keys.push_back(std::move(key));
        if (s.atEnd()) break;
        if (!s.takeChar(u',')) s.error("\",\" expected");
    }
    return keys;
}

}  // namespace brevantor::formula
