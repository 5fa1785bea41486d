// The values the formula language computes with: a tagged value of one of
// five kinds (number, 16-bit whole number, text, boolean, date) or the error
// marker that a failed step returns. Also the text form of each kind, which is
// how a value is stored into a token and how "&" and the messages show it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace brevantor::formula {

enum class ValueKind : std::uint8_t {
    Double,   // "Double": number literals, cdbl, clng, len, instr, arithmetic
    Integer,  // "Integer": 16-bit signed, from arithmetic on booleans
    String,   // "String": text literals, field references, text functions, cstr, "&"
    Boolean,  // "Boolean": comparisons, cbool
    Date,     // "Date": cdate; a day number from 1899-12-30
    Error,    // the error marker; never stored into a token
};

/// The value of a failed step. Its code is 10; nothing tests the code.
struct ErrorMarker {
    static constexpr int code = 10;
    friend bool operator==(ErrorMarker, ErrorMarker) = default;
};

/// The type name of a kind: "Double", "Integer", "String", "Boolean", "Date";
/// "Error" for the error marker.
std::string_view typeName(ValueKind kind);

class FormulaValue {
public:
    FormulaValue() : value_(ErrorMarker{}) {}
    FormulaValue(ErrorMarker marker) : value_(marker) {}

    static FormulaValue number(double v) { return FormulaValue(Storage(std::in_place_index<0>, v)); }
    static FormulaValue integer(std::int16_t v) { return FormulaValue(Storage(std::in_place_index<1>, v)); }
    static FormulaValue text(std::u16string v) { return FormulaValue(Storage(std::in_place_index<2>, std::move(v))); }
    static FormulaValue boolean(bool v) { return FormulaValue(Storage(std::in_place_index<3>, v)); }
    static FormulaValue date(double dayNumber) { return FormulaValue(Storage(std::in_place_index<4>, Day{dayNumber})); }
    static FormulaValue error() { return FormulaValue(ErrorMarker{}); }

    ValueKind kind() const { return static_cast<ValueKind>(value_.index()); }
    bool isError() const { return kind() == ValueKind::Error; }

    // Exact accessors; asking one kind of another is a programmer error
    // (std::bad_variant_access).
    double asNumber() const { return std::get<0>(value_); }
    std::int16_t asInteger() const { return std::get<1>(value_); }
    const std::u16string& asText() const { return std::get<2>(value_); }
    std::u16string& asText() { return std::get<2>(value_); }
    bool asBoolean() const { return std::get<3>(value_); }
    double asDayNumber() const { return std::get<4>(value_).number; }

    friend bool operator==(const FormulaValue&, const FormulaValue&) = default;

private:
    struct Day {
        double number;
        friend bool operator==(Day, Day) = default;
    };
    using Storage = std::variant<double, std::int16_t, std::u16string, bool, Day, ErrorMarker>;
    explicit FormulaValue(Storage v) : value_(std::move(v)) {}
    Storage value_;
};

/// The text form of a value: a number as numberText (50.95 is "50.95", 3 is
/// "3"), a 16-bit whole number in decimal, a text as itself, a boolean as
/// "True" or "False", a date as dateText ("2003-6-19", with " 13:05:00" when
/// not midnight). The error marker has the empty text. A date out of range
/// (which no operation produces) is written as its day number.
std::u16string valueText(const FormulaValue& value);

}  // namespace brevantor::formula
