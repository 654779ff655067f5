/*
 * Writes a question set as Windows-1251 when its texts fit and as UTF-8 with a byte order mark
 * when they do not. Either way formatQuestionFile applies its rules; for UTF-8 it is run on a copy
 * with the foreign characters replaced.
 */
#include "quiz/questions/question_file_utf8.h"

#include <algorithm>

#include "quiz/questions/question_file_writer.h"
#include "quiz/text/text_codec.h"

namespace quiz {
namespace {

// A stray continuation byte counts as one, so the loop below always moves on.
std::size_t sequenceLength(unsigned char lead) {
    return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// The text with every character that Windows-1251 lacks as "?".
std::string withinWindows1251(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t length =
            std::min(sequenceLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        const std::string character = utf8.substr(i, length);
        out += encodeWindows1251(character).ok() ? character : "?";
        i += length;
    }
    return out;
}

// The name must not be empty, as front() and back() need a character.
bool needsQuotes(const std::string& name) {
    return name.find(',') != std::string::npos || name.front() == ' ' || name.back() == ' ';
}

}  // namespace

bool fitsWindows1251(const QuestionSet& set) {
    if (!encodeWindows1251(set.title).ok()) {
        return false;
    }
    for (const Question& q : set.questions) {
        if (!encodeWindows1251(q.pictureFile).ok()) {
            return false;
        }
    }
    return true;
}

std::string formatQuestionFileInAnyEncoding(const QuestionSet& set) {
    if (fitsWindows1251(set)) {
        return formatQuestionFile(set);
    }
    QuestionSet checked = set;  // every other rule, as the Windows-1251 file keeps them
    checked.title = withinWindows1251(set.title);
    for (Question& q : checked.questions) {
        q.pictureFile = withinWindows1251(q.pictureFile);
    }
    // Called for its exceptions; the bytes are dropped. It has to precede the loop below, since it
    // refuses the empty names that needsQuotes cannot take.
    formatQuestionFile(checked);
    std::string text = std::string(kUtf8Bom) + "\"" + set.title + "\"\r\n";
    for (const Question& q : set.questions) {
        // Decided on the real name, not on the copy with question marks.
        const bool quoted = needsQuotes(q.pictureFile);
        text += quoted ? "\"" : "";
        text += q.pictureFile;
        text += quoted ? "\"," : ",";
        text += std::to_string(q.rightAnswer);
        text += "\r\n";
    }
    return text;
}

}  // namespace quiz
