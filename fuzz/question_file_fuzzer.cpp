// Arbitrary bytes as the question file "Коды.txt". Parsing either gives a question set within
// its limits or fails with a QuizError whose message names the file; anything else escaping
// aborts the run. A parsed set that the question file writer accepts must read back the same
// when written; one it refuses is refused with a message naming the file. Now and then the same
// bytes go through Quiz::loadQuestionFile from a real file, which must agree with the parse.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "quiz/questions/question_file.h"
#include "quiz/questions/question_file_writer.h"
#include "quiz/session/dialogs.h"
#include "quiz/session/quiz.h"
#include "quiz/text/error.h"
#include "quiz/text/text_codec.h"

using quiz::fuzz::require;

namespace {

const std::string kFileName = "Коды.txt";

class SilentDialogs : public quiz::Dialogs {
  public:
    void showMessage(const std::string&, quiz::MessageIcon, const std::string&) override {}
    std::string askText(const std::string&, const std::string&, const std::string&) override {
        return {};
    }
};

// One folder per process, for the loads through a real file.
const std::filesystem::path& scratchFolder() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() /
                    ("testolet-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

void checkSet(const quiz::QuestionSet& set) {
    require(set.questions.size() <= 100, "at most 100 questions");
    require(quiz::isValidUtf8(set.title), "the title is UTF-8", set.title);
    int line = 1;
    for (const quiz::Question& question : set.questions) {
        require(question.rightAnswer >= 1 && question.rightAnswer <= 4, "an answer is 1 to 4");
        require(quiz::isValidUtf8(question.pictureFile), "a picture name is UTF-8",
                question.pictureFile);
        require(question.line >= line, "questions come in line order");
        line = question.line;
    }
}

void checkError(const quiz::QuizError& error) {
    const std::string_view message = error.what();
    const auto kind = error.kind();
    require(kind == quiz::ErrorKind::InputPastEnd || kind == quiz::ErrorKind::SubscriptOutOfRange ||
                kind == quiz::ErrorKind::BadQuestionFile || kind == quiz::ErrorKind::Overflow,
            "a load fails as a bad question file", message);
    require(quiz::isValidUtf8(message), "a message is UTF-8", message);
    require(message.find("«" + kFileName + "»") != std::string_view::npos,
            "a message names the file", message);
    require(message.size() < 1000, "a message stays short", message);
    // what() is a C string: a zero byte from the file would cut the sentence short.
    require(message.ends_with("."), "a message ends with its full stop", message);
}

void checkRoundTrip(const quiz::QuestionSet& set) {
    std::string written;
    try {
        written = quiz::formatQuestionFile(set);
    } catch (const quiz::QuizError& error) {
        require(error.kind() == quiz::ErrorKind::BadQuestionFile, "the writer refuses as such",
                error.what());
        require(std::string_view(error.what()).find("«" + kFileName + "»") != std::string::npos,
                "a refusal names the file", error.what());
        return;
    }
    const quiz::QuestionSet read = quiz::parseQuestionFile(written, kFileName);
    require(read.title == set.title, "the written title reads back", set.title);
    require(read.questions.size() == set.questions.size(), "every written question reads back");
    for (std::size_t i = 0; i < read.questions.size(); ++i) {
        require(read.questions[i].pictureFile == set.questions[i].pictureFile,
                "a written picture name reads back", set.questions[i].pictureFile);
        require(read.questions[i].rightAnswer == set.questions[i].rightAnswer,
                "a written answer reads back");
    }
}

void checkLoad(std::string_view bytes, const std::optional<quiz::QuestionSet>& parsed) {
    const auto folder = scratchFolder();
    {
        std::ofstream out(folder / kFileName, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        require(static_cast<bool>(out), "the scratch file is written");
    }
    SilentDialogs dialogs;
    quiz::Quiz quiz(dialogs, folder);
    try {
        const std::string title = quiz.loadQuestionFile();
        require(parsed.has_value(), "a file loads only when its bytes parse");
        require(title == parsed->title, "the loaded title is the parsed one", title);
        require(quiz.questionTotal() == static_cast<std::int16_t>(parsed->questions.size()),
                "the loaded count is the parsed one");
        for (std::int16_t k = 1; k <= quiz.questionTotal(); ++k) {
            const quiz::Question& question = parsed->questions[static_cast<std::size_t>(k - 1)];
            require(quiz.pictureFile(k) == question.pictureFile, "the same picture name");
            require(quiz.rightAnswer(k) == question.rightAnswer, "the same answer");
        }
    } catch (const quiz::QuizError& error) {
        require(!parsed.has_value(), "a file fails only when its bytes fail", error.what());
        checkError(error);
        require(quiz.questionTotal() == 0, "a failed load leaves no questions");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::optional<quiz::QuestionSet> parsed;
    try {
        parsed = quiz::parseQuestionFile(bytes, kFileName);
        checkSet(*parsed);
        checkRoundTrip(*parsed);
    } catch (const quiz::QuizError& error) {
        checkError(error);
    }
    // One input in 32 also goes through a real file, which costs a write and a read.
    if (size > 0 && data[size - 1] % 32 == 0) {
        checkLoad(bytes, parsed);
    }
    return 0;
}
