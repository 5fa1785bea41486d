// Helpers shared by the formula tests: printing UTF-16 texts in failure
// messages, and evaluating a formula on a row given as a list of texts.
#pragma once

#include "formula/FormulaEvaluator.h"
#include "textforms/Utf.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace brevantor::formula {

inline void PrintTo(const std::u16string& text, std::ostream* os) { *os << '"' << textforms::toUtf8(text) << '"'; }

using Fields = std::vector<std::optional<std::u16string>>;

/// What a case expects: a value of a kind with its text form, or a failure
/// with its message.
struct Expected {
    bool ok;
    std::string kind;      // "Double", "Integer", "String", "Boolean", "Date" when ok
    std::u16string text;   // the value's text form, or the failure message
};

inline Expected value(std::string kind, std::u16string text) { return {true, std::move(kind), std::move(text)}; }
inline Expected failure(std::u16string message = u"") { return {false, "", std::move(message)}; }

inline ::testing::AssertionResult resultIs(const FormulaResult& result, const Expected& expected) {
    if (result.failed()) {
        if (!expected.ok && result.message == expected.text) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "failed with message \"" << textforms::toUtf8(result.message) << '"';
    }
    const std::string kind(typeName(result.value.kind()));
    const std::u16string text = valueText(result.value);
    if (expected.ok && kind == expected.kind && text == expected.text) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "gave " << kind << " \"" << textforms::toUtf8(text) << '"';
}

}  // namespace brevantor::formula
