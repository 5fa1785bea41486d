// The suite's late-bound value: what record sets, keyed records, settings and
// grid cells hand over. Null, 16- and 32-bit whole numbers, double, currency
// (a 64-bit count of ten-thousandths), date (day number from 1899-12-30 with
// the time as fraction), boolean and text.
#pragma once

#include <QString>

#include <cstdint>
#include <variant>

namespace brevantor::core {

struct Currency {
    std::int64_t tenThousandths = 0;  // 1.2345 is 12345
    friend bool operator==(Currency, Currency) = default;
};

struct Date {
    double days = 0;  // 0 is the zero date, 30 December 1899
    friend bool operator==(Date, Date) = default;
};

class Variant {
public:
    enum class Type { Null, Int16, Int32, Double, Currency, Date, Boolean, Text };

    Variant() = default;
    static Variant int16(std::int16_t v) { return Variant(Storage(std::in_place_index<1>, v)); }
    static Variant int32(std::int32_t v) { return Variant(Storage(std::in_place_index<2>, v)); }
    static Variant real(double v) { return Variant(Storage(std::in_place_index<3>, v)); }
    static Variant currency(Currency v) { return Variant(Storage(std::in_place_index<4>, v)); }
    static Variant date(Date v) { return Variant(Storage(std::in_place_index<5>, v)); }
    static Variant boolean(bool v) { return Variant(Storage(std::in_place_index<6>, v)); }
    static Variant text(QString v) { return Variant(Storage(std::in_place_index<7>, std::move(v))); }

    Type type() const { return static_cast<Type>(value_.index()); }
    bool isNull() const { return type() == Type::Null; }

    // Exact accessors; calling one for another type is a programmer error
    // (std::bad_variant_access).
    std::int16_t asInt16() const { return std::get<1>(value_); }
    std::int32_t asInt32() const { return std::get<2>(value_); }
    double asDouble() const { return std::get<3>(value_); }
    Currency asCurrency() const { return std::get<4>(value_); }
    Date asDate() const { return std::get<5>(value_); }
    bool asBoolean() const { return std::get<6>(value_); }
    const QString& asText() const { return std::get<7>(value_); }

    // Whole numbers of either width as 64 bits; false for other types.
    bool wholeNumber(std::int64_t& out) const {
        if (type() == Type::Int16) { out = asInt16(); return true; }
        if (type() == Type::Int32) { out = asInt32(); return true; }
        return false;
    }

    friend bool operator==(const Variant&, const Variant&) = default;

private:
    using Storage = std::variant<std::monostate, std::int16_t, std::int32_t, double, Currency, Date, bool, QString>;
    explicit Variant(Storage v) : value_(std::move(v)) {}
    Storage value_;
};

// The value, or defaultValue when the value is null.
inline Variant NullToDefault(const Variant& value, const Variant& defaultValue) {
    return value.isNull() ? defaultValue : value;
}

}  // namespace brevantor::core
