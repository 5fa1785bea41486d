// The UTF-8 check that decides whether a table keeps a file's bytes: it
// must agree with the decoder's strict check on every input, a sequence cut
// off or crossing a sixteen-byte block included, and tell all-ASCII text.
#include "statement/StatementText.h"
#include "statement/detail/Utf8Check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

using namespace brevantor::statement;

namespace {

// Pieces that make up the random texts: ASCII, every length of sequence,
// each edge of the valid ranges, and the malformed neighbours of each.
const char* const kParts[] = {
    "a", ",", "\n", "0123456789abcdef", "\xC2\x80", "\xDF\xBF", "\xC0\x80", "\xC1\xBF", "\xE0\xA0\x80",
    "\xE0\x9F\xBF", "\xED\x9F\xBF", "\xED\xA0\x80", "\xEF\xBF\xBF", "\xE4\xB8\xAD", "\xF0\x90\x80\x80",
    "\xF0\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xFF", "\x80", "\xBF",
    "\xE4\xB8", "\xF0\x9F\x98", "\xC3",
};

}  // namespace

TEST(Utf8Check, AgreesWithTheStrictCheckEverywhere) {
    std::mt19937 random(20030619);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const int parts = static_cast<int>(random() % 40);
        for (int p = 0; p < parts; ++p) text += kParts[random() % std::size(kParts)];
        // Every cut, so that sequences end at every place of a block.
        const std::size_t cut = text.empty() ? 0 : random() % (text.size() + 1);
        for (const std::string& t : {text, text.substr(0, cut), text.substr(cut)}) {
            const bool valid = isValidUtf8(t);
            const bool ascii =
                std::all_of(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
            for (const Utf8Check check : {checkUtf8(t.data(), t.size()), checkUtf8Sequences(t.data(), t.size())}) {
                ASSERT_EQ(check.valid, valid) << ::testing::PrintToString(t);
                if (valid) {
                    ASSERT_EQ(check.ascii, ascii) << ::testing::PrintToString(t);
                }
            }
        }
    }
}

TEST(Utf8Check, IncompleteTailIsTheLeadOfASequenceCutOff) {
    const std::pair<std::string, std::size_t> cases[] = {
        {"", 0}, {"ab", 0}, {"\xE4\xB8\xAD", 0}, {"a\xE4\xB8", 2}, {"a\xE4", 1}, {"\xF0\x9F\x98", 3},
        {"\xF0\x9F\x98\x80", 0}, {"\xC3", 1}, {"\xC3\xA9", 0}, {"\x80\x80", 0},
    };
    for (const auto& [text, tail] : cases) EXPECT_EQ(incompleteUtf8Tail(text.data(), text.size()), tail) << text;
}
