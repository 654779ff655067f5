#include "checker/terminal_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testolet::check {
namespace {

struct TerminalCase {
    const char* label;
    std::string text;
    std::string shown;
};

// What a file can put into the report reaches the terminal as visible marks, never as a
// command; text and line ends stay as they are.
TEST(TerminalText, ShowsEveryCommandAFileCanHoldVisibly) {
    const std::vector<TerminalCase> cases = {
        {"plain Cyrillic and line ends", "Тест «Оптика»\nстрока 2\n", "Тест «Оптика»\nстрока 2\n"},
        {"window title", "\x1B]0;Взломано\x07", "␛]0;Взломано␇"},
        {"clear screen and home", "\x1B[2J\x1B[H", "␛[2J␛[H"},
        {"carriage return overwriting a line", "ошибок нет\rИтог: годится",
         "ошибок нет␍Итог: годится"},
        {"backspace, tab, delete", "a\bb\tc\x7F", "a␈b␉c␡"},
        {"zero byte", std::string("a\0b", 3), "a␀b"},
        {"C1 control sequence introducer",
         "\xC2\x9B"
         "2J",
         "<U+009B>2J"},
        {"right-to-left override", "q1\xE2\x80\xAEgnp.exe", "q1<U+202E>gnp.exe"},
        {"byte that is not UTF-8", "\xFF\xC3(", "<\\xFF><\\xC3>("},
        {"overlong encoding of ESC", "\xC0\x9B", "<\\xC0><\\x9B>"},
        {"four-byte character kept", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    for (const TerminalCase& c : cases) {
        EXPECT_EQ(terminalText(c.text), c.shown) << c.label;
    }
}

}  // namespace
}  // namespace testolet::check
