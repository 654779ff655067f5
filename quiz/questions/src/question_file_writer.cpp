/*
 * Builds the bytes of a question file in Windows-1251: a quoted title line, then one line of
 * picture name and answer for each question. Every value is checked before it is appended, and the
 * finished bytes are checked once more for being mistaken for UTF-8. Any failed check throws
 * through refuse, so a caller gets either a complete file or none.
 */
#include "quiz/questions/question_file_writer.h"

#include "quiz/storage/text_file.h"
#include "quiz/text/error.h"
#include "quiz/text/text_codec.h"

namespace quiz {
namespace {

// Being noreturn, it lets the checks below go on without an else: code after a call runs only for
// values that passed.
[[noreturn]] void refuse(const std::string& what) {
    throw QuizError(ErrorKind::BadQuestionFile,
                    "Файл " + inQuotes(kQuestionFileName) + " не записан: " + what);
}

// A control character has no visible shape, so it is named by its number: a tab gives "управляющий
// символ 9".
std::string characterName(char32_t c) {
    if (c < 0x20) {
        return "управляющий символ " + std::to_string(static_cast<unsigned>(c));
    }
    return inQuotes(utf8Of(c));
}

// A text that the field reader gives back unchanged inside double quotes.
void checkQuotable(const std::string& text, const std::string& whose) {
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for control
        // characters in the comparison with 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"') {
            refuse(whose + " " + inQuotes(text) + " есть двойная кавычка «\"».");
        }
        if (byte < 0x20 || byte == 0x7F) {
            refuse(whose + " " + inQuotes(text) + " есть " + characterName(byte) +
                   " (перевод строки, табуляция).");
        }
    }
    const Windows1251Result encoded = encodeWindows1251(text);
    if (!encoded.ok()) {
        refuse(whose + " " + inQuotes(text) + " есть символ " +
               characterName(*encoded.unencodable) + ", которого нет в кодировке Windows-1251.");
    }
}

bool hasNonAscii(const std::string& text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return true;
        }
    }
    return false;
}

// Windows-1251 bytes that happen to be valid UTF-8 ("РўРµСЃС‚" is "Тест" in UTF-8) would be read
// back as UTF-8: names the first text with letters beyond ASCII, all of which take part.
std::string readAsUtf8(const QuestionSet& set) {
    std::string what = "в названии теста " + inQuotes(set.title);
    // The loop does not run when the title itself has letters beyond ASCII; the title is then the
    // text named. Otherwise the first picture name with such letters replaces it.
    for (std::size_t i = 0; i < set.questions.size() && !hasNonAscii(set.title); ++i) {
        if (hasNonAscii(set.questions[i].pictureFile)) {
            what = "в имени картинки вопроса " + std::to_string(i + 1) + " " +
                   inQuotes(set.questions[i].pictureFile);
            break;
        }
    }
    return what +
           " такое сочетание букв, что в кодировке Windows-1251 файл читался бы как "
           "UTF-8 и тренажёр показал бы другие буквы.";
}

bool needsQuotes(const std::string& name) {
    return name.find(',') != std::string::npos || name.front() == ' ' || name.back() == ' ';
}

}  // namespace

std::string formatQuestionFile(const QuestionSet& set) {
    if (set.questions.size() > static_cast<std::size_t>(kMaxQuestions)) {
        refuse("вопросов в наборе: " + std::to_string(set.questions.size()) +
               ", а тренажёр читает не больше 100.");
    }
    checkQuotable(set.title, "в названии теста");
    std::string text = "\"" + set.title + "\"\r\n";
    for (std::size_t i = 0; i < set.questions.size(); ++i) {
        const Question& q = set.questions[i];
        const std::string whose = "у вопроса " + std::to_string(i + 1);
        // Must come before needsQuotes, which reads the first and last character of the name.
        if (q.pictureFile.empty()) {
            refuse(whose + " нет имени картинки.");
        }
        checkQuotable(q.pictureFile, "в имени картинки вопроса " + std::to_string(i + 1));
        if (q.rightAnswer < 1 || q.rightAnswer > 4) {
            refuse(whose + " верный ответ " + std::to_string(q.rightAnswer) +
                   ", а нужен номер от 1 до 4.");
        }
        // Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) on "," + number.
        const bool quoted = needsQuotes(q.pictureFile);
        text += quoted ? "\"" : "";
        text += q.pictureFile;
        text += quoted ? "\"," : ",";
        text += std::to_string(q.rightAnswer);
        text += "\r\n";
    }
    // The result needs no ok() test: title and names passed checkQuotable, and everything added
    // around them is ASCII.
    std::string bytes = encodeWindows1251(text).bytes;
    // The encoding is not recorded in the file, so a reader has to detect it; the bytes are given
    // out only if detection leads back to the same letters.
    if (detectEncoding(bytes) != TextEncoding::Windows1251 &&
        detectEncoding(bytes) != TextEncoding::Ascii) {
        refuse(readAsUtf8(set));
    }
    return bytes;
}

}  // namespace quiz
