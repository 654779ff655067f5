#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "quiz/questions/question_reading.h"
#include "quiz/text/encoding_fault.h"
#include "quiz/text/text_codec.h"

namespace quiz {

// The picture area of the window in logical pixels; a larger picture covers controls.
inline constexpr int kPictureAreaWidth = 649;
inline constexpr int kPictureAreaHeight = 257;

struct PictureSize {
    int width = 0;
    int height = 0;
};

// Tells whether a file is an image the trainer can show, and its size in logical pixels.
// Kept abstract so that the check itself needs no image library.
class ImageProbe {
  public:
    virtual ~ImageProbe() = default;
    // The size of the image in file, or nothing when it is not a readable image.
    virtual std::optional<PictureSize> sizeOf(const std::filesystem::path& file) = 0;
};

enum class ProblemKind {
    QuestionFileMissing,     // no question file in the folder
    QuestionFileUnreadable,  // a folder in its place, no read access
    QuestionFileEmpty,       // not a byte in it
    Encoding,                // neither Windows-1251 nor UTF-8
    NoQuestions,             // only a title
    UnclosedQuote,           // a quote not closed on its line: the field runs over a line end
    BadAnswer,               // a right answer that is not 1 to 4
    MissingAnswer,           // a picture name without an answer after it
    TooManyQuestions,        // more than kMaxQuestions (question_file.h)
    UnquotedCommaInTitle,    // line 1 is the title only as a whole, commas included
    NoTitle,                 // line 1 is already a question
    MissingComma,            // a blank, semicolon or tab between a picture name and its answer
    QuoteNeverClosed,        // an opening quote with no closing one takes the rest of the file
    TitleTooLong,            // longer than kMaxTitleCharacters
    EmptyPictureName,
    PictureMissing,
    PictureNameCase,    // found on disk only when letter case or slashes are ignored
    PictureUnreadable,  // not an image the trainer can show
    PictureTooLarge,    // wider or taller than the picture area
    PictureRepeated,    // the same picture file as an earlier question
    // A name that leads out of the folder (a full path, "..", a link out) or to one of the set's
    // own files. The trainer still reads it as it stands.
    PictureOutsideFolder,
    // Notices: the trainer runs the set as it stands.
    // A pupil with a screen reader does not hear what a picture shows. The value is the picture's
    // name.
    DescriptionMissing,     // no description file beside the picture
    DescriptionEmpty,       // a description file with nothing in it
    DescriptionUnreadable,  // a folder in its place, no read access
    DescriptionTooLong,     // longer than kMaxDescriptionBytes: only its beginning is read
    // A line of nothing but blanks between fields, which the trainer skips; no value.
    BlankLineSkipped,
};

// One problem: where it is, the value that stands there, and what goes with it. Each kind
// fills the fields it needs; the others keep their defaults.
struct Problem {
    ProblemKind kind;
    int line = 0;       // 1-based line of the question file; 0 when it concerns the whole file
    int question = 0;   // the question's number; 0 when it concerns no single question
    std::string value;  // the offending text as the file gives it, UTF-8
    // Why, as a whole Russian text: QuestionFileMissing and QuestionFileUnreadable the reader's
    // message; PictureOutsideFolder why the name leads out (folder_name.h); PictureUnreadable
    // why it is no regular file, empty when it is one that is no image; DescriptionUnreadable
    // why the description cannot be read.
    std::string reason = {};
    std::string nameOnDisk = {};  // PictureNameCase: the picture's name as it stands on disk
    std::string corrected = {};   // MissingComma: the line as it should read
    CommaStandIn standIn = CommaStandIn::Blank;  // MissingComma: what stands for the comma
    // MissingAnswer: the picture name that follows on a later line, empty when the file ends.
    std::string nextPicture = {};
    // DescriptionMissing, DescriptionEmpty, DescriptionTooLong: the description file's name.
    std::string descriptionFile = {};
    // TooManyQuestions: how many questions the file holds; TitleTooLong: how many characters
    // the title has (the value is then its beginning).
    std::size_t count = 0;
    PictureSize size = {};    // PictureTooLarge: the picture's size
    int earlierLine = 0;      // PictureRepeated: where the picture stood first; 0 when untold
    int earlierQuestion = 0;  // PictureRepeated: the question that used it first
    bool sameAnswer = true;   // PictureRepeated: whether both questions have one right answer
    std::optional<ForeignEncoding> encoding = {};  // Encoding: how and where the file shows it
};

// The longest stretch of consecutive questions, in file order, with one right answer.
struct AnswerRun {
    int answer = 0;  // 1 to 4; 0 when no question has a valid answer
    int length = 0;
    int firstQuestion = 0;
    int firstLine = 0;
    int lastLine = 0;
};

struct SetCheck {
    std::filesystem::path questionFile;
    std::optional<TextEncoding> encoding;  // nothing when the file could not be read
    std::string title;
    int questionCount = 0;              // questions the file holds, those past the limit included
    std::vector<Problem> problems;      // in the order of the file
    std::vector<Problem> notices;       // what does not stop the set, in the order of the file
    std::array<int, 4> answerSpread{};  // how many questions have right answer 1, 2, 3, 4
    AnswerRun longestRun;

    // The trainer can run the set as it stands.
    bool usable() const { return problems.empty(); }
};

// Reads the question file of folder as the trainer reads it (question_reading.h) and reports
// every problem at once, and how the right answers are spread. The faults of the file's text
// come with the trainer's question numbers and lines, and the first of them is the one the
// trainer refuses the file for. Failures to read are problems, not exceptions.
SetCheck checkQuestionSet(const std::filesystem::path& folder, ImageProbe& probe);

// The same for the bytes of a question file whose pictures lie in folder.
SetCheck checkQuestionBytes(std::string_view bytes, const std::filesystem::path& folder,
                            ImageProbe& probe);

// The same for the bytes of a question file whose pictures come from pictures, on disk or in
// memory (picture_source.h); questionFile is then «Коды.txt» alone.
class PictureSource;
SetCheck checkQuestionBytes(std::string_view bytes, PictureSource& pictures);

}  // namespace quiz
