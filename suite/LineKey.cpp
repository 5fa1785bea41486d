// A multiply-and-shift hash over the fields' 16-bit units and numbers, each
// field led by its length so that no two different lines feed the same
// sequence, then a finalizer that spreads every bit over the key. The same on every engine and
// every machine: keys stay valid in a store moved between them.
#include "suite/detail/LineKey.h"

namespace brevantor::suite {
namespace {

// Units are gathered four to a 64-bit word and each word mixed in with one
// multiplication: a million keys are computed in a few milliseconds.
class KeyHasher {
public:
    void number(std::int64_t value) { mix(static_cast<std::uint64_t>(value)); }
    void text(QStringView value) {
        number(value.size());
        const char16_t* units = value.utf16();
        for (qsizetype i = 0; i < value.size(); i += 4) {
            std::uint64_t word = 0;
            for (qsizetype k = 0; k < 4 && i + k < value.size(); ++k)
                word |= static_cast<std::uint64_t>(units[i + k]) << (16 * k);
            mix(word);
        }
    }
    void ascii(std::string_view value) {
        number(static_cast<std::int64_t>(value.size()));
        for (std::size_t i = 0; i < value.size(); i += 8) {
            std::uint64_t word = 0;
            for (std::size_t k = 0; k < 8 && i + k < value.size(); ++k)
                word |= static_cast<std::uint64_t>(static_cast<unsigned char>(value[i + k])) << (8 * k);
            mix(word);
        }
    }
    std::int64_t key() const {
        std::uint64_t z = hash_;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return static_cast<std::int64_t>(z ^ (z >> 31));
    }

private:
    void mix(std::uint64_t word) {
        hash_ = (hash_ ^ word) * 0x9e3779b97f4a7c15ULL;
        hash_ ^= hash_ >> 32;
    }
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

}  // namespace

std::int64_t lineKey(std::string_view date, QStringView summary, std::optional<std::int32_t> settleTypeId,
                     QStringView settleCode, std::int64_t debit, std::int64_t credit) {
    KeyHasher hasher;
    hasher.ascii(date);
    hasher.text(summary);
    hasher.number(settleTypeId ? 1 : 0);
    hasher.number(settleTypeId.value_or(0));
    hasher.text(settleCode);
    hasher.number(debit);
    hasher.number(credit);
    return hasher.key();
}

}  // namespace brevantor::suite
