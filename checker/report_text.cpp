/*
 * Turns a finished SetCheck into the Russian text of the report. reportText sets the order of the
 * sections, and each Problem in them passes through problemText, which puts its place in the file
 * before the sentence chosen by describe. Some kinds go on from describe to causeOf, where the
 * core supplies the wording. unreadableFilesText runs over the same problems a second time and
 * keeps those meant for standard error. The functions share no state, so each result depends on
 * the arguments alone.
 */
#include "report_text.h"

#include "quiz/file_fault_text.h"
#include "quiz/file_path.h"
#include "quiz/picture_description.h"
#include "quiz/question_file.h"
#include "quiz/text_codec.h"
#include "quiz/text_file.h"

namespace testolet::check {
namespace {

using quiz::Problem;
using quiz::ProblemKind;

constexpr std::size_t kShownLength = 60;  // characters

// A value from the file as the report shows it: in quotes, cut at a line end or when long.
std::string shown(const std::string& value) {
    // Without a line end find_first_of gives npos, and substr then keeps the whole value.
    const std::string line = value.substr(0, value.find_first_of("\r\n"));
    std::string text = quiz::shortened(line, kShownLength);
    // Equal texts mean that shortened left the line alone, so only a cut at a line end still needs
    // its mark: "a.png", CR LF, "b.png" is shown as a.png…. A line that shortened has changed gets
    // no second mark.
    if (text == line && line.size() < value.size()) {
        text += "…";  // cut at the line end
    }
    return quiz::inQuotes(text);
}

std::string place(const Problem& problem) {
    std::string text;
    if (problem.line > 0) {
        text = "строка " + std::to_string(problem.line);
    }
    if (problem.question > 0) {
        // The explicit std::string is needed: the operands beside it are character pointers, which
        // cannot be added to each other.
        text +=
            (text.empty() ? "" : ", ") + std::string("вопрос ") + std::to_string(problem.question);
    }
    return text.empty() ? "" : text + ": ";
}

// "q01.png 2": an answer written after the name with a blank in place of the comma.
bool answerAfterBlank(const std::string& name) {
    // The length test comes first, so name[size - 2] exists and at least one character stands
    // before the blank. "q01.png 2" matches; "q01.png 5" does not, since 5 is no valid answer
    // number.
    return name.size() > 2 && name.back() >= '1' && name.back() <= '4' &&
           (name[name.size() - 2] == ' ' || name[name.size() - 2] == '\t');
}

// Says what is wrong with the bytes and ends each case with the same advice on saving the file.
std::string encodingText(const quiz::ForeignEncoding& foreign) {
    const std::string advice =
        " Сохраните файл в кодировке Windows-1251 (в Блокноте — «ANSI») или UTF-8.";
    const std::string byte = quiz::hexByte(foreign.byte);
    switch (foreign.fault) {
        case quiz::EncodingFault::Utf16:
            return "файл сохранён в кодировке UTF-16 (в Блокноте — «Юникод»): тренажёр её не "
                   "читает." +
                   advice;
        case quiz::EncodingFault::MixedWithUtf8:
            return "файл записан в UTF-8, но байт " + byte +
                   " в этой строке — из другой кодировки: в файле смешаны две кодировки." + advice;
        case quiz::EncodingFault::UndefinedIn1251:
            return "байт " + byte +
                   " не означает ни одной буквы в Windows-1251, а UTF-8 файл не является:"
                   " его кодировка — ни Windows-1251, ни UTF-8." +
                   advice;
        case quiz::EncodingFault::ControlByte:
            // A zero byte gets the extra hint because UTF-16 stores Latin letters with one zero
            // byte each: "A" is 41 00 in little-endian order.
            return "управляющий байт " + byte +
                   (foreign.byte == 0 ? " (так бывает в файлах UTF-16)" : "") +
                   " — в текстовом файле в кодировке Windows-1251 или UTF-8 его не бывает." +
                   advice;
    }
    // Reached only by a value outside the listed enumerators. The switch has no default, so a
    // compiler that warns about unhandled enumerators points here when one is added; describe and
    // encodingName are built the same way.
    return {};
}

// The cause as the trainer names it when it refuses the file.
std::string causeOf(const Problem& p, quiz::FileFaultKind kind) {
    // Repacks the problem for faultCause. Note that count changes its meaning with the kind: it is
    // a title length here, but the number of questions for TooManyQuestions, which does not pass
    // through this function.
    quiz::FileFault fault{kind, p.line, p.question, p.value};
    fault.corrected = p.corrected;
    fault.standIn = p.standIn;
    fault.titleLength = p.count;
    return quiz::faultCause(fault);
}

// Gives the sentence without its place. Most values from the file go through shown and may be cut,
// while a missing question file and the names of description files are quoted in full.
std::string describe(const Problem& p) {
    const std::string value = shown(p.value);
    switch (p.kind) {
        case ProblemKind::QuestionFileMissing:
            return "в папке нет файла вопросов " + quiz::inQuotes(p.value) + ".";
        case ProblemKind::QuestionFileUnreadable:
            // Here and for DescriptionUnreadable the reason is the whole sentence, full stop
            // included; for the picture kinds it is a fragment that the surrounding text
            // completes.
            return p.reason;
        case ProblemKind::QuestionFileEmpty:
            return "файл вопросов пуст: в нём нет ни названия теста, ни вопросов.";
        case ProblemKind::Encoding:
            // A problem of this kind must carry its encoding details: value() throws when they are
            // absent.
            return encodingText(p.encoding.value());
        case ProblemKind::NoQuestions:
            return "в файле только название теста " + value + " и ни одного вопроса.";
        case ProblemKind::UnclosedQuote:
            return "кавычка перед " + value +
                   " не закрыта в этой строке: всё до следующей кавычки, а без неё до конца"
                   " файла, читается как одно поле.";
        case ProblemKind::BadAnswer:
            // An empty value has its own wording, since quotes with nothing between them would
            // tell the reader little.
            return (p.value.empty() ? std::string("номер верного ответа пуст")
                                    : "номер верного ответа " + value) +
                   ", а нужно целое число от 1 до 4.";
        case ProblemKind::MissingAnswer:
            return "после картинки " + value + " нет номера верного ответа.";
        case ProblemKind::TooManyQuestions:
            // The value is the picture of the first question over the limit, which is why its
            // number is kMaxQuestions + 1.
            return "в файле " +
                   countOf(static_cast<int>(p.count), "вопрос", "вопроса", "вопросов") +
                   ", а тренажёр берёт не больше " + std::to_string(quiz::kMaxQuestions) +
                   "; с картинки " + value + " начинается лишний " +
                   std::to_string(quiz::kMaxQuestions + 1) + "-й.";
        case ProblemKind::UnquotedCommaInTitle:
            return causeOf(p, quiz::FileFaultKind::UnquotedCommaInTitle);
        case ProblemKind::NoTitle:
            return causeOf(p, quiz::FileFaultKind::NoTitle);
        case ProblemKind::MissingComma:
            return causeOf(p, quiz::FileFaultKind::MissingComma);
        case ProblemKind::QuoteNeverClosed:
            return causeOf(p, quiz::FileFaultKind::QuoteNeverClosed);
        case ProblemKind::TitleTooLong:
            return causeOf(p, quiz::FileFaultKind::TitleTooLong);
        case ProblemKind::EmptyPictureName:
            return "пустое имя картинки.";
        case ProblemKind::PictureMissing:
            // The test for a misplaced answer takes the raw p.value: in the shown text the last
            // character is a quotation mark, so the test would never match.
            return "картинки " + value + " нет в папке" +
                   (answerAfterBlank(p.value)
                        ? " (номер ответа отделяют от имени картинки запятой, а не пробелом)."
                        : ".");
        case ProblemKind::PictureOutsideFolder:
            return "картинка " + value + " — не файл папки набора: " + p.reason +
                   ". Положите картинку в папку набора и напишите её имя без полного пути и «..».";
        case ProblemKind::PictureNameCase:
            return "картинка " + value + " на диске называется " + shown(p.nameOnDisk) +
                   ": под Windows это сработает, а под Linux картинка не откроется.";
        case ProblemKind::PictureUnreadable:
            // A reason is present when the file itself could not be read; without one, its content
            // could not be shown as a picture. unreadableFilesText makes the same distinction, so
            // the two conditions must change together.
            if (!p.reason.empty()) {
                return value + " не удаётся прочитать: " + p.reason + ".";
            }
            return value +
                   " — не картинка, которую может показать тренажёр (файл повреждён"
                   " или его формат не поддерживается).";
        case ProblemKind::PictureTooLarge:
            return "картинка " + value + " размером " + std::to_string(p.size.width) + " × " +
                   std::to_string(p.size.height) + " больше поля картинки " +
                   std::to_string(quiz::kPictureAreaWidth) + " × " +
                   std::to_string(quiz::kPictureAreaHeight) + " и закроет кнопки окна.";
        // A repeat with the same answer is only stated; a different answer is added to the
        // sentence, because the two questions then contradict each other.
        case ProblemKind::PictureRepeated:
            return "картинка " + value + " уже была у вопроса " +
                   std::to_string(p.earlierQuestion) + " (строка " + std::to_string(p.earlierLine) +
                   ")" + (p.sameAnswer ? "." : ", и там у неё другой верный ответ.");
        case ProblemKind::DescriptionMissing:
            return "у картинки " + value + " нет описания " + quiz::inQuotes(p.descriptionFile) +
                   ": ученику с программой экранного доступа не прочтут, что на ней.";
        case ProblemKind::DescriptionEmpty:
            return "описание " + quiz::inQuotes(p.descriptionFile) + " картинки " + value +
                   " пусто.";
        case ProblemKind::DescriptionUnreadable:
            return p.reason;
        case ProblemKind::BlankLineSkipped:
            return "пустая строка — тренажёр её пропускает (это не ошибка).";
        case ProblemKind::DescriptionTooLong:
            return "описание " + quiz::inQuotes(p.descriptionFile) + " картинки " + value +
                   " длиннее " + std::to_string(quiz::kMaxDescriptionBytes) +
                   " байт: тренажёр прочтёт только его начало.";
    }
    return {};
}

// Returns a phrase without a full stop, which informationText adds.
std::string encodingName(quiz::TextEncoding encoding) {
    switch (encoding) {
        case quiz::TextEncoding::Ascii:
            return "только латинские буквы, цифры и знаки (подходит и как Windows-1251, и как "
                   "UTF-8)";
        case quiz::TextEncoding::Utf8:
            return "UTF-8";
        case quiz::TextEncoding::Utf8WithBom:
            return "UTF-8 с меткой порядка байтов";
        case quiz::TextEncoding::Windows1251:
            return "Windows-1251";
        case quiz::TextEncoding::Utf16:
            return "UTF-16";
    }
    return {};
}

// answerSpread[i] counts the questions whose right answer is i + 1. Counts of 5, 0, 3, 2 give "1 —
// 5, 2 — 0, 3 — 3, 4 — 2." and then the remark that answer 2 is never right.
std::string spreadText(const quiz::SetCheck& check) {
    std::string text = "Верные ответы по номерам:";
    for (std::size_t i = 0; i < check.answerSpread.size(); ++i) {
        text += (i == 0 ? " " : ", ") + std::to_string(i + 1) + " — " +
                std::to_string(check.answerSpread[i]);
    }
    text += ".";
    std::string never;
    for (std::size_t i = 0; i < check.answerSpread.size(); ++i) {
        if (check.answerSpread[i] == 0) {
            never += (never.empty() ? "" : ", ") + std::to_string(i + 1);
        }
    }
    if (!never.empty()) {
        text += " Ни разу не верен ответ " + never + ".";
    }
    return text;
}

// A run of one is no repetition, so it gets a sentence of its own.
std::string runText(const quiz::AnswerRun& run) {
    if (run.length < 2) {
        return "Один и тот же номер верного ответа ни разу не стоит у двух вопросов подряд.";
    }
    // The word follows "у" and stands in the genitive, so few and many share one form: 3 вопросов,
    // 21 вопроса. The last question is computed, as a run of 3 from question 7 ends at 7 + 3 - 1 =
    // 9, but the last line is stored, because skipped blank lines may lie between the questions.
    return "Самая длинная серия одного номера: ответ " + std::to_string(run.answer) + " у " +
           countOf(run.length, "вопроса", "вопросов", "вопросов") + " подряд (вопросы " +
           std::to_string(run.firstQuestion) + "–" +
           std::to_string(run.firstQuestion + run.length - 1) + ", строки " +
           std::to_string(run.firstLine) + "–" + std::to_string(run.lastLine) + ").";
}

}  // namespace

// Picks the Russian plural form by the last digit, except that 11 to 14 take many whatever their
// last digit: 21 takes one, 22 takes few, 12 and 112 take many, and so do 0 and 5.
std::string countOf(int n, const char* one, const char* few, const char* many) {
    const int lastTwo = n % 100;
    const int last = n % 10;
    const char* word = many;
    if (lastTwo < 11 || lastTwo > 14) {
        if (last == 1) {
            word = one;
        } else if (last >= 2 && last <= 4) {
            word = few;
        }
    }
    return std::to_string(n) + " " + word;
}

// Adds neither indent nor line end; the callers do, since the report and standard error frame the
// line differently.
std::string problemText(const Problem& problem) {
    return place(problem) + describe(problem);
}

// Each part appears only when its data exist. The result is empty when neither does, and
// reportText then leaves out the heading too.
std::string informationText(const quiz::SetCheck& check) {
    std::string text;
    if (check.encoding) {
        text += "  Кодировка файла: " + encodingName(*check.encoding) + ".\n";
    }
    if (check.longestRun.length > 0) {  // some question has a valid right answer
        text += "  " + spreadText(check) + "\n";
        text += "  " + runText(check.longestRun) + "\n";
    }
    return text;
}

std::string summaryLine(const quiz::SetCheck& check) {
    std::string line = "Итог: ";
    // Without a known encoding there is no title to rely on, so the file's name identifies the set
    // instead.
    if (!check.encoding) {
        line += "файл " + quiz::inQuotes(quiz::textOf(check.questionFile.filename()));
    } else {
        line += check.title.empty() ? "тест без названия" : "тест " + shown(check.title);
    }
    line += ", " + countOf(check.questionCount, "вопрос", "вопроса", "вопросов") + " — ";
    if (check.usable()) {
        return line + "набор годится.";
    }
    // Counts the problems alone; notices do not enter the verdict's number.
    const int count = static_cast<int>(check.problems.size());
    return line + "набор не годится: " + countOf(count, "ошибка", "ошибки", "ошибок") + ".";
}

// Repeats lines that the report already holds, so that they also reach a reader of standard error.
// The result is empty when every file could be read.
std::string unreadableFilesText(const quiz::SetCheck& check) {
    std::string text;
    const auto addIfUnreadable = [&text](const Problem& problem) {
        if (problem.kind == ProblemKind::QuestionFileUnreadable ||
            problem.kind == ProblemKind::DescriptionUnreadable ||
            (problem.kind == ProblemKind::PictureUnreadable && !problem.reason.empty())) {
            text += "testolet-check: " + problemText(problem) + "\n";
        }
    };
    // Both lists are searched, because the kind of a problem does not tell which of them holds it.
    for (const Problem& problem : check.problems) {
        addIfUnreadable(problem);
    }
    for (const Problem& notice : check.notices) {
        addIfUnreadable(notice);
    }
    return text;
}

std::string reportText(const quiz::SetCheck& check) {
    std::string text =
        "Проверка набора вопросов " + quiz::inQuotes(quiz::textOf(check.questionFile)) + "\n\n";
    // This line appears even when notices follow, so the reader can tell that those are not
    // errors.
    if (check.problems.empty()) {
        text += "Ошибок не найдено.\n";
    } else {
        text += "Ошибки (" + std::to_string(check.problems.size()) + "):\n";
        for (const Problem& problem : check.problems) {
            text += "  " + problemText(problem) + "\n";
        }
    }
    if (!check.notices.empty()) {
        text += "\nЗамечания (" + std::to_string(check.notices.size()) + "):\n";
        for (const Problem& notice : check.notices) {
            text += "  " + problemText(notice) + "\n";
        }
    }
    // Built before its heading is written, so that no heading stands over an empty section.
    const std::string information = informationText(check);
    if (!information.empty()) {
        text += "\nСведения:\n" + information;
    }
    return text + "\n" + summaryLine(check) + "\n";
}

}  // namespace testolet::check
