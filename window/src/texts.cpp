/*
 * Builds the window's longer messages as UTF-8 strings with CR LF line breaks. The instruction and
 * information texts are joined from fixed tables of lines; the others wrap a reason or a journal
 * line given by the caller in a fixed phrase. Nothing is kept between calls.
 */
#include "window/texts.h"

#include <array>
#include <string_view>

#include "quiz/text/text_codec.h"

namespace testolet::texts {
namespace {

constexpr std::string_view kLineBreak = "\r\n";

// One entry is one line of the text; literals without a comma between them join into one entry. A
// comma lost between two entries would merge them and leave the last of the 14 empty, which shows
// as a blank line at the end.
constexpr std::array<std::string_view, 14> kInstructionLines{
    "Для начала тестирования введите данные о себе (Фамилию, Имя, Класс).",
    "Нажмите кнопку [Регистрация]. Появится окно сообщения о количестве вопросов во всем тесте. "
    "Введите количество заданий, на которое вы желаете ответить или оставьте максимальное.",
    "Для вывода задания нажмите кнопку [Вопрос]",
    "Для ввода ответа установите курсор на кнопке с нужным вариантом ответа, который при этом "
    "высвечивается, и щелкните мышью. Верный ответ сигнализируется зеленым цветом, неверный - "
    "красным.",
    "Правильный ответ можно узнать нажав на кнопку [Верный ответ]",
    "Если варианты ответов не соответствуют кодировке кнопок, то смените кодировку в поле [Типы "
    "ответов]",
    "Статисти отображает ваши текущие успехи при тестировании.",
    "По завершению теста сообщается результат (оценка):",
    "оценка 5, если выполнено верно 90-100%,",
    "4 - 70 - 89%,",
    "3 - 50 - 69%,",
    "2 - менее 50%.",
    "Все результаты можно посмотреть, нажав кнопку [Результаты]. Для удаления результатов, "
    "нажмите кнопку [Очистить].",
    "Для повторного тестирования нажмите кнопку [Новый тест].",
};

constexpr std::array<std::string_view, 5> kInformationLines{
    "Данная программа адресована всем любителям физики и предназначена для подготовки к ЕГЭ.",
    "",
    "Желаю успеха на экзамене!",
    "С уважением, Верхолан",
    "Зарянск",
};

}  // namespace

// Each line gets a break after it, the last one too, so the text ends with CR LF.
std::string instructionText() {
    std::string text;
    for (std::string_view line : kInstructionLines) {
        text.append(line).append(kLineBreak);
    }
    return text;
}

// Breaks go between the lines only: five entries give four breaks and none at the end. The empty
// second entry puts two breaks in a row, which is the blank line after the first sentence.
std::string informationText() {
    std::string text;
    for (std::size_t i = 0; i < kInformationLines.size(); ++i) {
        if (i > 0) {
            text.append(kLineBreak);
        }
        text.append(kInformationLines[i]);
    }
    return text;
}

// The reason is given without its full stop, which is added here before the line about the test
// going on.
std::string pictureNotShown(const std::string& file, const std::string& reason) {
    // A name of any length stays readable in the box: only its beginning is shown.
    constexpr std::size_t kShownCharacters = 100;
    return "Рисунок вопроса «" + quiz::shortened(file, kShownCharacters) +
           "» не удалось показать: " + reason + ".\r\nТест продолжается без рисунка.";
}

// Unlike in pictureNotShown, the reason comes last and nothing follows it, so its punctuation is
// the caller's.
std::string resultNotSaved(const std::string& reason) {
    return "Результат не сохранён в журнале результатов.\r\n" + reason;
}

std::string unexpectedFailure(const std::string& what) {
    return "Действие не выполнено из-за ошибки:\r\n" + what;
}

// For a result that is held on this computer and still to be written; resultNotSaved is for one
// that did not get into the journal.
std::string resultKeptHere(const std::string& reason) {
    return "Результат пока не записан в журнал результатов. Он сохранён на этом компьютере и "
           "будет записан в журнал, как только это станет возможно.\r\n" +
           reason;
}

// The mark goes in front and the line itself stays unchanged.
std::string waitingEntry(const std::string& line) {
    return "[ожидает записи] " + line;
}

}  // namespace testolet::texts
