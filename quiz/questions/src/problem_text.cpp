/*
 * Turns faults and check results for a question file into Russian sentences. Two routes lead
 * through the code: refusalText words one FileFault when loading is refused, and problemText words
 * one Problem of a set check as a place followed by a description. They meet in faultCause, which
 * causeOf reaches by copying a Problem into a FileFault, so the shared kinds get the same wording
 * on both routes. informationText and summaryLine report the encoding, the spread of answers and
 * the verdict of a whole SetCheck. Nothing is kept between calls: each text is built from the
 * arguments alone.
 */
#include "quiz/questions/problem_text.h"

#include "quiz/questions/picture_description.h"
#include "quiz/questions/question_file.h"
#include "quiz/storage/file_limits.h"
#include "quiz/storage/text_file.h"
#include "quiz/text/count_text.h"
#include "quiz/text/file_path.h"
#include "quiz/text/shown_value.h"
#include "quiz/text/text_codec.h"

namespace quiz {
namespace {

// The blanks, semicolon or tab that stand between the name and the answer.
std::string standInName(CommaStandIn standIn) {
    // The names are in the instrumental case because faultCause puts them straight after
    // "разделены"; another case would break that sentence.
    switch (standIn) {
        case CommaStandIn::Semicolon:
            return "точкой с запятой";
        case CommaStandIn::Tab:
            return "знаком табуляции";
        case CommaStandIn::Blank:
            // Blank leaves the switch and shares the return below it, which also serves as the
            // result for a value without a label.
            break;
    }
    return "пробелом";
}

// The start of a field that an open quote took: its first line.
std::string firstLineOf(const std::string& value) {
    // Either kind of line end stops the cut, so a file with "\r\n" leaves no stray "\r" in the
    // message. For "Тест\r\nq01.png,1" the result is «Тест…»; a value without a line end goes to
    // shownValue whole.
    const std::size_t end = value.find_first_of("\r\n");
    return end == std::string::npos ? shownValue(value)
                                    : "«" + shownText(value.substr(0, end)) + "…»";
}

// What is wrong and how to mend it, as one Russian sentence or two without the place, for the
// faults whose cause is named in place of what it leads to. The trainer and the set check both
// say it.
std::string faultCause(const FileFault& fault) {
    // Each kind reads its own fields of the fault: MissingComma needs corrected and standIn,
    // TitleTooLong needs titleLength, and the kinds that quote the file need value. A new caller
    // must fill those in, as causeOf does.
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
        // The corrected text is shown ready to copy: for "q1.png 2" it is "q1.png,2", built by the
        // reader of the file and not here.
        case FileFaultKind::MissingComma:
            return "имя картинки и номер верного ответа в " + shownValue(fault.value) +
                   " разделены " + standInName(fault.standIn) +
                   ", а разделять их должна запятая: " + shownValue(fault.corrected) + ".";
        // The value of an unclosed field runs over the rest of the file, so firstLineOf keeps the
        // message to its first line.
        case FileFaultKind::QuoteNeverClosed:
            return "кавычка перед " + firstLineOf(fault.value) +
                   " открыта в этой строке и нигде не закрыта, поэтому весь остаток файла "
                   "читается как одно поле. Поставьте закрывающую кавычку или уберите открывающую.";
        case FileFaultKind::Utf16:
            return "файл сохранён в кодировке UTF-16 (в Блокноте — «Юникод»): тренажёр её не "
                   "читает. Сохраните файл в кодировке Windows-1251 (в Блокноте — «ANSI») или "
                   "UTF-8.";
        case FileFaultKind::TitleTooLong:
            return "название теста " + shownValue(fault.value) + " длиной " +
                   std::to_string(fault.titleLength) +
                   " знаков, а тренажёр берёт название не длиннее " +
                   std::to_string(kMaxTitleCharacters) + " знаков. Сократите название.";
        // These four kinds have no shared cause. refusalText words them itself and returns before
        // it would call here, so the empty result below does not reach its message.
        case FileFaultKind::Empty:
        case FileFaultKind::MissingAnswer:
        case FileFaultKind::BadAnswer:
        case FileFaultKind::TooManyQuestions:
            break;
    }
    return {};
}

// Limits the values quoted by shown, so that one long field cannot swamp a report line.
constexpr std::size_t kShownLength = 60;  // characters

// A value from the file as the set check shows it: in quotes, cut at a line end or when long.
std::string shown(const std::string& value) {
    // When there is no line end, find_first_of gives npos and substr takes the whole value.
    const std::string line = value.substr(0, value.find_first_of("\r\n"));
    std::string text = shortened(line, kShownLength);
    // The ellipsis is added here only if shortened left the line as it was; a line it has changed
    // gets no second mark. With "a\nb" the line is "a", shorter than the value, so the text
    // becomes "a…" before the quotes go round it.
    if (text == line && line.size() < value.size()) {
        text += "…";  // cut at the line end
    }
    return inQuotes(text);
}

std::string place(const Problem& problem) {
    std::string text;
    if (problem.line > 0) {
        text = "строка " + std::to_string(problem.line);
    }
    if (problem.question > 0) {
        text +=
            (text.empty() ? "" : ", ") + std::string("вопрос ") + std::to_string(problem.question);
    }
    return text.empty() ? "" : text + ": ";
}

// "q01.png 2": an answer written after the name with a blank in place of the comma.
bool answerAfterBlank(const std::string& name) {
    // The size test comes first, since it makes back() and the index size() - 2 valid and demands
    // at least one character before the blank. For "q01.png 2" the last character is "2" and the
    // one before it a space, so the result is true; "q01.png 5" fails, as 5 is not an answer
    // number.
    return name.size() > 2 && name.back() >= '1' && name.back() <= '4' &&
           (name[name.size() - 2] == ' ' || name[name.size() - 2] == '\t');
}

// Explains a byte or an encoding that the reader cannot take, with the same advice after each
// explanation. The advice begins with a space because it is appended directly to a finished
// sentence.
std::string encodingText(const ForeignEncoding& foreign) {
    const std::string advice =
        " Сохраните файл в кодировке Windows-1251 (в Блокноте — «ANSI») или UTF-8.";
    const std::string byte = hexByte(foreign.byte);
    switch (foreign.fault) {
        case EncodingFault::Utf16:
            return "файл сохранён в кодировке UTF-16 (в Блокноте — «Юникод»): тренажёр её не "
                   "читает." +
                   advice;
        case EncodingFault::MixedWithUtf8:
            return "файл записан в UTF-8, но байт " + byte +
                   " в этой строке — из другой кодировки: в файле смешаны две кодировки." + advice;
        case EncodingFault::UndefinedIn1251:
            return "байт " + byte +
                   " не означает ни одной буквы в Windows-1251, а UTF-8 файл не является:"
                   " его кодировка — ни Windows-1251, ни UTF-8." +
                   advice;
        case EncodingFault::ControlByte:
            // Zero bytes get a hint of their own: in UTF-16 each Latin letter or digit has a zero
            // byte beside it.
            return "управляющий байт " + byte +
                   (foreign.byte == 0 ? " (так бывает в файлах UTF-16)" : "") +
                   " — в текстовом файле в кодировке Windows-1251 или UTF-8 его не бывает." +
                   advice;
    }
    return {};
}

// The cause as the trainer names it when it refuses the file.
std::string causeOf(const Problem& p, FileFaultKind kind) {
    // The braces fill the first four members of FileFault by position, so reordering that struct
    // would change their meaning here. The count of the problem serves as the title length; for
    // TooManyQuestions, which does not come this way, the same field holds the number of
    // questions.
    FileFault fault{kind, p.line, p.question, p.value};
    fault.corrected = p.corrected;
    fault.standIn = p.standIn;
    fault.titleLength = p.count;
    return faultCause(fault);
}

// One sentence or two for each kind of problem, without the place, which problemText adds. The
// switch has no default label, so a compiler that checks switches over enums can point out a kind
// that was added without a text.
std::string describe(const Problem& p) {
    // Quoted and cut, for use in the sentences. Branches that name a whole file or inspect the
    // characters go back to p.value, because this copy has quotes round it and may have lost its
    // end.
    const std::string value = shown(p.value);
    switch (p.kind) {
        case ProblemKind::QuestionFileMissing:
            return "в папке нет файла вопросов " + inQuotes(p.value) + ".";
        case ProblemKind::QuestionFileUnreadable:
            return p.reason;
        case ProblemKind::QuestionFileEmpty:
            return "файл вопросов пуст: в нём нет ни названия теста, ни вопросов.";
        case ProblemKind::Encoding:
            // A problem of this kind must carry its encoding; value() throws if it is absent.
            return encodingText(p.encoding.value());
        case ProblemKind::NoQuestions:
            return "в файле только название теста " + value + " и ни одного вопроса.";
        case ProblemKind::UnclosedQuote:
            return "кавычка перед " + value +
                   " не закрыта в этой строке: всё до следующей кавычки, а без неё до конца"
                   " файла, читается как одно поле.";
        case ProblemKind::BadAnswer:
            // An empty answer gets its own wording, as a pair of empty quotes would tell the
            // reader little.
            return (p.value.empty() ? std::string("номер верного ответа пуст")
                                    : "номер верного ответа " + value) +
                   ", а нужно целое число от 1 до 4.";
        case ProblemKind::MissingAnswer:
            return "после картинки " + value + " нет номера верного ответа.";
        case ProblemKind::TooManyQuestions:
            return "в файле " +
                   countOf(static_cast<std::int64_t>(p.count), "вопрос", "вопроса", "вопросов") +
                   ", а тренажёр берёт не больше " + std::to_string(kMaxQuestions) +
                   "; с картинки " + value + " начинается лишний " +
                   std::to_string(kMaxQuestions + 1) + "-й.";
        // From here to TitleTooLong the wording comes from faultCause, so a change there alters
        // both the check and the refusal.
        case ProblemKind::UnquotedCommaInTitle:
            return causeOf(p, FileFaultKind::UnquotedCommaInTitle);
        case ProblemKind::NoTitle:
            return causeOf(p, FileFaultKind::NoTitle);
        case ProblemKind::MissingComma:
            return causeOf(p, FileFaultKind::MissingComma);
        case ProblemKind::QuoteNeverClosed:
            return causeOf(p, FileFaultKind::QuoteNeverClosed);
        case ProblemKind::TitleTooLong:
            return causeOf(p, FileFaultKind::TitleTooLong);
        case ProblemKind::EmptyPictureName:
            return "пустое имя картинки.";
        case ProblemKind::PictureMissing:
            // The raw name is tested for an answer at its end: a file named "q01.png 2" is usually
            // missing because the comma is, and the hint says so.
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
            // A known reason is quoted as it stands; without one the message falls back to damage
            // or an unsupported format.
            if (!p.reason.empty()) {
                return value + " не удаётся прочитать: " + p.reason + ".";
            }
            return value +
                   " — не картинка, которую может показать тренажёр (файл повреждён"
                   " или его формат не поддерживается).";
        case ProblemKind::PictureTooLarge:
            return "картинка " + value + " размером " + std::to_string(p.size.width) + " × " +
                   std::to_string(p.size.height) + " больше поля картинки " +
                   std::to_string(kPictureAreaWidth) + " × " + std::to_string(kPictureAreaHeight) +
                   " и закроет кнопки окна.";
        // The earlier line is given only when it is known, that is above zero. A repeat with the
        // same answer ends in a full stop, while a different answer is pointed out, since the two
        // questions then contradict each other.
        case ProblemKind::PictureRepeated:
            return "картинка " + value + " уже была у вопроса " +
                   std::to_string(p.earlierQuestion) +
                   (p.earlierLine > 0 ? " (строка " + std::to_string(p.earlierLine) + ")" : "") +
                   (p.sameAnswer ? "." : ", и там у неё другой верный ответ.");
        case ProblemKind::DescriptionMissing:
            return "у картинки " + value + " нет описания " + inQuotes(p.descriptionFile) +
                   ": ученику с программой экранного доступа не прочтут, что на ней.";
        case ProblemKind::DescriptionEmpty:
            return "описание " + inQuotes(p.descriptionFile) + " картинки " + value + " пусто.";
        case ProblemKind::DescriptionUnreadable:
            return p.reason;
        case ProblemKind::BlankLineSkipped:
            return "пустая строка — тренажёр её пропускает (это не ошибка).";
        case ProblemKind::DescriptionTooLong:
            return "описание " + inQuotes(p.descriptionFile) + " картинки " + value + " длиннее " +
                   std::to_string(kMaxDescriptionBytes) +
                   " байт: тренажёр прочтёт только его начало.";
    }
    return {};
}

// The names complete the line "Кодировка файла: … ." in informationText, which supplies the full
// stop, so none of them ends in one.
std::string encodingName(TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Ascii:
            return "только латинские буквы, цифры и знаки (подходит и как Windows-1251, и как "
                   "UTF-8)";
        case TextEncoding::Utf8:
            return "UTF-8";
        case TextEncoding::Utf8WithBom:
            return "UTF-8 с меткой порядка байтов";
        case TextEncoding::Windows1251:
            return "Windows-1251";
        case TextEncoding::Utf16:
            return "UTF-16";
    }
    return {};
}

// Lists how often each answer number is right, then the numbers that never are. Counts of 3, 0, 2
// and 0 give "1 — 3, 2 — 0, 3 — 2, 4 — 0." followed by "Ни разу не верен ответ 2, 4." Index i
// stands for answer i + 1.
std::string spreadText(const SetCheck& check) {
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

// Describes the longest stretch of neighbouring questions with one answer. A length below 2 means
// that no two neighbours share a number, so there is no stretch to name.
std::string runText(const AnswerRun& run) {
    if (run.length < 2) {
        return "Один и тот же номер верного ответа ни разу не стоит у двух вопросов подряд.";
    }
    // The noun forms are genitive, as "у" demands: "у 21 вопроса" but "у 3 вопросов". The last
    // question is first + length - 1, so a run of 3 from question 4 covers 4–6. The last line is
    // stored separately because blank lines can lie between questions.
    return "Самая длинная серия одного номера: ответ " + std::to_string(run.answer) + " у " +
           countOf(run.length, "вопроса", "вопросов", "вопросов") + " подряд (вопросы " +
           std::to_string(run.firstQuestion) + "–" +
           std::to_string(run.firstQuestion + run.length - 1) + ", строки " +
           std::to_string(run.firstLine) + "–" + std::to_string(run.lastLine) + ").";
}

// Names the line even when the question is unknown; question 0 stands for a fault outside the
// questions, such as one in the title.
std::string refusalPlace(const FileFault& fault) {
    std::string text = "строка " + std::to_string(fault.line);
    if (fault.question > 0) {
        text += ", вопрос " + std::to_string(fault.question);
    }
    return text;
}

}  // namespace

// The whole message shown when a file is not loaded. Kinds that need the file name or the next
// picture inside the sentence are worded in the switch; the others get the common frame of file,
// place and cause at the end.
std::string refusalText(const FileFault& fault, const std::string& fileName) {
    const std::string notLoaded = "Тест не загружен: ";
    const std::string where = "в файле " + inQuotes(fileName);
    const std::string number = std::to_string(fault.question);
    const std::string line = std::to_string(fault.line);
    switch (fault.kind) {
        case FileFaultKind::Empty:
            return notLoaded + "файл " + inQuotes(fileName) +
                   " пуст, в нём нет ни названия теста, ни вопросов.";
        case FileFaultKind::TooManyQuestions:
            return notLoaded + where + " больше " + std::to_string(kMaxQuestions) + " вопросов (" +
                   number + "-й начинается в строке " + line + ").";
        case FileFaultKind::MissingAnswer: {
            const std::string question = notLoaded + where + " у вопроса " + number + " (строка " +
                                         line + ", картинка " + shownValue(fault.value) +
                                         ") нет номера верного ответа";
            // An empty nextPicture means that the file ended after the picture; otherwise the next
            // picture stood where the answer was due, and naming it shows where to look.
            if (fault.nextPicture.empty()) {
                return question + " — файл кончается раньше.";
            }
            return question + ": в строке " + std::to_string(fault.nextPictureLine) +
                   " уже следующая картинка " + shownValue(fault.nextPicture) + ".";
        }
        case FileFaultKind::BadAnswer: {
            const std::string value = fault.value.empty()
                                          ? "пустой номер верного ответа"
                                          : "номер верного ответа " + shownValue(fault.value);
            return notLoaded + where + ", строка " + line + ": у вопроса " + number + " " + value +
                   ", а нужно целое число от 1 до 4.";
        }
        // Every kind listed here must have a text in faultCause, or the message would end after
        // the colon.
        case FileFaultKind::Utf16:
        case FileFaultKind::TitleTooLong:
        case FileFaultKind::UnquotedCommaInTitle:
        case FileFaultKind::NoTitle:
        case FileFaultKind::MissingComma:
        case FileFaultKind::QuoteNeverClosed:
            break;
    }
    return notLoaded + where + ", " + refusalPlace(fault) + ": " + faultCause(fault);
}

// The place comes first and brings its own ": ", so the two parts join without a separator.
std::string problemText(const Problem& problem) {
    return place(problem) + describe(problem);
}

// Facts that are not faults, one per line, each indented by two spaces and ended by a line feed.
// The result is empty when neither the encoding nor a run of answers is known.
std::string informationText(const SetCheck& check) {
    std::string text;
    if (check.encoding) {
        text += "  Кодировка файла: " + encodingName(*check.encoding) + ".\n";
    }
    // Without a valid answer the spread would be all zeros and the run would have nothing to name,
    // so both lines are left out together.
    if (check.longestRun.length > 0) {  // some question has a valid right answer
        text += "  " + spreadText(check) + "\n";
        text += "  " + runText(check.longestRun) + "\n";
    }
    return text;
}

std::string summaryLine(const SetCheck& check) {
    std::string line = "Итог: ";
    // Without an encoding the line names the file instead of the title. An empty title gets words
    // of its own, in place of empty quotes.
    if (!check.encoding) {
        line += "файл " + inQuotes(textOf(check.questionFile.filename()));
    } else {
        line += check.title.empty() ? "тест без названия" : "тест " + shown(check.title);
    }
    line += ", " + countOf(check.questionCount, "вопрос", "вопроса", "вопросов") + " — ";
    if (check.usable()) {
        return line + "набор годится.";
    }
    // The number of errors is given only for a set that is not usable; the three noun forms follow
    // Russian counting: 1 ошибка, 2 ошибки, 5 ошибок.
    const int count = static_cast<int>(check.problems.size());
    return line + "набор не годится: " + countOf(count, "ошибка", "ошибки", "ошибок") + ".";
}

}  // namespace quiz
