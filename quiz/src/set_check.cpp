/*
 * Examines a question file and the pictures it names, and gathers what is wrong in a SetCheck
 * instead of stopping at the first fault. checkQuestionSet reads the file and passes its bytes to
 * checkQuestionBytes, which runs one SetChecker over them and then sorts the findings by line. The
 * checker walks the fields as pairs of picture and answer; both feed the statistics, and the
 * picture is looked up on disk, measured and compared with earlier ones. Findings about picture
 * descriptions go to notices, apart from the problems.
 */
#include "quiz/set_check.h"

#include <algorithm>
#include <map>

#include "encoding_check.h"
#include "picture_lookup.h"
#include "quiz/error.h"
#include "quiz/field_reader.h"
#include "quiz/file_path.h"
#include "quiz/picture_description.h"
#include "quiz/question_file.h"
#include "quiz/text_file.h"

namespace quiz {
namespace {

namespace fs = std::filesystem;

// A text that reads as a file name, "q01.png": letters or digits after its last dot.
bool looksLikeFileName(const std::string& text) {
    const auto dot = text.rfind('.');
    // A text that isDecimalNumber accepts is turned down even with a dot in it, so on a line of
    // its own it is reported as a bad answer, not taken for the next picture.
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size() || isDecimalNumber(text)) {
        return false;
    }
    // The cast matters because isalnum is undefined for negative values, which bytes above 127
    // become where char is signed.
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(dot) + 1, text.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// A line break inside a quoted field is taken as the sign of a quote that was never closed.
bool spansLines(const Field& field) {
    return field.quoted && field.text.find_first_of("\r\n") != std::string::npos;
}

// Where a picture was first named and with which answer, for comparison with later questions;
// answer is empty when that question had no valid one.
struct FirstUse {
    int question;
    int line;
    std::optional<int> answer;
};

// Good for one run: the counts, answers and first uses are never reset. It keeps references only,
// so the folder, the probe and the check must outlive it.
class SetChecker {
  public:
    SetChecker(const fs::path& folder, ImageProbe& probe, SetCheck& check)
        : folder_(folder), probe_(probe), check_(check) {}

    void run(std::string_view bytes);

  private:
    void add(ProblemKind kind, int line, int question, std::string value, std::string detail = {}) {
        check_.problems.push_back({kind, line, question, std::move(value), std::move(detail)});
    }
    void checkField(const Field& field, int question) {
        if (spansLines(field)) {
            add(ProblemKind::UnclosedQuote, field.line, question, field.text);
        }
    }
    // Records the encoding and its fault; false when there are no fields to read.
    bool checkEncoding(std::string_view bytes);
    // Checks the question that starts with picture; returns a field read as its answer that
    // is the next question's picture instead.
    std::optional<Field> readQuestion(FieldReader& reader, const Field& picture);
    void question(const Field& picture, std::optional<int> answer);
    void checkDescription(const Field& picture, int question, const fs::path& found);
    void checkPicture(const Field& picture, int question, std::optional<int> answer);
    void summarizeAnswers();

    const fs::path& folder_;
    ImageProbe& probe_;
    SetCheck& check_;
    // Keyed by the resolved path of a found picture, or by "?" and the name of a missing one.
    std::map<std::string, FirstUse> firstUse_;
    std::vector<std::pair<std::optional<int>, int>> answers_;  // answer and line, file order
};

void SetChecker::run(std::string_view bytes) {
    if (!checkEncoding(bytes)) {
        return;
    }
    FieldReader reader(decodeText(bytes), kQuestionFileName);
    if (reader.atEnd()) {  // a byte-order mark and nothing after it
        add(ProblemKind::QuestionFileEmpty, 0, 0, "");
        return;
    }
    const Field title = reader.readField();
    check_.title = title.text;
    checkField(title, 0);
    std::optional<Field> carried;  // a field read as an answer that begins the next question
    // A carried field must be handled even when the reader has nothing left. If the last two lines
    // are «q01.png» and «q02.png», the second is read as the first one's answer, carried over, and
    // then reported as a question without an answer too.
    while (carried || !reader.onlyBlanksLeft()) {
        const Field picture = carried ? *carried : reader.readField();
        carried = readQuestion(reader, picture);
    }
    if (check_.questionCount == 0) {
        add(ProblemKind::NoQuestions, title.line, 0, title.text);
    }
    // The total is known only after the loop, while the problem was recorded at the first question
    // over the limit, so its detail is filled in here.
    for (Problem& problem : check_.problems) {
        if (problem.kind == ProblemKind::TooManyQuestions) {
            problem.detail = std::to_string(check_.questionCount);
        }
    }
    summarizeAnswers();
}

bool SetChecker::checkEncoding(std::string_view bytes) {
    const TextEncoding encoding = detectEncoding(bytes);
    check_.encoding = encoding;
    if (bytes.empty()) {
        add(ProblemKind::QuestionFileEmpty, 0, 0, "");
        return false;
    }
    if (const auto foreign = findForeignEncoding(bytes, encoding)) {
        check_.problems.push_back({ProblemKind::Encoding, foreign->line, 0, {}, {}});
        check_.problems.back().encoding = *foreign;
        // UTF-16: every other byte is a zero; read as 8-bit text it has no fields to check.
        return foreign->fault != EncodingFault::Utf16;
    }
    return true;
}

std::optional<Field> SetChecker::readQuestion(FieldReader& reader, const Field& picture) {
    const int number = ++check_.questionCount;
    // Equality, not "greater than", reports the excess once; the questions after it are still
    // checked.
    if (number == kMaxQuestions + 1) {
        add(ProblemKind::TooManyQuestions, picture.line, number, picture.text);
    }
    checkField(picture, number);
    if (reader.onlyBlanksLeft()) {
        add(ProblemKind::MissingAnswer, picture.line, number, picture.text);
        question(picture, std::nullopt);
        return std::nullopt;
    }
    const Field answer = reader.readField();
    const auto right = rightAnswerNumber(answer.text);
    // The later line is required: in «q01.png,q02.png» the second name shares the line with the
    // picture, so it is a bad answer and not the next question.
    if (!right && answer.line > picture.line && looksLikeFileName(answer.text)) {
        // One question a line and its answer forgotten: the next line is the next question.
        add(ProblemKind::MissingAnswer, picture.line, number, picture.text);
        // The answer field is not checked here, because the next call checks it as a picture.
        question(picture, std::nullopt);
        return answer;
    }
    question(picture, right);
    checkField(answer, number);
    if (!right) {
        add(ProblemKind::BadAnswer, answer.line, number, answer.text);
    }
    return std::nullopt;
}

// Takes the question's number from questionCount, so readQuestion must have counted the question
// first. A question without a valid answer is still stored, since summarizeAnswers derives
// question numbers from positions in answers_.
void SetChecker::question(const Field& picture, std::optional<int> answer) {
    answers_.emplace_back(answer, picture.line);
    if (answer) {
        // Answers count from 1 and the array from 0: answer 4 is counted in element 3.
        ++check_.answerSpread[static_cast<std::size_t>(*answer - 1)];
    }
    checkPicture(picture, check_.questionCount, answer);
}

void SetChecker::checkPicture(const Field& picture, int question, std::optional<int> answer) {
    const std::string& name = picture.text;
    if (spansLines(picture)) {
        return;  // an open quote took the next lines along: no file is meant by it
    }
    if (name.empty()) {
        add(ProblemKind::EmptyPictureName, picture.line, question, name);
        return;
    }
    const PictureLookup found = lookUpPicture(folder_, name);
    std::string key = "?" + name;  // a missing picture is known by its name alone
    switch (found.match) {
        case PictureLookup::Match::None:
            add(ProblemKind::PictureMissing, picture.line, question, name);
            break;
        case PictureLookup::Match::CaseOrSlash:
            add(ProblemKind::PictureNameCase, picture.line, question, name, found.nameOnDisk);
            [[fallthrough]];
        case PictureLookup::Match::Exact: {
            std::error_code error;
            // Resolving links and ".." gives two spellings of one file the same key, so the repeat
            // is noticed; if that fails, the path as found serves.
            const fs::path canonical = fs::weakly_canonical(found.path, error);
            key = textOf(error ? found.path : canonical);
            // A folder bearing the picture's name is never given to the probe and is reported as
            // unreadable.
            const auto size =
                fs::is_directory(found.path, error) ? std::nullopt : probe_.sizeOf(found.path);
            if (!size) {
                add(ProblemKind::PictureUnreadable, picture.line, question, name);
            } else if (size->width > kPictureAreaWidth || size->height > kPictureAreaHeight) {
                // One side past the area is enough; a picture of exactly the area's size passes.
                add(ProblemKind::PictureTooLarge, picture.line, question, name,
                    std::to_string(size->width) + " × " + std::to_string(size->height));
            }
            break;
        }
    }
    // try_emplace leaves an existing entry alone, so a third use is compared with the first, not
    // the second. Missing pictures take part as well.
    const auto [earlier, isFirst] =
        firstUse_.try_emplace(key, FirstUse{question, picture.line, answer});
    if (isFirst && found.match != PictureLookup::Match::None) {
        checkDescription(picture, question, found.path);
    }
    if (!isFirst) {
        Problem problem{ProblemKind::PictureRepeated, picture.line, question, name, {}};
        problem.earlierLine = earlier->second.line;
        problem.earlierQuestion = earlier->second.question;
        // Two questions that both lack a valid answer compare equal here.
        problem.sameAnswer = earlier->second.answer == answer;
        check_.problems.push_back(std::move(problem));
    }
}

void SetChecker::checkDescription(const Field& picture, int question, const fs::path& found) {
    const PictureDescription description = readPictureDescription(found);
    // Built from the name as the question file writes it, not from the path found on disk.
    const std::string file = textOf(pictureDescriptionPath(pathOf(picture.text)));
    const auto notice = [&](ProblemKind kind, std::string detail) {
        check_.notices.push_back({kind, picture.line, question, picture.text, std::move(detail)});
    };
    switch (description.status) {
        case PictureDescription::Status::Missing:
            notice(ProblemKind::DescriptionMissing, file);
            break;
        case PictureDescription::Status::Empty:
            notice(ProblemKind::DescriptionEmpty, file);
            break;
        case PictureDescription::Status::Unreadable:
            notice(ProblemKind::DescriptionUnreadable, description.text);
            break;
        case PictureDescription::Status::Read:
            if (description.cut) {
                notice(ProblemKind::DescriptionTooLong, file);
            }
            break;
    }
}

// Finds the longest run of equal answers in consecutive questions. For answers 2, 2, 3, 3, 3 the
// run of 2 reaches length 2, then the run of 3 starts at question 3 and replaces it on reaching
// length 3.
void SetChecker::summarizeAnswers() {
    AnswerRun current;
    AnswerRun& best = check_.longestRun;
    for (std::size_t i = 0; i < answers_.size(); ++i) {
        const auto [answer, line] = answers_[i];
        if (!answer) {
            // A question without a valid answer breaks the run, so equal answers on its two sides
            // are not joined.
            current = {};
            continue;
        }
        if (current.answer != *answer) {
            current = {*answer, 0, static_cast<int>(i) + 1, line, line};
        }
        ++current.length;
        current.lastLine = line;
        // The strict comparison keeps the earliest of several runs of equal length.
        if (current.length > best.length) {
            best = current;
        }
    }
}

}  // namespace

SetCheck checkQuestionBytes(std::string_view bytes, const fs::path& folder, ImageProbe& probe) {
    SetCheck check;
    check.questionFile = pathIn(folder, kQuestionFileName);
    SetChecker(folder, probe, check).run(bytes);
    const auto byLine = [](const Problem& a, const Problem& b) { return a.line < b.line; };
    // An encoding problem is recorded before any field is read, whatever its line, so the list
    // needs sorting; a stable sort keeps findings of one line in the order they were made.
    std::stable_sort(check.problems.begin(), check.problems.end(), byLine);
    std::stable_sort(check.notices.begin(), check.notices.end(), byLine);
    return check;
}

SetCheck checkQuestionSet(const fs::path& folder, ImageProbe& probe) {
    const fs::path file = pathIn(folder, kQuestionFileName);
    std::string bytes;
    try {
        bytes = readFileBytes(file, kQuestionFileName);
    } catch (const QuizError& error) {
        // Only a missing or unreadable file becomes a finding of the check; other errors go on to
        // the caller.
        if (error.kind() != ErrorKind::FileNotFound && error.kind() != ErrorKind::FileUnreadable) {
            throw;
        }
        SetCheck check;
        check.questionFile = file;
        const auto kind = error.kind() == ErrorKind::FileNotFound
                              ? ProblemKind::QuestionFileMissing
                              : ProblemKind::QuestionFileUnreadable;
        check.problems.push_back({kind, 0, 0, kQuestionFileName, error.what()});
        return check;
    }
    return checkQuestionBytes(bytes, folder, probe);
}

}  // namespace quiz
