// Texts between the core's UTF-8 and Qt's UTF-16: every character both ways, and what is no text
// replaced as the core replaces it.
#include "qt_bridge/qt_text.h"

#include <QString>
#include <string>

#include <gtest/gtest.h>

#include "quiz/text/utf16_text.h"

namespace testolet {
namespace {

struct Text {
    std::string utf8;
    std::u16string utf16;
};

// Shown by GoogleTest as the UTF-8 text, not as bytes.
void PrintTo(const Text& text, std::ostream* out) {
    *out << '"' << text.utf8 << '"';
}

QString fromUnits(const std::u16string& units) {
    return QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));
}

class TextRoundTrip : public ::testing::TestWithParam<Text> {};

TEST_P(TextRoundTrip, ReachesQtAsTheSameCharactersAndComesBackByteForByte) {
    const Text& text = GetParam();
    const QString shown = qtText(text.utf8);
    EXPECT_EQ(shown, fromUnits(text.utf16));
    EXPECT_EQ(utf8Text(shown), text.utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextRoundTrip,
    ::testing::Values(Text{"", u""}, Text{"plain.png", u"plain.png"}, Text{"Коды.txt", u"Коды.txt"},
                      Text{"Ёлка и ёж №1 «ё»", u"Ёлка и ёж №1 «ё»"},
                      Text{"Ґ є ї — 日本", u"Ґ є ї — 日本"},
                      // Beyond the first 65 536 characters: two UTF-16 units for one character.
                      Text{"😀 верно 𝑣₀", u"😀 верно 𝑣₀"},
                      Text{std::string("a\0b\r\n", 5), std::u16string(u"a\0b\r\n", 5)}));

// The core's rule for bytes that are no UTF-8: each byte that starts no valid sequence becomes
// one U+FFFD, whatever follows it.
struct Invalid {
    const char* label;
    std::string bytes;
    std::u16string shown;
};

void PrintTo(const Invalid& invalid, std::ostream* out) {
    *out << invalid.label;
}

class InvalidUtf8 : public ::testing::TestWithParam<Invalid> {};

TEST_P(InvalidUtf8, BecomesOneReplacementPerByteAsInTheCore) {
    const Invalid& invalid = GetParam();
    const QString shown = qtText(invalid.bytes);
    EXPECT_EQ(shown, fromUnits(invalid.shown));
    // The core reads the same bytes into the same characters.
    const std::string coreUnits = quiz::encodeUtf16(invalid.bytes, quiz::Utf16Order::LittleEndian);
    std::u16string core;
    for (std::size_t i = 0; i + 1 < coreUnits.size(); i += 2) {
        core += char16_t(static_cast<unsigned char>(coreUnits[i]) |
                         static_cast<unsigned char>(coreUnits[i + 1]) << 8);
    }
    EXPECT_EQ(shown, fromUnits(core));
    // Back in the core the text is valid UTF-8 with the replacements in it.
    EXPECT_EQ(qtText(utf8Text(shown)), shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InvalidUtf8,
    ::testing::Values(Invalid{"a stray continuation byte", "я\x80z", u"я\uFFFDz"},
                      Invalid{"a Windows-1251 word", "\xCA\xEE\xE4\xFB",
                              u"\uFFFD\uFFFD\uFFFD\uFFFD"},
                      Invalid{"a sequence cut short", "a\xE2\x82z", u"a\uFFFD\uFFFDz"},
                      Invalid{"a sequence cut short at the end", "Коды\xD0", u"Коды\uFFFD"},
                      Invalid{"an emoji cut short", "\xF0\x9F\x98!", u"\uFFFD\uFFFD\uFFFD!"},
                      Invalid{"an overlong slash", "a\xC0\xAFz", u"a\uFFFD\uFFFDz"},
                      Invalid{"an encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
                      Invalid{"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}));

TEST(QtTextToUtf8, ALoneSurrogateBecomesAReplacementAsInThePathLayer) {
    const struct {
        std::u16string units;
        std::string utf8;
    } cases[] = {
        {{u'я', char16_t(0xD800), u'b'}, "я\uFFFDb"},
        {{u'a', char16_t(0xDC00)}, "a\uFFFD"},
        {{char16_t(0xD83D)}, "\uFFFD"},                          // a high surrogate at the end
        {{char16_t(0xDE00), char16_t(0xD83D)}, "\uFFFD\uFFFD"},  // a pair in the wrong order
        {{char16_t(0xD83D), char16_t(0xDE00)}, "😀"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8Text(fromUnits(c.units)), c.utf8);
    }
}

TEST(QtMultiLineText, EveryLineBreakOfTheProgramBecomesQtsOwn) {
    EXPECT_EQ(qtMultiLineText("один\r\nдва\rтри\nчетыре\r\n\r\n"),
              QStringLiteral("один\nдва\nтри\nчетыре\n\n"));
    EXPECT_EQ(qtText("один\r\nдва"), QStringLiteral("один\r\nдва"));  // plain texts keep theirs
}

TEST(QtBytes, PassEveryByteUnchangedBothWays) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) {
        bytes += static_cast<char>(i);
    }
    const QByteArray qt = qtBytes(bytes);
    ASSERT_EQ(qt.size(), 256);
    EXPECT_EQ(static_cast<unsigned char>(qt.at(0xE9)), 0xE9);
    EXPECT_EQ(byteString(qt), bytes);
    EXPECT_EQ(byteString(QByteArray()), "");
}

}  // namespace
}  // namespace testolet
