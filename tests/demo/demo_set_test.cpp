// The demo question set in demo/ is what a new user sees first: it must load with the core,
// name only pictures that are there and fit the picture area, and agree with the description
// it is generated from (demo/source/questions.json) and with the set editor's source made from
// it (demo/Набор.testolet.json), whose options are labelled as the trainer's buttons are.

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "qt_bridge/qt_path.h"
#include "quiz/questions/picture_description.h"
#include "quiz/session/dialogs.h"
#include "quiz/session/quiz.h"
#include "quiz/text/text_codec.h"

namespace {

const std::filesystem::path kDemoDir = TESTOLET_DEMO_DIR;
const std::filesystem::path kDescription = kDemoDir / "source" / "questions.json";
const std::filesystem::path kEditorSource = kDemoDir / "Набор.testolet.json";

// Picture1 is 9735 x 3855 twips, 15 twips a pixel.
constexpr int kPictureWidth = 9735 / 15;
constexpr int kPictureHeight = 3855 / 15;

// Loading a question file must not talk to the user.
class NoDialogs : public quiz::Dialogs {
  public:
    void showMessage(const std::string& prompt, quiz::MessageIcon, const std::string&) override {
        ADD_FAILURE() << "unexpected message: " << prompt;
    }
    std::string askText(const std::string& prompt, const std::string&,
                        const std::string&) override {
        ADD_FAILURE() << "unexpected prompt: " << prompt;
        return {};
    }
};

struct LoadedQuestion {
    std::string picture;
    std::int16_t right = 0;
};

struct LoadedSet {
    std::string title;
    std::vector<LoadedQuestion> questions;
};

LoadedSet loadDemoSet() {
    NoDialogs dialogs;
    quiz::Quiz quiz(dialogs, kDemoDir);
    LoadedSet set;
    set.title = quiz.loadQuestionFile();
    for (std::int16_t k = 1; k <= quiz.questionTotal(); ++k) {
        set.questions.push_back({quiz.pictureFile(k), quiz.rightAnswer(k)});
    }
    return set;
}

std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

QString qtPath(const std::filesystem::path& path) {
    return testolet::qtPath(path);
}

TEST(DemoSet, QuestionFileIsWindows1251WithCrLfAndNoBlankLine) {
    const std::string bytes = readBytes(kDemoDir / quiz::kQuestionFileName);
    ASSERT_FALSE(bytes.empty()) << "missing or empty: " << quiz::kQuestionFileName;
    EXPECT_EQ(quiz::detectEncoding(bytes), quiz::TextEncoding::Windows1251);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "LF without CR at byte " << i;
        }
        if (bytes[i] == '\r') {
            EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n')
                << "CR without LF at byte " << i;
        }
    }
    // A blank line after the last answer would start one more, empty question in the trainer.
    EXPECT_EQ(bytes.find("\r\n\r\n"), std::string::npos);
}

TEST(DemoSet, LoadsWithTheCoreWithAtLeastFifteenQuestions) {
    const LoadedSet set = loadDemoSet();
    EXPECT_FALSE(set.title.empty());
    EXPECT_GE(set.questions.size(), 15u);
}

TEST(DemoSet, EveryPictureExistsIsReadableAndFitsThePictureArea) {
    const LoadedSet set = loadDemoSet();
    ASSERT_FALSE(set.questions.empty());
    std::set<std::string> seen;
    for (const LoadedQuestion& q : set.questions) {
        SCOPED_TRACE(q.picture);
        EXPECT_TRUE(seen.insert(q.picture).second) << "named twice";
        const std::filesystem::path path = kDemoDir / q.picture;
        ASSERT_TRUE(std::filesystem::is_regular_file(path));
        QImageReader reader(qtPath(path));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
        EXPECT_LE(image.width(), kPictureWidth);
        EXPECT_LE(image.height(), kPictureHeight);
    }
}

TEST(DemoSet, EveryRightAnswerIsOneToFour) {
    const LoadedSet set = loadDemoSet();
    ASSERT_FALSE(set.questions.empty());
    for (const LoadedQuestion& q : set.questions) {
        EXPECT_GE(q.right, 1) << q.picture;
        EXPECT_LE(q.right, 4) << q.picture;
    }
}

// The committed question file is generated from the description; after an edit of one, the
// other must be regenerated (scripts/make-demo.sh).
TEST(DemoSet, QuestionFileAgreesWithItsDescription) {
    QFile file(qtPath(kDescription));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << kDescription;
    const QJsonObject description = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonArray questions = description.value(QLatin1String("questions")).toArray();
    const LoadedSet set = loadDemoSet();

    EXPECT_EQ(set.title, description.value(QLatin1String("title")).toString().toStdString());
    ASSERT_EQ(set.questions.size(), static_cast<std::size_t>(questions.size()));
    for (qsizetype i = 0; i < questions.size(); ++i) {
        const QJsonObject q = questions[i].toObject();
        SCOPED_TRACE("question " + std::to_string(i + 1));
        EXPECT_EQ(set.questions[i].picture,
                  q.value(QLatin1String("picture")).toString().toStdString());
        EXPECT_EQ(set.questions[i].right, q.value(QLatin1String("right")).toInt());
    }
}

// The pictures are made by the set editor from its source (testolet-editor --build); the
// editor's tests check that a build of demo/ gives the committed pictures byte for byte.
TEST(DemoSet, QuestionFileAgreesWithTheEditorSourceLabelledLikeTheButtons) {
    QFile file(qtPath(kEditorSource));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << kEditorSource;
    const QJsonObject source = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_EQ(source.value(QLatin1String("labels")).toString(), QStringLiteral("АБВГ"));
    const QJsonArray questions = source.value(QLatin1String("questions")).toArray();
    const LoadedSet set = loadDemoSet();
    EXPECT_EQ(set.title, source.value(QLatin1String("title")).toString().toStdString());
    ASSERT_EQ(set.questions.size(), static_cast<std::size_t>(questions.size()));
    for (qsizetype i = 0; i < questions.size(); ++i) {
        const QJsonObject q = questions[i].toObject();
        SCOPED_TRACE("question " + std::to_string(i + 1));
        EXPECT_EQ(q.value(QLatin1String("kind")).toString(), QStringLiteral("typed"));
        EXPECT_EQ(set.questions[i].picture,
                  q.value(QLatin1String("picture")).toString().toStdString());
        EXPECT_EQ(set.questions[i].right, q.value(QLatin1String("right")).toInt());
        const QString figure =
            q.value(QLatin1String("figure")).toObject().value(QLatin1String("file")).toString();
        if (!figure.isEmpty()) {
            EXPECT_FALSE(QImage(qtPath(kDemoDir / figure.toStdString())).isNull())
                << figure.toStdString();
        }
    }
}

// A pupil who cannot see the pictures hears each question from its description: the text and
// the four options of the question that the picture shows.
TEST(DemoSet, EveryPictureHasADescriptionWithItsQuestionAndOptions) {
    QFile file(qtPath(kDescription));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << kDescription;
    const QJsonArray questions = QJsonDocument::fromJson(file.readAll())
                                     .object()
                                     .value(QLatin1String("questions"))
                                     .toArray();
    ASSERT_FALSE(questions.isEmpty());
    for (const QJsonValue& value : questions) {
        const QJsonObject q = value.toObject();
        const std::string picture = q.value(QLatin1String("picture")).toString().toStdString();
        SCOPED_TRACE(picture);
        const quiz::PictureDescription description =
            quiz::readPictureDescription(kDemoDir / picture);
        ASSERT_EQ(description.status, quiz::PictureDescription::Status::Read);
        EXPECT_TRUE(quiz::isValidUtf8(readBytes(description.file)));
        const QString text = QString::fromStdString(description.text);
        EXPECT_TRUE(text.startsWith(q.value(QLatin1String("text")).toString().simplified()));
        for (const QJsonValue& option : q.value(QLatin1String("options")).toArray()) {
            EXPECT_TRUE(text.contains(option.toString())) << option.toString().toStdString();
        }
    }
}

TEST(DemoSet, HoldsNoResultsJournal) {
    // The demo folder is copied to each new user; a journal in it would greet them with
    // somebody else's results.
    EXPECT_FALSE(std::filesystem::exists(kDemoDir / quiz::kJournalFileName));
}

}  // namespace
