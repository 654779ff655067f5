// Picture1 after a picture that cannot be shown: back at its place and size, empty, so that an
// earlier picture larger than the area covers no other control any more.
#include <QFile>
#include <QLabel>
#include <QTest>

#include "question_folder.h"
#include "scripted_dialogs.h"
#include "three_questions.h"
#include "window/control_names.h"
#include "window/trainer_window.h"
#include "window_driver.h"

using namespace testolet;
using namespace testolet::testing;

namespace {

// The control a click at the centre of the named one reaches.
QString reachedAt(QWidget& form, const QString& name) {
    QWidget& target = control(form, name);
    const QWidget* hit = form.childAt(target.mapTo(&form, target.rect().center()));
    return hit ? hit->objectName() : QString();
}

}  // namespace

class PictureAreaTest : public QObject {
    Q_OBJECT

  private slots:
    void pictureThatCannotBeShownAfterALargeOneLeavesTheDesignArea_data();
    void pictureThatCannotBeShownAfterALargeOneLeavesTheDesignArea();
};

void PictureAreaTest::pictureThatCannotBeShownAfterALargeOneLeavesTheDesignArea_data() {
    QTest::addColumn<QByteArray>("secondPicture");  // "-" : the file is gone
    QTest::newRow("missing") << QByteArray("-");
    QTest::newRow("damaged") << QByteArray::fromHex("89504e470d0a1a0a0000000d49484452");
}

void PictureAreaTest::pictureThatCannotBeShownAfterALargeOneLeavesTheDesignArea() {
    QFETCH(QByteArray, secondPicture);
    Setting s;
    // Both questions name one file: whichever comes first finds the photo, the second finds
    // what is left of it.
    s.folder.writeQuestions("Фото", {{"фото.jpg", 1}, {"фото.jpg", 2}});
    s.folder.writePicture("фото.jpg", {1600, 1200}, "JPG");
    TrainerWindow form(s.folder.path(), &s.dialogs, s.clock);
    QVERIFY(showWindow(form));
    const QRect design = control(form, controls::questionPicture).geometry();
    QCOMPARE(design, QRect(40, 120, 649, 257));

    s.dialogs.replies = {"2"};
    typeInto(form, controls::nameField, "Смирнов");
    click(form, controls::registerButton);
    click(form, controls::nextButton);
    QCOMPARE(pictureWidth(form), 1600);
    QCOMPARE(reachedAt(form, controls::resultsButton), controls::questionPicture);  // covered
    QCOMPARE(reachedAt(form, controls::givenLabel), controls::questionPicture);

    click(form, controls::answer1);
    QVERIFY(QFile::remove(s.folder.file("фото.jpg")));
    if (secondPicture != "-") {
        s.folder.writeBytes("фото.jpg", secondPicture);
    }
    const QStringList countersBefore = counters(form);
    click(form, controls::nextButton);

    QCOMPARE(s.dialogs.messages.size(), std::size_t{1});
    QVERIFY2(s.dialogs.messages[0].prompt.find("фото.jpg") != std::string::npos,
             s.dialogs.messages[0].prompt.c_str());
    QCOMPARE(control(form, controls::questionPicture).geometry(), design);
    QCOMPARE(pictureWidth(form), 0);
    QCOMPARE(reachedAt(form, controls::resultsButton), controls::resultsButton);
    QCOMPARE(reachedAt(form, controls::givenLabel), controls::givenLabel);
    QCOMPARE(stageDifferences(form, Stage::Asking), QString());
    QCOMPARE(counters(form), countersBefore);

    click(form, controls::answer2);
    QCOMPARE(counters(form).at(0), QStringLiteral("2"));
    QCOMPARE(stageDifferences(form, Stage::AnsweredLast), QString());
}

QTEST_MAIN(PictureAreaTest)
#include "picture_area_test.moc"
