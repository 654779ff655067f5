/*
 * Pins down how text is cut into fields and how each read call interprets a field. The reader
 * keeps a position, and a read moves it past one field and the separator after it, so calls have
 * to follow the order of the text and stop once atEnd() is true. A table of small inputs covers
 * the syntax through readText, and separate tests cover line numbers, value kinds and integers.
 * Odd syntax such as an unclosed quote is tolerated, while reading past the end or exceeding the
 * integer range throws a QuizError with its own kind.
 */
#include "quiz/text/field_reader.h"

#include <gtest/gtest.h>

#include "quiz/text/error.h"

namespace quiz {
namespace {

// The end is tested before each read because reading there throws. An empty text would therefore
// give an empty vector, not one empty field.
std::vector<std::string> allTexts(const std::string& text) {
    FieldReader reader(text, "test.txt");
    std::vector<std::string> fields;
    while (!reader.atEnd()) {
        fields.push_back(reader.readText());
    }
    return fields;
}

// name becomes part of the generated test's name, so it must be unique in the table and use only
// letters, digits and underscores.
struct SyntaxCase {
    const char* name;
    std::string text;
    std::vector<std::string> fields;
};

class FieldSyntax : public ::testing::TestWithParam<SyntaxCase> {};

TEST_P(FieldSyntax, ReadsTheFieldsInOrder) {
    EXPECT_EQ(allTexts(GetParam().text), GetParam().fields);
}

// The last two cases mark the edge of the end test. In "a," the comma is consumed with the field
// and nothing remains, so there is one field. In "a,  " the blanks remain, atEnd() is still false,
// and one more read yields an empty field. "\r\n" counts as one separator; otherwise the first
// case would gain empty fields.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldSyntax,
    ::testing::Values(SyntaxCase{"OneFieldALine", "a\r\nb\r\n", {"a", "b"}},
                      SyntaxCase{"CommasAndLinesAlike", "a,b\r\nc", {"a", "b", "c"}},
                      SyntaxCase{"LoneLineFeed", "a\nb\n", {"a", "b"}},
                      SyntaxCase{"LoneCarriageReturn", "a\rb\r", {"a", "b"}},
                      SyntaxCase{"NoFinalLineEnd", "a\r\nb", {"a", "b"}},
                      SyntaxCase{"BlanksBeforeAreSkipped", "  \t a,\t b", {"a", "b"}},
                      SyntaxCase{"BlanksAfterUnquotedAreDropped", "a  \t,b ", {"a", "b"}},
                      SyntaxCase{"BlanksInsideStay", "a b,c", {"a b", "c"}},
                      SyntaxCase{"QuotedKeepsCommasAndSpaces", "\" a, b \",c", {" a, b ", "c"}},
                      SyntaxCase{"EmptyQuoted", "\"\"\r\nx", {"", "x"}},
                      SyntaxCase{
                          "DoubledQuoteInsideQuoted", "\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}},
                      SyntaxCase{"RestAfterClosingQuoteIgnored", "\"a\" junk,b", {"a", "b"}},
                      SyntaxCase{"LineEndInsideQuotes", "\"a\r\nb\",c", {"a\r\nb", "c"}},
                      SyntaxCase{"UnterminatedQuoteEndsAtEof", "\"abc", {"abc"}},
                      SyntaxCase{"QuoteInsideUnquotedKept", "a\"b,c", {"a\"b", "c"}},
                      SyntaxCase{"EmptyBetweenCommas", "a,,b", {"a", "", "b"}},
                      SyntaxCase{"BlankLineIsEmptyField", "a\r\n\r\nb", {"a", "", "b"}},
                      SyntaxCase{"TrailingCommaLeavesEmptyFieldAtEof", "a,", {"a"}},
                      SyntaxCase{"CommaThenBlanksAtEof", "a,  ", {"a", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FieldReader, AtEndIsTrueAfterTheLastLineEnd) {
    FieldReader reader("x\r\n", "f");
    reader.readText();
    EXPECT_TRUE(reader.atEnd());
}

TEST(FieldReader, ReadingPastTheEndFailsNamingTheFile) {
    FieldReader reader("x", "Коды.txt");
    reader.readText();
    try {
        reader.readText();
        // Reached only if the second read did not throw; without it a missing error would let the
        // test pass.
        FAIL() << "no error";
    } catch (const QuizError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::InputPastEnd);
        EXPECT_NE(std::string(error.what()).find("«Коды.txt»"), std::string::npos);
    }
}

TEST(FieldReader, CountsLinesOfEveryLineEndKind) {
    FieldReader reader("a\r\nb\nc\rd,e", "f");
    std::vector<int> lines;
    while (!reader.atEnd()) {
        lines.push_back(reader.readField().line);
    }
    EXPECT_EQ(lines, (std::vector<int>{1, 2, 3, 4, 4}));
}

// Quotes decide before content does: "1" in quotes is text, while bare 007 is a number. A number
// keeps its characters as written, leading zeros included, and conversion is left to the caller.
TEST(FieldReader, ReadAnyTellsEmptyTextAndNumber) {
    FieldReader reader("\"1\",,007,-2.5E3,12a, x ", "f");
    using Kind = AnyValue::Kind;
    const std::vector<std::pair<Kind, std::string>> expected = {
        {Kind::Text, "1"},        {Kind::Empty, ""},   {Kind::Number, "007"},
        {Kind::Number, "-2.5E3"}, {Kind::Text, "12a"}, {Kind::Text, "x"}};
    for (const auto& [kind, text] : expected) {
        const AnyValue value = reader.readAny();
        EXPECT_EQ(value.kind, kind) << text;
        EXPECT_EQ(value.text, text);
    }
}

// An empty field, a word, a fraction and digits followed by a letter all come back as 0 without an
// error, so the result alone does not tell them from a written zero.
TEST(FieldReader, ReadIntegerTakesWholeNumbersOnly) {
    FieldReader reader("3,  -12,+7,,abc,2.5,4x,32767,-32768", "f");
    for (const int expected : {3, -12, 7, 0, 0, 0, 0, 32767, -32768}) {
        EXPECT_EQ(reader.readInteger(), expected);
    }
}

// Whole numbers outside -32768 to 32767 throw, unlike malformed ones, which read as 0. The long
// row of nines does not fit in 64 bits either, so the check must hold even where a wider integer
// would overflow.
TEST(FieldReader, ReadIntegerOutsideSixteenBitsIsAnOverflow) {
    for (const char* text : {"32768", "-32769", "99999999999999999999999"}) {
        FieldReader reader(text, "f");
        try {
            reader.readInteger();
            ADD_FAILURE() << text;
        } catch (const QuizError& error) {
            EXPECT_EQ(error.kind(), ErrorKind::Overflow) << text;
        }
    }
}

TEST(FieldReader, OnlyBlanksLeftSeesSpacesTabsAndLineEnds) {
    FieldReader reader("a\r\n \t\n\r", "f");
    EXPECT_FALSE(reader.onlyBlanksLeft());
    reader.readText();
    // Reading "a" also consumed its line end, leaving a space, a tab and two line ends. They are
    // only blanks, yet further reads would still return empty fields from them, which is why
    // atEnd() stays false.
    EXPECT_TRUE(reader.onlyBlanksLeft());
    EXPECT_FALSE(reader.atEnd());
}

}  // namespace
}  // namespace quiz
