// Decoding of statement files: which encoding the bytes get, and that bytes
// which do not decode become U+FFFD instead of failing or vanishing.
#include "statement/StatementText.h"

#include "textforms/Utf.h"

#include <gtest/gtest.h>

namespace brevantor::statement {
namespace {

struct DecodingCase {
    const char* name;
    std::string bytes;
    TextEncoding encoding;
    std::u16string text;
};

class Decoding : public ::testing::TestWithParam<DecodingCase> {};

TEST_P(Decoding, GivesEncodingAndText) {
    const DecodingCase& c = GetParam();
    const DecodedText decoded = decodeStatementBytes(c.bytes);
    EXPECT_EQ(decoded.encoding, c.encoding);
    EXPECT_EQ(std::u16string(decoded.text.view()), c.text);
    EXPECT_FALSE(decoded.containsNul);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Decoding,
    ::testing::Values(
        DecodingCase{"Empty", "", TextEncoding::Utf8, u""},
        DecodingCase{"Ascii", "20030619,00123", TextEncoding::Utf8, u"20030619,00123"},
        DecodingCase{"Utf8Chinese", "货款,汇兑-77", TextEncoding::Utf8, u"货款,汇兑-77"},
        DecodingCase{"Utf8FourByte", "\xF0\x9F\x98\x80x", TextEncoding::Utf8, u"\U0001F600x"},
        DecodingCase{"Utf8BomDropped", "\xEF\xBB\xBF货款", TextEncoding::Utf8Bom, u"货款"},
        DecodingCase{"BomOnly", "\xEF\xBB\xBF", TextEncoding::Utf8Bom, u""},
        // With the UTF-8 mark, what does not decode becomes U+FFFD.
        DecodingCase{"Utf8BomInvalidByte", "\xEF\xBB\xBF" "a\xFF" "b", TextEncoding::Utf8Bom, u"a\uFFFDb"},
        DecodingCase{"Utf8BomTruncatedAtEnd", "\xEF\xBB\xBF" "a\xE8\xB4", TextEncoding::Utf8Bom, u"a\uFFFD"},
        DecodingCase{"Utf8BomSurrogateForm", "\xEF\xBB\xBF\xED\xA0\x80", TextEncoding::Utf8Bom,
                     u"\uFFFD\uFFFD\uFFFD"},
        DecodingCase{"Utf16Le", std::string("\xFF\xFE\x27\x8D\x3E\x6B", 6), TextEncoding::Utf16Le, u"货款"},
        DecodingCase{"Utf16Be", std::string("\xFE\xFF\x8D\x27\x6B\x3E", 6), TextEncoding::Utf16Be, u"货款"},
        DecodingCase{"Utf16LoneSurrogateAndOddByte", std::string("\xFF\xFE\x00\xD8" "a\x00" "b", 7),
                     TextEncoding::Utf16Le, u"\uFFFDa\uFFFD"},
        // GBK bytes are not UTF-8: 货款 in GBK, and 東 whose second byte is "|".
        DecodingCase{"Gbk", "\xBB\xF5\xBF\xEE", TextEncoding::Gb18030, u"货款"},
        DecodingCase{"GbkTrailByteIsBar", "\x96\x7C|1", TextEncoding::Gb18030, u"東|1"},
        DecodingCase{"Gb18030Mark", "\x84\x31\x95\x33\xBB\xF5", TextEncoding::Gb18030, u"货"},
        // Bytes GB18030 rejects, and a sequence cut off at the end.
        DecodingCase{"GbUndecodable", "\xBB\xF5\xFF" "a\x81", TextEncoding::Gb18030, u"货\uFFFDa\uFFFD"},
        // A long ASCII run crossing the eight-byte steps, then Chinese.
        DecodingCase{"LongAsciiThenChinese", "0123456789abcdefghij货", TextEncoding::Utf8,
                     u"0123456789abcdefghij货"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(Decoding, NulMakesTheFileNoText) {
    EXPECT_TRUE(decodeStatementBytes(std::string("a\0b", 3)).containsNul);
    EXPECT_TRUE(decodeStatementBytes(std::string("\xFF\xFE" "a\0\0\0", 6)).containsNul);
    EXPECT_FALSE(decodeStatementBytes(std::string("\xFF\xFE" "a\0b\0", 6)).containsNul);
}

TEST(Decoding, ValidUtf8AgreesWithTheFormulaLanguagesDecoder) {
    // Every two-byte combination after a lead byte, in and out of range:
    // where the file is valid UTF-8 both decoders must give the same text.
    for (unsigned lead = 0xC0; lead <= 0xF5; ++lead) {
        for (unsigned second = 0x70; second <= 0xC0; ++second) {
            std::string bytes{static_cast<char>(lead), static_cast<char>(second), '\x80', '\x80', 'z'};
            const DecodedText decoded = decodeStatementBytes(bytes);
            if (decoded.encoding == TextEncoding::Utf8) {
                EXPECT_TRUE(isValidUtf8(bytes));
                EXPECT_EQ(std::u16string(decoded.text.view()), textforms::toUtf16(bytes)) << lead << " " << second;
            } else {
                EXPECT_FALSE(isValidUtf8(bytes)) << lead << " " << second;
            }
        }
    }
}

TEST(Decoding, AsciiRunsOfEveryLengthBeforeEveryKindOfSequence) {
    // The ASCII path takes blocks of bytes at a time and writes past a run's
    // end: a run of every length up to beyond two blocks, then a sequence of
    // each length, a byte that does not decode, or the end, then ASCII again.
    const std::string ascii = "0123456789,abcdefghijklmnopqrstuvwxyz\"ABCDEFG";
    const std::string after[] = {"", "货", "\xC3\xA9", "\xF0\x9F\x98\x80", "\xFF", "\xE8\xB4"};
    for (std::size_t run = 0; run <= 40; ++run) {
        for (const std::string& sequence : after) {
            for (const std::size_t tail : {0u, 1u, 17u}) {
                const std::string bytes = ascii.substr(0, run) + sequence + ascii.substr(0, tail);
                // With the mark, what does not decode becomes U+FFFD, as in
                // the formula language's decoder.
                const DecodedText marked = decodeStatementBytes("\xEF\xBB\xBF" + bytes);
                ASSERT_EQ(std::u16string(marked.text.view()), textforms::toUtf16(bytes))
                    << ::testing::PrintToString(bytes);
                const DecodedText unmarked = decodeStatementBytes(bytes);
                if (isValidUtf8(bytes))
                    ASSERT_EQ(std::u16string(unmarked.text.view()), textforms::toUtf16(bytes))
                        << ::testing::PrintToString(bytes);
                else
                    ASSERT_EQ(unmarked.encoding, TextEncoding::Gb18030) << ::testing::PrintToString(bytes);
            }
        }
    }
}

TEST(Decoding, RunsOfThreeByteSequencesWithAnOddOneAnywhere) {
    // Runs of Chinese are decoded two sequences a step, then one; an
    // overlong form (E0 below A0), a surrogate (ED from A0), their nearest
    // valid neighbours or a cut-off sequence at every place of runs of every
    // length decode as they do alone: each maximal ill-formed part one
    // U+FFFD (with the mark; without it the file is not UTF-8).
    struct Odd {
        std::string bytes;
        std::u16string text;
        bool valid;
    };
    const Odd odd[] = {
        {"\xE0\x9F\xBF", u"\uFFFD\uFFFD\uFFFD", false}, {"\xE0\xA0\x80", u"\u0800", true},
        {"\xED\x9F\xBF", u"\uD7FF", true},               {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", false},
        {"\xED\xBF\xBF", u"\uFFFD\uFFFD\uFFFD", false}, {"\xEE\x80\x80", u"\uE000", true},
        {"\xE8\xB4", u"\uFFFD", false},                   {"\xE8\xB4\x41", u"\uFFFDA", false},
    };
    for (std::size_t length = 1; length <= 6; ++length)
        for (std::size_t at = 0; at < length; ++at)
            for (const Odd& one : odd)
                for (const std::string tail : {"", "a", "货"}) {
                    std::string bytes;
                    std::u16string text;
                    for (std::size_t i = 0; i < length; ++i) {
                        bytes += i == at ? one.bytes : "货";
                        text += i == at ? one.text : u"货";
                    }
                    bytes += tail;
                    text += textforms::toUtf16(tail);
                    const DecodedText marked = decodeStatementBytes("\xEF\xBB\xBF" + bytes);
                    ASSERT_EQ(std::u16string(marked.text.view()), text) << ::testing::PrintToString(bytes);
                    const DecodedText unmarked = decodeStatementBytes(bytes);
                    if (one.valid)
                        ASSERT_EQ(std::u16string(unmarked.text.view()), text) << ::testing::PrintToString(bytes);
                    else
                        ASSERT_EQ(unmarked.encoding, TextEncoding::Gb18030) << ::testing::PrintToString(bytes);
                }
}

// Reading a file in chunks must give exactly what decoding it whole gives,
// wherever a chunk ends: inside a multi-byte sequence, inside the mark, on
// the byte that shows the file is not UTF-8 after all.
TEST(DecodingFile, EveryChunkSizeGivesTheWholeFileDecoding) {
    const std::string contents[] = {
        "",
        "20030619,  货款  ,\"上海某某,浦东\"\r\n\U0001F600,1\n",
        "\xEF\xBB\xBF货款\xE8\xB4",               // marked, cut off at the end
        "\xEF\xBB\xBF",                             // mark only
        "abc\xE8\xB4",                              // unmarked, cut off: not UTF-8, GB18030
        "货款货款货款\xBB\xF5\xBF\xEE",                // turns to GBK late
        "\xFF\xFE\x27\x8D\x3E\x6B",                  // UTF-16, read whole
        std::string("a,b\n\0c", 7),                 // NUL after the first chunk
    };
    for (const std::string& bytes : contents) {
        const DecodedText whole = decodeStatementBytes(bytes);
        for (const std::size_t chunk : {1u, 4u, 5u, 6u, 7u, 9u, 64u}) {
            std::FILE* file = std::tmpfile();
            ASSERT_TRUE(file);
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::rewind(file);
            // A size hint smaller than the file forces the overflow path too.
            for (const std::size_t hint : {bytes.size(), bytes.size() / 2}) {
                std::rewind(file);
                const auto read = decodeStatementFile(file, hint, chunk);
                ASSERT_TRUE(read);
                EXPECT_EQ(std::u16string(read->text.view()), std::u16string(whole.text.view()))
                    << "chunk " << chunk << " hint " << hint << " bytes " << ::testing::PrintToString(bytes);
                EXPECT_EQ(read->encoding, whole.encoding) << "chunk " << chunk;
                EXPECT_EQ(read->containsNul, whole.containsNul) << "chunk " << chunk;
            }
            std::fclose(file);
        }
    }
}

}  // namespace
}  // namespace brevantor::statement
