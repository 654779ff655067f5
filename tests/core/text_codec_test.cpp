/*
 * Pins down how bytes of question files and journals become UTF-8 text, how text goes back to
 * Windows-1251, and how long text is cut. Detection and decoding are run on the same bytes, so the
 * named encoding and the resulting text are checked together. Bytes that are not valid UTF-8 fall
 * back to Windows-1251, and a character without a place there is reported instead of being
 * replaced silently.
 */
#include "quiz/text/text_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quiz {
namespace {

TEST(Windows1251, DecodesCyrillicAndTheSpecialRow) {
    // "Ёё№" and "АЯая" in Windows-1251
    EXPECT_EQ(decodeWindows1251("\xA8\xB8\xB9"), "Ёё№");
    EXPECT_EQ(decodeWindows1251("\xC0\xDF\xE0\xFF"), "АЯая");
    EXPECT_EQ(decodeWindows1251("\x88\x96\x97"), "€–—");
}

TEST(Windows1251, EveryByteSurvivesARoundTrip) {
    std::string all;
    // The range includes 0x98, which Windows-1251 leaves unassigned; it too must decode to
    // something that encodes back to the same byte.
    for (int byte = 1; byte < 256; ++byte) {
        all += static_cast<char>(byte);
    }
    const Windows1251Result back = encodeWindows1251(decodeWindows1251(all));
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.bytes, all);
}

TEST(Windows1251, NamesTheFirstCharacterThatDoesNotFit) {
    // Neither the emoji nor "ü" exists in Windows-1251; the earlier one is reported.
    const Windows1251Result result = encodeWindows1251("Иван 😀 ü");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(*result.unencodable, U'😀');
    EXPECT_EQ(*encodeWindows1251("ab\xFF").unencodable, U'\uFFFD');  // broken UTF-8
}

struct DetectCase {
    // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    std::string bytes;
    TextEncoding encoding;
    std::string decoded;
};

class Detection : public ::testing::TestWithParam<DetectCase> {};

TEST_P(Detection, ChoosesTheEncodingAndDecodes) {
    EXPECT_EQ(detectEncoding(GetParam().bytes), GetParam().encoding);
    EXPECT_EQ(decodeText(GetParam().bytes), GetParam().decoded);
}

// 0xD0 opens a two-byte UTF-8 letter, but a second 0xD0 cannot continue it, so the pair is read as
// "РР". The bytes C0 AF and ED A0 80 have the shape of UTF-8 but are an overlong form and a
// surrogate, both forbidden there.
INSTANTIATE_TEST_SUITE_P(
    Cases, Detection,
    ::testing::Values(
        DetectCase{"Ascii", "q1.png,3", TextEncoding::Ascii, "q1.png,3"},
        DetectCase{"Utf8", "Физика", TextEncoding::Utf8, "Физика"},
        DetectCase{"Utf8WithBom", "\xEF\xBB\xBFФизика", TextEncoding::Utf8WithBom, "Физика"},
        DetectCase{"Windows1251", "\xD4\xE8\xE7\xE8\xEA\xE0", TextEncoding::Windows1251, "Физика"},
        DetectCase{"BrokenUtf8IsWindows1251", "\xD0\xD0", TextEncoding::Windows1251, "РР"},
        DetectCase{"OverlongIsWindows1251", "\xC0\xAF", TextEncoding::Windows1251, "АЇ"},
        DetectCase{"Utf16LittleEndianIsNamedAndReadByteByByte",
                   "\xFF\xFE"
                   "1\x04",
                   TextEncoding::Utf16, "яю1\x04"},
        DetectCase{"Utf16BigEndian", "\xFE\xFF", TextEncoding::Utf16, "юя"},
        DetectCase{"SurrogateIsWindows1251", "\xED\xA0\x80", TextEncoding::Windows1251,
                   "н\xC2\xA0Ђ"}),
    [](const auto& info) { return std::string(info.param.name); });

// Limits count characters, so a Cyrillic text keeps as many letters as a Latin one, and a
// two-byte letter is never split.
TEST(Shortened, KeepsTheFirstCharactersAndMarksTheCut) {
    struct Case {
        std::string text;
        std::size_t limit;
        std::string expected;
    };
    // The ellipsis comes on top of the limit: "жзий" with limit 3 gives three letters and the
    // mark, while a text of exactly 3 characters stays whole.
    const std::vector<Case> cases = {
        {"abc", 3, "abc"}, {"abcd", 3, "abc…"}, {"жзий", 3, "жзи…"},
        {"жзи", 3, "жзи"}, {"", 3, ""},         {"ж€😀x", 3, "ж€😀…"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shortened(c.text, c.limit), c.expected) << c.text;
    }
}

}  // namespace
}  // namespace quiz
