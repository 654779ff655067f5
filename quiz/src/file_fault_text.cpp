/*
 * Words the cause of a fault in a question file as Russian text that also says how to mend it.
 * faultCause picks the text by kind and fills it with the values stored in the FileFault; the two
 * helpers name a wrong separator and shorten a runaway field. Kinds without a text here give an
 * empty string.
 */
#include "quiz/file_fault_text.h"

#include "quiz/file_limits.h"
#include "shown_value.h"

namespace quiz {
namespace {

// The blanks, semicolon or tab that stand between the name and the answer.
std::string standInName(CommaStandIn standIn) {
    // There is no default, so a compiler can warn when a new kind is added; whatever leaves the
    // switch is called a blank.
    switch (standIn) {
        case CommaStandIn::Semicolon:
            return "точкой с запятой";
        case CommaStandIn::Tab:
            return "знаком табуляции";
        case CommaStandIn::Blank:
            break;
    }
    return "пробелом";
}

// The start of a field that an open quote took: its first line.
std::string firstLineOf(const std::string& value) {
    // An unclosed quote may take in the whole rest of the file, so a value of "Кошка", a line end
    // and more lines is shown as «Кошка…». A value without a line end goes through shownValue
    // instead.
    const std::size_t end = value.find_first_of("\r\n");
    return end == std::string::npos ? shownValue(value)
                                    : "«" + shownText(value.substr(0, end)) + "…»";
}

}  // namespace

std::string faultCause(const FileFault& fault) {
    switch (fault.kind) {
        case FileFaultKind::UnquotedCommaInTitle:
            return "в названии теста " + shownValue(fault.value) +
                   " есть запятая, а без кавычек запятая отделяет название от первого вопроса. "
                   "Заключите название в двойные кавычки: \"" +
                   shownText(fault.value) + "\".";
        case FileFaultKind::NoTitle:
            return "первая строка " + shownValue(fault.value) +
                   " — уже вопрос (имя картинки и номер ответа), а первой строкой файла должно "
                   "быть название теста. Вставьте перед ней строку с названием в двойных "
                   "кавычках.";
        case FileFaultKind::MissingComma:
            return "имя картинки и номер верного ответа в " + shownValue(fault.value) +
                   " разделены " + standInName(fault.standIn) +
                   ", а разделять их должна запятая: " + shownValue(fault.corrected) + ".";
        case FileFaultKind::QuoteNeverClosed:
            return "кавычка перед " + firstLineOf(fault.value) +
                   " открыта в этой строке и нигде не закрыта, поэтому весь остаток файла "
                   "читается как одно поле. Поставьте закрывающую кавычку или уберите открывающую.";
        case FileFaultKind::Utf16:
            return "файл сохранён в кодировке UTF-16 (в Блокноте — «Юникод»): тренажёр её не "
                   "читает. Сохраните файл в кодировке Windows-1251 (в Блокноте — «ANSI») или "
                   "UTF-8.";
        case FileFaultKind::TitleTooLong:
            // The length comes with the fault because the size of a std::string counts bytes, and
            // a Cyrillic letter takes two in UTF-8.
            return "название теста " + shownValue(fault.value) + " длиной " +
                   std::to_string(fault.titleLength) +
                   " знаков, а тренажёр берёт название не длиннее " +
                   std::to_string(kMaxTitleCharacters) + " знаков. Сократите название.";
        case FileFaultKind::Empty:
        case FileFaultKind::MissingAnswer:
        case FileFaultKind::BadAnswer:
        case FileFaultKind::TooManyQuestions:
            break;
    }
    return {};
}

}  // namespace quiz
