/*
 * Runs a test from loading to journal. loadQuestionFile fills the question slots, registerUser
 * sets the planned count and a random order, then nextQuestion and submitAnswer alternate, moving
 * position_ and rightCount_. finishTest turns those counters into a grade and a record line but
 * stores nothing; appendJournal writes the line. Questions are reached through order_, so a
 * position in the test and a question number are different things.
 */
#include "quiz/session/quiz.h"

#include <cmath>

#include "quiz/journal/journal.h"
#include "quiz/questions/question_file.h"
#include "quiz/session/checked.h"
#include "quiz/session/grading.h"
#include "quiz/session/typed_count.h"
#include "quiz/storage/text_file.h"
#include "quiz/text/file_path.h"
#include "quiz/text/text_codec.h"

namespace quiz {
namespace {

const std::string kRegistrationTitle = "Регистрация";
const std::string kRetryTitle = "Повторите ввод!";

std::string codePointName(char32_t codePoint) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string hex;
    int shift = 12;  // at least four digits
    // Widens the number until no higher digit is left: U+00E9 stays at four digits, while U+1F600
    // moves shift to 16 and gets five.
    while ((codePoint >> (shift + 4)) != 0) {
        shift += 4;
    }
    for (; shift >= 0; shift -= 4) {
        hex += kHex[(codePoint >> shift) & 0xF];
    }
    return "U+" + hex;
}

}  // namespace

// Dialogs and clock are kept as references, so both must outlive the Quiz.
Quiz::Quiz(Dialogs& dialogs, std::filesystem::path folder, Clock& clock)
    : dialogs_(dialogs), folder_(std::move(folder)), clock_(clock) {}

std::filesystem::path Quiz::journalPath() const {
    return pathIn(folder_, kJournalFileName);
}

std::filesystem::path Quiz::questionFilePath() const {
    return pathIn(folder_, kQuestionFileName);
}

const std::string& Quiz::pictureFile(std::int16_t k) const {
    return pictureFile_[checkedSlot(k)];
}

std::int16_t Quiz::rightAnswer(std::int16_t k) const {
    return rightAnswer_[checkedSlot(k)];
}

std::int16_t Quiz::order(std::int16_t p) const {
    return order_[checkedSlot(p)];
}

std::string Quiz::loadQuestionFile() {
    std::string bytes;
    try {
        bytes = readFileBytes(questionFilePath(), kQuestionFileName, kMaxQuestionFileBytes);
    } catch (const QuizError& error) {
        // Only a missing file gets the message that names the folder; other errors pass on
        // unchanged.
        if (error.kind() != ErrorKind::FileNotFound) {
            throw;
        }
        throw QuizError(ErrorKind::FileNotFound,
                        "Тест не загружен: в папке " +
                            inQuotes(textOf(std::filesystem::absolute(folder_))) +
                            " нет файла вопросов " + inQuotes(kQuestionFileName) + ".");
    }
    // Parsed in full before the old set is cleared, so an exception from reading or parsing leaves
    // the loaded questions usable.
    const QuestionSet set = parseQuestionFile(bytes, kQuestionFileName);
    pictureFile_.fill({});
    rightAnswer_.fill(0);
    questionTotal_ = 0;
    for (const Question& question : set.questions) {
        // Counted up before it is used as a subscript, so the first question lands in slot 1.
        questionTotal_ = checkedAdd(questionTotal_, 1);
        pictureFile_[checkedSlot(questionTotal_)] = question.pictureFile;
        rightAnswer_[checkedSlot(questionTotal_)] = question.rightAnswer;
    }
    return set.title;
}

bool Quiz::registerUser(const std::string& name) {
    if (!acceptsName(name)) {
        return false;
    }
    // The count is settled before the shuffle, yet the shuffle orders the whole set; a shorter
    // test uses the first plannedCount_ places of it.
    plannedCount_ = askPlannedCount();
    shuffleOrder();
    return true;
}

bool Quiz::acceptsName(const std::string& name) {
    if (name.empty()) {
        dialogs_.showMessage("Заполните поле регистрации", MessageIcon::Exclamation,
                             kRegistrationTitle);
        return false;
    }
    if (questionTotal_ == 0) {
        dialogs_.showMessage("В тесте нет ни одного вопроса: в файле " +
                                 inQuotes(kQuestionFileName) +
                                 " только название. Добавьте вопросы и запустите программу снова.",
                             MessageIcon::Exclamation, kRegistrationTitle);
        return false;
    }
    // Checked here, before the test, so that a name the journal cannot hold does not come to light
    // only when the result is saved.
    if (const auto encoded = encodeWindows1251(name); !encoded.ok()) {
        dialogs_.showMessage("В имени есть знак " + inQuotes(utf8Of(*encoded.unencodable)) + " (" +
                                 codePointName(*encoded.unencodable) +
                                 "), который нельзя сохранить в журнале результатов. "
                                 "Уберите или замените его.",
                             MessageIcon::Exclamation, kRegistrationTitle);
        return false;
    }
    return true;
}

std::int16_t Quiz::askPlannedCount() {
    const std::string total = std::to_string(questionTotal_);
    const std::string prompt =
        "Тест содержит " + total + " вопросов.\rНа какое количество заданий Вы будете отвечать?";
    while (true) {
        // The total is offered as the default text. typedCount has already rounded, so with 5
        // questions "5.4" is accepted as 5, while "5.5" becomes 6 and is refused. Text without a
        // number counts as 0 and is asked again.
        const double count =
            typedCount(dialogs_.askText(prompt, "Ввод количества заданий.", total));
        if (count < 1) {
            dialogs_.showMessage("Заданий должно быть не менее 1", MessageIcon::Information,
                                 kRetryTitle);
        } else if (count > questionTotal_) {
            dialogs_.showMessage("Заданий должно быть меньше!", MessageIcon::Information,
                                 kRetryTitle);
        } else {
            // The cast loses nothing: count is whole here and lies between 1 and questionTotal_.
            return static_cast<std::int16_t>(count);
        }
    }
}

// Fills places 1 to questionTotal_ by drawing from all question numbers and drawing again when one
// is already placed. Late places need more tries: with 10 questions the last one takes about 10
// draws on average.
void Quiz::shuffleOrder() {
    for (std::int16_t i = 1; i <= questionTotal_; ++i) {
        while (true) {
            random_.reseed(clock_.secondsSinceMidnight());
            const double r = random_.draw();
            const auto candidate =
                static_cast<std::int16_t>(std::floor(r * static_cast<double>(questionTotal_)) + 1);
            bool taken = false;
            // Only places before i are compared; later ones may still hold numbers from an earlier
            // shuffle.
            for (std::int16_t j = 1; j < i && !taken; ++j) {
                taken = order_[checkedSlot(j)] == candidate;
            }
            if (!taken) {
                order_[checkedSlot(i)] = candidate;
                break;
            }
        }
    }
}

std::string Quiz::nextQuestion() {
    // position_ starts at 0 and moves first, so the first call shows place 1. Callers must stop at
    // the planned count, since places past questionTotal_ hold no valid order.
    position_ = checkedAdd(position_, 1);
    return pictureFile(order(position_));
}

// Call it once per nextQuestion: it does not advance position_, and a right answer submitted twice
// is counted twice.
AnswerResult Quiz::submitAnswer(std::int16_t k) {
    AnswerResult result;
    result.isRight = rightAnswer(order(position_)) == k;
    if (result.isRight) {
        rightCount_ = checkedAdd(rightCount_, 1);
    }
    result.given = position_;
    result.right = rightCount_;
    result.wrong = checkedSubtract(position_, rightCount_);
    result.isLast = position_ == plannedCount_;
    return result;
}

std::int16_t Quiz::currentRightAnswer() const {
    return rightAnswer(order(position_));
}

TestResult Quiz::finishTest(const std::string& name) const {
    TestResult result;
    // Graded on the questions reached, not on the number planned: 7 right at position 10 is 70
    // percent, grade 4.
    result.grade = gradeFor(percentage(rightCount_, position_));
    result.resultText = resultText(result.grade);
    result.recordLine = recordLine(
        {name, position_, rightCount_, result.grade, clock_.dateText(), clock_.timeText()});
    return result;
}

void Quiz::appendJournal(const std::string& recordLine) {
    appendJournalEntry(journalPath(), recordLine);
}

std::vector<std::string> Quiz::readJournal() const {
    return readJournalFile(journalPath());
}

void Quiz::clearJournal() {
    clearJournalFile(journalPath());
}

void Quiz::startNewTest() {
    // The questions, the planned count and the order stay; the next registerUser replaces the last
    // two.
    position_ = 0;
    rightCount_ = 0;
}

}  // namespace quiz
