#include "quiz/question_file.h"

#include "quiz/error.h"
#include "quiz/field_reader.h"
#include "quiz/text_codec.h"
#include "quiz/text_file.h"

namespace quiz {
namespace {

constexpr std::size_t kShownValueLength = 40;  // characters

// Control characters as their visible pictures (␀, ␉, ␍, ␊ …): a zero byte would otherwise end
// the message early, since what() is read up to the first one.
std::string visible(const std::string& text) {
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20) {
            shown += utf8Of(0x2400 + byte);
        } else if (byte == 0x7F) {
            shown += utf8Of(0x2421);
        } else {
            shown += c;
        }
    }
    return shown;
}

// A value from the file as a message shows it: quoted, and cut when long.
std::string shownValue(const std::string& value) {
    return inQuotes(visible(shortened(value, kShownValueLength)));
}

}  // namespace

std::optional<std::int16_t> rightAnswerNumber(std::string_view text) {
    if (text.starts_with('+')) {
        text.remove_prefix(1);
    }
    while (text.size() > 1 && text.front() == '0') {
        text.remove_prefix(1);
    }
    if (text.size() == 1 && text.front() >= '1' && text.front() <= '4') {
        return static_cast<std::int16_t>(text.front() - '0');
    }
    return std::nullopt;
}

QuestionSet parseQuestionFile(std::string_view bytes, const std::string& fileName) {
    const std::string where = "в файле " + inQuotes(fileName);
    FieldReader reader(decodeText(bytes), fileName);
    if (reader.atEnd()) {
        throw QuizError(ErrorKind::InputPastEnd,
                        "Тест не загружен: файл " + inQuotes(fileName) +
                            " пуст, в нём нет ни названия теста, ни вопросов.");
    }
    QuestionSet set;
    set.title = reader.readAny().text;
    while (!reader.onlyBlanksLeft()) {
        const std::size_t number = set.questions.size() + 1;
        const Field picture = reader.readField();
        if (number > static_cast<std::size_t>(kMaxQuestions)) {
            throw QuizError(ErrorKind::SubscriptOutOfRange,
                            "Тест не загружен: " + where + " больше " +
                                std::to_string(kMaxQuestions) + " вопросов (" +
                                std::to_string(number) + "-й начинается в строке " +
                                std::to_string(picture.line) + ").");
        }
        if (reader.onlyBlanksLeft()) {
            throw QuizError(ErrorKind::InputPastEnd,
                            "Тест не загружен: " + where + " у вопроса " + std::to_string(number) +
                                " (строка " + std::to_string(picture.line) + ", картинка " +
                                shownValue(picture.text) +
                                ") нет номера верного ответа — файл кончается раньше.");
        }
        const Field answer = reader.readField();
        const auto right = rightAnswerNumber(answer.text);
        if (!right) {
            const std::string value = answer.text.empty()
                                          ? "пустой номер верного ответа"
                                          : "номер верного ответа " + shownValue(answer.text);
            throw QuizError(ErrorKind::BadQuestionFile, "Тест не загружен: " + where + ", строка " +
                                                            std::to_string(answer.line) +
                                                            ": у вопроса " +
                                                            std::to_string(number) + " " + value +
                                                            ", а нужно целое число от 1 до 4.");
        }
        set.questions.push_back({picture.text, *right, picture.line});
    }
    return set;
}

}  // namespace quiz
