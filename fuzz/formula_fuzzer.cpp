// libFuzzer target: the formula tokenizer and evaluator on any formula text
// and any row. The input is the formula, then the row's fields, each after a
// line feed; a field that is exactly one byte 0x01 is null. When the first
// byte is 0xFF the rest is taken as raw UTF-16LE units (so lone surrogates
// and NULs reach the scanner too), else as UTF-8.
//
// Beyond "no crash": an evaluation gives a message only on failure, a number
// or date result has a text form that reads back (as it must when a value
// crosses a pass), a reused
// evaluator gives the same result as a fresh one (all state is cleared at the
// start), and tokenizing gives tokens with sequence numbers 1, 2, 3 ….
#include "textforms/DateText.h"
#include "formula/FormulaEvaluator.h"
#include "textforms/NumberText.h"
#include "textforms/Utf.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace brevantor::formula;

std::u16string decodeUnits(std::string_view bytes, bool rawUtf16) {
    if (!rawUtf16) return brevantor::textforms::toUtf16(bytes);
    std::u16string out;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        out += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                     (static_cast<unsigned char>(bytes[i + 1]) << 8));
    return out;
}

// Splits at line feeds (in the decoded text, so a UTF-16 input splits at U+000A).
std::vector<std::u16string> splitLines(const std::u16string& text) {
    std::vector<std::u16string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(u'\n', start);
        parts.push_back(text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start));
        if (end == std::u16string::npos) return parts;
        start = end + 1;
    }
}

void require(bool condition) {
    if (!condition) std::abort();
}

// A repeat of one evaluation gives the same kind, text and message; values are
// compared by their text, since a NaN is not equal to itself.
bool sameKindTextAndMessage(const FormulaResult& a, const FormulaResult& b) {
    return a.value.kind() == b.value.kind() && valueText(a.value) == valueText(b.value) && a.message == b.message;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const bool rawUtf16 = !bytes.empty() && static_cast<unsigned char>(bytes.front()) == 0xFF;
    if (rawUtf16) bytes.remove_prefix(1);
    const std::vector<std::u16string> parts = splitLines(decodeUnits(bytes, rawUtf16));

    const std::u16string& formula = parts.front();
    std::vector<std::optional<std::u16string>> fields;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (parts[i] == u"\x01")
            fields.emplace_back(std::nullopt);
        else
            fields.emplace_back(parts[i]);
    }
    const VectorRow row(std::move(fields));

    FormulaEvaluator evaluator;
    const FormulaResult first = evaluator.EvaluateFormula(formula, row);
    require(first.failed() || first.message.empty());
    (void)brevantor::textforms::toUtf8(valueText(first.value));
    if (first.value.kind() == ValueKind::Double) require(brevantor::textforms::readNumber(valueText(first.value)).has_value());
    if (first.value.kind() == ValueKind::Date) require(brevantor::textforms::readDate(valueText(first.value)).has_value());

    // The same evaluator after a different evaluation, and a fresh one.
    (void)evaluator.EvaluateFormula(u"mid('abc',2,1)&(1+2)", row);
    const FormulaResult again = evaluator.EvaluateFormula(formula, row);
    require(sameKindTextAndMessage(first, again));
    require(sameKindTextAndMessage(first, EvaluateFormula(formula, row)));

    const TokenizeResult tokens = evaluator.tokenize(formula, row.fieldCount());
    if (tokens.ok) {
        for (std::size_t i = 0; i < tokens.tokens.size(); ++i)
            require(tokens.tokens[i].seq == static_cast<std::int32_t>(i + 1));
    }
    return 0;
}
