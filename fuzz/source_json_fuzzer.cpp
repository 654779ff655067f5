// Arbitrary bytes as the editor's source file «Набор.testolet.json». Reading gives a set within
// the editor's limits or fails with a BadSource error whose short UTF-8 message names the file;
// anything else escaping aborts the run. A set that was read, written back as the editor saves
// it, reads back equal, and its writing is a fixed point: a set the editor opens is never saved
// into a file it cannot open again or that changes at the next save.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/source_file.h"
#include "fuzz_support.h"
#include "quiz/text/error.h"
#include "quiz/text/text_codec.h"

using quiz::fuzz::require;

namespace {

const std::string kFileName = "Набор.testolet.json";

void checkText(const QString& text, qsizetype limit, const char* what) {
    require(text.size() <= limit, what, text.left(80).toStdString());
}

void checkSet(const testolet::editor::SetDraft& set) {
    checkText(set.title, testolet::editor::kLongestTitle, "a title within its limit");
    require(set.questions.size() <= testolet::editor::kMostSourceQuestions,
            "questions within their limit");
    for (const testolet::editor::QuestionDraft& q : set.questions) {
        require(q.right >= 0 && q.right <= 4, "an answer is 0 to 4");
        require(q.figureBytes.isEmpty() && q.imageBytes.isEmpty(), "no image bytes from JSON");
        for (const QString* text : {&q.picture, &q.text, &q.figureFile, &q.imageFile}) {
            checkText(*text, testolet::editor::kLongestField, "a field within its limit");
        }
        for (const QString& option : q.options) {
            checkText(option, testolet::editor::kLongestField, "an option within its limit");
        }
        if (q.kind == testolet::editor::QuestionKind::Picture && !q.crop.isNull()) {
            require(q.crop.width() > 0 && q.crop.height() > 0, "a crop has a size");
        }
    }
}

void checkError(const quiz::QuizError& error) {
    const std::string_view message = error.what();
    require(error.kind() == quiz::ErrorKind::BadSource, "a source fails as a bad source", message);
    require(quiz::isValidUtf8(message), "a message is UTF-8", message);
    require(message.find("«" + kFileName + "»") != std::string_view::npos,
            "a message names the file", message);
    require(message.size() < 1000, "a message stays short", message);
    require(message.ends_with("."), "a message ends with its full stop", message);
}

void checkRoundTrip(const testolet::editor::SetDraft& set) {
    const QByteArray written = testolet::editor::sourceJson(set);
    testolet::editor::SetDraft read;
    try {
        read = testolet::editor::parseSourceJson(written, QString::fromStdString(kFileName));
    } catch (const quiz::QuizError& error) {
        quiz::fuzz::fail("a saved source opens again", error.what());
    }
    require(read == set, "a saved source reads back the same set", written.left(2000).data());
    require(testolet::editor::sourceJson(read) == written, "a saved source saves the same again");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray json(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    testolet::editor::SetDraft set;
    try {
        set = testolet::editor::parseSourceJson(json, QString::fromStdString(kFileName));
    } catch (const quiz::QuizError& error) {
        checkError(error);
        return 0;
    }
    checkSet(set);
    checkRoundTrip(set);
    return 0;
}
