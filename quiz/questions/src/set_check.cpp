/*
 * Checks a question file and gathers what it finds in a SetCheck: problems, milder notices, how
 * often each answer is the right one, and the longest run of one answer. checkQuestionSet reads
 * the file from disk and passes its bytes on with the folder; the folder overload wraps the folder
 * in DiskPictures and calls the overload that takes a PictureSource. That one runs a SetChecker,
 * which writes straight into the caller's SetCheck, and sorts the lists afterwards, since they are
 * filled stage by stage and not in line order.
 */
#include "quiz/questions/set_check.h"

#include <algorithm>
#include <map>

#include "picture_lookup.h"
#include "quiz/questions/picture_description.h"
#include "quiz/questions/picture_source.h"
#include "quiz/questions/question_file.h"
#include "quiz/questions/question_reading.h"
#include "quiz/storage/folder_name.h"
#include "quiz/storage/text_file.h"
#include "quiz/text/encoding_check.h"
#include "quiz/text/error.h"
#include "quiz/text/file_path.h"

namespace quiz {
namespace {

namespace fs = std::filesystem;

bool spansLines(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

// There is no default case, so a compiler that warns of unhandled enumerators can point at a new
// fault kind. Until it gets a case of its own, such a kind is reported as TooManyQuestions.
ProblemKind problemKindOf(FileFaultKind kind) {
    switch (kind) {
        case FileFaultKind::Empty:
            return ProblemKind::QuestionFileEmpty;
        case FileFaultKind::Utf16:
            return ProblemKind::Encoding;
        case FileFaultKind::UnquotedCommaInTitle:
            return ProblemKind::UnquotedCommaInTitle;
        case FileFaultKind::NoTitle:
            return ProblemKind::NoTitle;
        case FileFaultKind::MissingComma:
            return ProblemKind::MissingComma;
        case FileFaultKind::QuoteNeverClosed:
            return ProblemKind::QuoteNeverClosed;
        case FileFaultKind::TitleTooLong:
            return ProblemKind::TitleTooLong;
        case FileFaultKind::MissingAnswer:
            return ProblemKind::MissingAnswer;
        case FileFaultKind::BadAnswer:
            return ProblemKind::BadAnswer;
        case FileFaultKind::TooManyQuestions:
            break;
    }
    return ProblemKind::TooManyQuestions;
}

// On one line the answer stands after the picture name, and so do its problems.
bool isAnswerProblem(ProblemKind kind) {
    return kind == ProblemKind::BadAnswer;
}

// Where a picture was first used, kept so that later uses can point back to it. The answer is
// empty when that question's answer was not 1 to 4.
struct FirstUse {
    int question;
    int line;
    std::optional<int> answer;
};

// Good for one run: firstUse_ and answers_ are never cleared, so a second run would report repeats
// of the first one's pictures. The picture source and the SetCheck are held by reference and must
// outlive it.
class SetChecker {
  public:
    SetChecker(PictureSource& pictures, SetCheck& check) : pictures_(pictures), check_(check) {}

    void run(std::string_view bytes);

  private:
    // The reference points into the problems vector and holds only until the next problem is
    // appended, so callers fill in the extra fields at once.
    Problem& add(ProblemKind kind, int line, int question, std::string value) {
        return check_.problems.emplace_back(Problem{kind, line, question, std::move(value)});
    }
    // Records the encoding and its fault; false when there are no fields to read.
    bool checkEncoding(std::string_view bytes);
    void question(const Question& question, int number);
    void checkDescription(const Question& picture, int question, const PictureFound& found);
    void checkPicture(const Question& picture, int question, std::optional<int> answer);
    void summarizeAnswers();

    PictureSource& pictures_;
    SetCheck& check_;
    // Keyed by the identity of a picture that was found, or by "?" and the name for one that was
    // not.
    std::map<std::string, FirstUse> firstUse_;
    std::vector<std::pair<std::optional<int>, int>> answers_;  // answer and line, file order
};

void SetChecker::run(std::string_view bytes) {
    if (!checkEncoding(bytes)) {
        return;
    }
    const QuestionReading reading = readQuestionFile(bytes, ReadingExtent::Whole);
    for (const FileFault& fault : reading.faults) {
        Problem& problem = add(problemKindOf(fault.kind), fault.line, fault.question, fault.value);
        problem.corrected = fault.corrected;
        problem.standIn = fault.standIn;
        problem.nextPicture = fault.nextPicture;
        // For TooManyQuestions this is replaced near the end of run by the number of questions
        // read.
        problem.count = fault.titleLength;
        if (fault.kind == FileFaultKind::Utf16) {
            check_.problems.back().encoding = ForeignEncoding{fault.line, EncodingFault::Utf16};
        }
    }
    check_.title = reading.title;
    for (const int line : reading.skippedLines) {
        check_.notices.push_back({ProblemKind::BlankLineSkipped, line, 0, {}});
    }
    check_.questionCount = static_cast<int>(reading.questions.size());
    if (spansLines(reading.title)) {
        // Question 0 marks a problem that belongs to no question, since questions are numbered
        // from 1.
        add(ProblemKind::UnclosedQuote, 1, 0, reading.title);
    }
    for (std::size_t i = 0; i < reading.questions.size(); ++i) {
        question(reading.questions[i], static_cast<int>(i) + 1);
    }
    // Reported only when nothing else was: a file already found faulty has its reason for holding
    // no questions.
    if (check_.questionCount == 0 && check_.problems.empty()) {
        add(ProblemKind::NoQuestions, 1, 0, reading.title);
    }
    for (Problem& problem : check_.problems) {
        if (problem.kind == ProblemKind::TooManyQuestions) {
            problem.count = reading.questions.size();
        }
    }
    summarizeAnswers();
}

bool SetChecker::checkEncoding(std::string_view bytes) {
    const TextEncoding encoding = detectEncoding(bytes);
    check_.encoding = encoding;
    // A foreign encoding other than UTF-16 is reported too, but the fields are still read, so
    // their problems appear beside it.
    if (const auto foreign = findForeignEncoding(bytes, encoding)) {
        check_.problems.push_back({ProblemKind::Encoding, foreign->line, 0, {}});
        check_.problems.back().encoding = *foreign;
        // UTF-16: every other byte is a zero; read as 8-bit text it has no fields to check.
        return foreign->fault != EncodingFault::Utf16;
    }
    return true;
}

// An answer outside 1 to 4 is left out of the spread but still gets an empty entry in answers_.
// That keeps positions there in step with question numbers and lets the gap break a run. Answer 3
// is counted in slot 2.
void SetChecker::question(const Question& question, int number) {
    std::optional<int> answer;
    if (question.rightAnswer >= 1 && question.rightAnswer <= 4) {
        answer = question.rightAnswer;
        ++check_.answerSpread[static_cast<std::size_t>(*answer - 1)];
    }
    answers_.emplace_back(answer, question.line);
    checkPicture(question, number, answer);
}

// The checks of the name itself come first, and each ends the work on this picture. Such names
// never reach firstUse_, so two questions with empty names are not called repeats of each other.
void SetChecker::checkPicture(const Question& picture, int question, std::optional<int> answer) {
    const std::string& name = picture.pictureFile;
    if (spansLines(name)) {
        // A quote closed only on a later line took those lines along: no file is meant by it.
        add(ProblemKind::UnclosedQuote, picture.line, question, name);
        return;
    }
    if (name.empty()) {
        add(ProblemKind::EmptyPictureName, picture.line, question, name);
        return;
    }
    if (auto why = pictures_.outsideFolder(name)) {
        add(ProblemKind::PictureOutsideFolder, picture.line, question, name).reason =
            std::move(*why);
        return;
    }
    const PictureFound found = pictures_.find(name);
    std::string key = "?" + name;  // a missing picture is known by its name alone
    switch (found.match) {
        case PictureFound::Match::None:
            add(ProblemKind::PictureMissing, picture.line, question, name);
            break;
        case PictureFound::Match::CaseOrSlash:
            add(ProblemKind::PictureNameCase, picture.line, question, name).nameOnDisk =
                found.nameInSet;
            // The file was found despite the different spelling, so its content is checked as
            // well, and one question can get both problems.
            [[fallthrough]];
        case PictureFound::Match::Exact: {
            // With the identity as the key, two spellings that lead to the same identity count as
            // one picture.
            key = found.identity;
            const PictureContent content = pictures_.content(found);
            const std::optional<PictureSize>& size = content.size;
            if (!size) {
                add(ProblemKind::PictureUnreadable, picture.line, question, name).reason =
                    content.whyNot;
            } else if (size->width > kPictureAreaWidth || size->height > kPictureAreaHeight) {
                // A picture exactly as large as the area passes; one side over its limit is enough
                // to be reported.
                add(ProblemKind::PictureTooLarge, picture.line, question, name).size = *size;
            }
            break;
        }
    }
    // try_emplace leaves an existing entry alone, so every repeat points to the first use. With
    // one picture in questions 2, 5 and 9, both 5 and 9 name question 2.
    const auto [earlier, isFirst] =
        firstUse_.try_emplace(key, FirstUse{question, picture.line, answer});
    // Done at the first use only, so a picture shown in several questions gets its description
    // notice once.
    if (isFirst && found.match != PictureFound::Match::None) {
        checkDescription(picture, question, found);
    }
    if (!isFirst) {
        Problem problem{ProblemKind::PictureRepeated, picture.line, question, name};
        problem.earlierLine = earlier->second.line;
        problem.earlierQuestion = earlier->second.question;
        // Two empty answers compare equal, while an empty one and a valid one differ.
        problem.sameAnswer = earlier->second.answer == answer;
        check_.problems.push_back(std::move(problem));
    }
}

// What is found here goes to the notices, not the problems. The description's file name is built
// from the picture name as the question file spells it.
void SetChecker::checkDescription(const Question& picture, int question,
                                  const PictureFound& found) {
    const PictureDescription description = pictures_.description(found);
    const std::string file = textOf(pictureDescriptionPath(pathOf(picture.pictureFile)));
    const auto notice = [&](ProblemKind kind) -> Problem& {
        return check_.notices.emplace_back(
            Problem{kind, picture.line, question, picture.pictureFile});
    };
    switch (description.status) {
        case PictureDescription::Status::Missing:
            notice(ProblemKind::DescriptionMissing).descriptionFile = file;
            break;
        case PictureDescription::Status::Empty:
            notice(ProblemKind::DescriptionEmpty).descriptionFile = file;
            break;
        case PictureDescription::Status::Unreadable:
            notice(ProblemKind::DescriptionUnreadable).reason = description.text;
            break;
        case PictureDescription::Status::Read:
            if (description.cut) {
                notice(ProblemKind::DescriptionTooLong).descriptionFile = file;
            }
            break;
    }
}

// Answers 2, 3, 3, 3, none, 3 give a run of 3 that starts at question 2 and has length 3: the
// empty answer clears the current run, and question 6 starts another of length 1. A cleared run
// must hold an answer outside 1 to 4, or the next question would not start a new one.
void SetChecker::summarizeAnswers() {
    AnswerRun current;
    AnswerRun& best = check_.longestRun;
    for (std::size_t i = 0; i < answers_.size(); ++i) {
        const auto [answer, line] = answers_[i];
        if (!answer) {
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

SetCheck checkQuestionBytes(std::string_view bytes, PictureSource& pictures) {
    SetCheck check;
    check.questionFile = pathOf(kQuestionFileName);
    SetChecker(pictures, check).run(bytes);
    std::stable_sort(check.problems.begin(), check.problems.end(),
                     [](const Problem& a, const Problem& b) {
                         return std::pair(a.line, isAnswerProblem(a.kind)) <
                                std::pair(b.line, isAnswerProblem(b.kind));
                     });
    // Skipped blank lines were all noted before any description, so sorting by line mixes the two
    // kinds.
    std::stable_sort(check.notices.begin(), check.notices.end(),
                     [](const Problem& a, const Problem& b) { return a.line < b.line; });
    return check;
}

SetCheck checkQuestionBytes(std::string_view bytes, const fs::path& folder, ImageProbe& probe) {
    DiskPictures pictures(folder, probe);
    SetCheck check = checkQuestionBytes(bytes, pictures);
    // Replaces the bare file name set by the other overload with the path in the folder.
    check.questionFile = pathIn(folder, kQuestionFileName);
    return check;
}

SetCheck checkQuestionSet(const fs::path& folder, ImageProbe& probe) {
    const fs::path file = pathIn(folder, kQuestionFileName);
    std::string bytes;
    try {
        bytes = readFileBytes(file, kQuestionFileName, kMaxQuestionFileBytes);
    } catch (const QuizError& error) {
        // Only a missing or unreadable file becomes a result; a QuizError of any other kind goes
        // on to the caller.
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
