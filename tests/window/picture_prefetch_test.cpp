// The next question's picture is decoded while the pupil answers: «Вопрос» shows the right
// picture with the file's own pixels and logs its file's hash, reads the file again when it
// changed on disk after its decode, and reports a picture that cannot be shown as it always
// has, when it is asked for.
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTest>

#include "question_folder.h"
#include "quiz/journal/answer_log.h"
#include "scripted_dialogs.h"
#include "three_questions.h"
#include "window/control_names.h"
#include "window/texts.h"
#include "window/trainer_window.h"
#include "window_driver.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace testolet;
using namespace testolet::testing;

namespace {

const QString kPicture = QStringLiteral("рисунок.png");

// True once the picture the window decodes ahead is ready.
bool prefetchReady(QWidget& form) {
    const QObject* prefetch = form.findChild<QObject*>(QStringLiteral("picturePrefetch"));
    return prefetch != nullptr && prefetch->property("ready").toBool();
}

// Lets the pupil take time over the question on screen, long enough for the next picture to be
// decoded ahead.
bool waitForPrefetch(QWidget& form) {
    return QTest::qWaitFor([&] { return prefetchReady(form); }, 20000);
}

void registerFor(TrainerWindow& form, ScriptedDialogs& dialogs, const std::string& count) {
    dialogs.replies = {count};
    typeInto(form, controls::nameField, "Смирнов");
    click(form, controls::registerButton);
}

// A picture with a left half in one colour and a right half in another, so that a picture
// shifted, mirrored or given wrong colours differs from it.
QImage twoColours(QSize size, QImage::Format format, QColor left, QColor right) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(left);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(QRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height()),
                     right);
    painter.end();
    return image.convertToFormat(format);
}

// What Picture1 shows, in one format for comparing.
QImage shownImage(QWidget& form) {
    return control<QLabel>(form, controls::questionPicture)
        .pixmap()
        .toImage()
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// What Picture1 shows for the file when the window reads it at «Вопрос» itself.
QImage readAtQuestion(const QString& path) {
    return QPixmap::fromImage(QImageReader(path).read())
        .toImage()
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

std::string fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// Answers the one question on screen and grades the test: the hash the answer log then holds
// for its picture.
std::string loggedPictureHash(TrainerWindow& form, const QuestionFolder& folder) {
    click(form, answerButtonName(1));
    click(form, controls::nextButton);
    const quiz::AnswerLog log =
        quiz::parseAnswerLog(fileBytes(folder.file(QStringLiteral("Ответы.csv"))));
    return log.answers.size() == 1 ? log.answers[0].pictureHash : "no single answer logged";
}

}  // namespace

Q_DECLARE_METATYPE(QImage::Format)

class PicturePrefetchTest : public QObject {
    Q_OBJECT

  private slots:
    void everyQuestionShowsItsOwnPicture();
    void shownPictureHasTheFilesPixels_data();
    void shownPictureHasTheFilesPixels();
    void pictureChangedAfterItsDecodeIsReadAgain_data();
    void pictureChangedAfterItsDecodeIsReadAgain();
    void pictureThatCannotBeShownIsReportedAtQuestion_data();
    void pictureThatCannotBeShownIsReportedAtQuestion();
    void pipeInThePicturesPlaceIsNotReadAhead();
};

// The three pictures differ in width, which tells the right answer: a picture decoded for
// another question than the one asked would make the answer read from it wrong.
void PicturePrefetchTest::everyQuestionShowsItsOwnPicture() {
    Setting s;
    TrainerWindow form(s.folder.path(), &s.dialogs, s.clock);
    QVERIFY(showWindow(form));
    registerFor(form, s.dialogs, "3");
    for (int question = 1; question <= 3; ++question) {
        QVERIFY(waitForPrefetch(form));
        click(form, controls::nextButton);
        const int k = rightAnswerOnScreen(form);
        QVERIFY2(k != 0, qPrintable(QString::number(pictureWidth(form))));
        click(form, answerButtonName(k));
        QCOMPARE(answerColours(form), coloursWith(k, green));
    }
    QCOMPARE(counters(form), QStringList({"3", "3", "0", "3"}));
    QVERIFY(s.dialogs.messages.empty());
}

void PicturePrefetchTest::shownPictureHasTheFilesPixels_data() {
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<QColor>("right");  // the colour of the right half
    QTest::addColumn<QByteArray>("fileFormat");
    const QColor opaque(200, 30, 60);
    const QColor translucent(200, 30, 60, 90);
    QTest::newRow("opaque PNG") << QImage::Format_RGB32 << opaque << QByteArray("PNG");
    QTest::newRow("PNG with translucent pixels")
        << QImage::Format_ARGB32 << translucent << QByteArray("PNG");
    QTest::newRow("PNG with an alpha channel, every pixel opaque")
        << QImage::Format_ARGB32 << opaque << QByteArray("PNG");
    QTest::newRow("grey PNG") << QImage::Format_Grayscale8 << opaque << QByteArray("PNG");
    QTest::newRow("PNG with a palette") << QImage::Format_Indexed8 << opaque << QByteArray("PNG");
    QTest::newRow("JPEG") << QImage::Format_RGB32 << opaque << QByteArray("JPG");
    QTest::newRow("BMP") << QImage::Format_RGB888 << opaque << QByteArray("BMP");
}

void PicturePrefetchTest::shownPictureHasTheFilesPixels() {
    QFETCH(QImage::Format, format);
    QFETCH(QColor, right);
    QFETCH(QByteArray, fileFormat);
    Setting s;
    s.folder.writeQuestions("Рисунки", {{kPicture.toStdString(), 1}});
    const QString path = s.folder.file(kPicture);
    QVERIFY(twoColours({90, 50}, format, QColor(20, 120, 40), right).save(path, fileFormat));
    TrainerWindow form(s.folder.path(), &s.dialogs, s.clock);
    QVERIFY(showWindow(form));
    registerFor(form, s.dialogs, "1");
    QVERIFY(waitForPrefetch(form));
    click(form, controls::nextButton);

    QVERIFY(s.dialogs.messages.empty());
    QCOMPARE(shownImage(form), readAtQuestion(path));
    QCOMPARE(loggedPictureHash(form, s.folder), quiz::contentHash(fileBytes(path)));
}

void PicturePrefetchTest::pictureChangedAfterItsDecodeIsReadAgain_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("another file put in its place") << "rename";
    QTest::newRow("rewritten with another size") << "resize";
    QTest::newRow("rewritten with the same size and other colours") << "recolour";
}

void PicturePrefetchTest::pictureChangedAfterItsDecodeIsReadAgain() {
    QFETCH(QString, change);
    Setting s;
    s.folder.writeQuestions("Рисунки", {{kPicture.toStdString(), 1}});
    const QString path = s.folder.file(kPicture);
    const QColor blue(40, 90, 160);
    QVERIFY(twoColours({80, 40}, QImage::Format_RGB32, blue, blue).save(path));
    TrainerWindow form(s.folder.path(), &s.dialogs, s.clock);
    QVERIFY(showWindow(form));
    registerFor(form, s.dialogs, "1");
    QVERIFY(waitForPrefetch(form));

    const QColor red(220, 40, 40);
    if (change == "rename") {
        const QString other = s.folder.file(QStringLiteral("другой.png"));
        QVERIFY(twoColours({130, 60}, QImage::Format_RGB32, red, blue).save(other));
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::rename(other, path));
    } else {
        const QSize size = change == "resize" ? QSize(130, 60) : QSize(80, 40);
        QVERIFY(twoColours(size, QImage::Format_RGB32, red, blue).save(path));
    }
    click(form, controls::nextButton);

    QVERIFY(s.dialogs.messages.empty());
    QCOMPARE(shownImage(form), readAtQuestion(path));
    // The answer log holds the hash of the picture shown, not of the one decoded ahead.
    QCOMPARE(loggedPictureHash(form, s.folder), quiz::contentHash(fileBytes(path)));
}

void PicturePrefetchTest::pictureThatCannotBeShownIsReportedAtQuestion_data() {
    QTest::addColumn<QByteArray>("before");  // what the file holds when it is decoded ahead
    QTest::addColumn<QByteArray>("after");   // at «Вопрос»; "-": no file
    QTest::addColumn<std::string>("reason");
    const QByteArray broken = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452");
    QTest::newRow("missing") << QByteArray("-") << QByteArray("-") << std::string("файл не найден");
    QTest::newRow("broken PNG") << broken << broken << std::string("рисунок повреждён");
    QTest::newRow("not an image") << QByteArray("no picture") << QByteArray("no picture")
                                  << std::string("это не рисунок или его формат не поддерживается");
    QTest::newRow("a folder of that name")
        << QByteArray("folder") << QByteArray("folder") << std::string("файл не найден");
    QTest::newRow("removed after its decode")
        << QByteArray("good") << QByteArray("-") << std::string("файл не найден");
    QTest::newRow("damaged after its decode")
        << QByteArray("good") << broken << std::string("рисунок повреждён");
}

void PicturePrefetchTest::pictureThatCannotBeShownIsReportedAtQuestion() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(std::string, reason);
    Setting s;
    s.folder.writeQuestions("Рисунки", {{kPicture.toStdString(), 1}});
    const QString path = s.folder.file(kPicture);
    if (before == "good") {
        s.folder.writePicture(kPicture, {80, 40});
    } else if (before == "folder") {
        QVERIFY(QDir().mkdir(path));
    } else if (before != "-") {
        s.folder.writeBytes(kPicture, before);
    }
    TrainerWindow form(s.folder.path(), &s.dialogs, s.clock);
    QVERIFY(showWindow(form));
    registerFor(form, s.dialogs, "1");
    QVERIFY(waitForPrefetch(form));
    QVERIFY(s.dialogs.messages.empty());

    if (after == "-") {
        QFile::remove(path);
    } else if (after != before) {
        s.folder.writeBytes(kPicture, after);
    }
    click(form, controls::nextButton);

    QCOMPARE(s.dialogs.messages.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(s.dialogs.messages[0].prompt),
             QString::fromStdString(texts::pictureNotShown(kPicture.toStdString(), reason)));
    QCOMPARE(s.dialogs.messages[0].icon, quiz::MessageIcon::Exclamation);
    QCOMPARE(pictureWidth(form), 0);
    QCOMPARE(stageDifferences(form, Stage::Asking), QString());
}

// A pipe would keep a reader waiting until something writes to it: the window does not read one
// ahead, so that it neither waits for it before «Вопрос» nor when it closes.
void PicturePrefetchTest::pipeInThePicturesPlaceIsNotReadAhead() {
#ifdef Q_OS_UNIX
    Setting s;
    s.folder.writeQuestions("Рисунки", {{kPicture.toStdString(), 1}});
    const QByteArray pipe = QFile::encodeName(s.folder.file(kPicture));
    QCOMPARE(::mkfifo(pipe.constData(), 0600), 0);
    {
        TrainerWindow form(s.folder.path(), &s.dialogs, s.clock);
        QVERIFY(showWindow(form));
        registerFor(form, s.dialogs, "1");
        const bool ready = waitForPrefetch(form);
        if (!ready) {
            // Lets a reader stuck on the pipe see its end, so that the window can close.
            const int writer = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) {
                ::close(writer);
            }
        }
        QVERIFY(ready);
    }
    QVERIFY(s.dialogs.messages.empty());
#else
    QSKIP("pipes in a folder are a POSIX matter");
#endif
}

QTEST_MAIN(PicturePrefetchTest)
#include "picture_prefetch_test.moc"
