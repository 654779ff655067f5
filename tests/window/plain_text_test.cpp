// Texts from the question file and from the pupil are shown as they stand, never as rich text:
// the title, the message boxes (with their line breaks), the name field and the results panel.
#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <vector>

#include "fixed_clock.h"
#include "plain_text_check.h"
#include "qt_bridge/qt_path.h"
#include "question_folder.h"
#include "scripted_dialogs.h"
#include "window/control_names.h"
#include "window/start.h"
#include "window/trainer_window.h"
#include "window_driver.h"

using namespace testolet;
using namespace testolet::testing;

namespace {

// Markup of every sort that rich text would swallow.
const QString kMarkup = QStringLiteral("<p> и <b>сила</b> &amp; <img src=q1.png>");

// What one modal box showed.
struct SeenBox {
    QString text;
    bool plain = false;
};

// Answers every modal box as it opens: reads a message box and presses OK; reads the start
// dialog and leaves it; accepts a prompt with what it offers.
class ModalAnswerer : public QObject {
  public:
    std::vector<SeenBox> boxes;
    bool promptPlain = false;

    ModalAnswerer() {
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, &ModalAnswerer::answer);
        timer_.start();
    }

  private:
    void answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) {
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            auto* label = box->findChild<QLabel*>("qt_msgbox_label");
            boxes.push_back({box->text(), label && rendersAsPlainText(*label)});
            QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
        } else if (auto* reason = modal->findChild<QLabel*>("startReason")) {
            boxes.push_back({reason->text(), rendersAsPlainText(*reason)});
            QTest::mouseClick(modal->findChild<QPushButton*>("exitButton"), Qt::LeftButton);
        } else if (auto* buttons = modal->findChild<QDialogButtonBox*>()) {
            auto* prompt = modal->findChild<QLabel*>("promptText");
            promptPlain = prompt && rendersAsPlainText(*prompt);
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        }
    }

    QTimer timer_;
};

}  // namespace

class PlainTextTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void theTwinTellsRichTextFromPlain();
    void fileAndPupilTextsAreShownAsTheyStand();
    void startMessageShowsTheTitleAsItStands();

  private:
    QTemporaryDir home_;
};

// The last set the trainer remembers stays in this test's own home.
void PlainTextTest::initTestCase() {
    QVERIFY(home_.isValid());
    qputenv("XDG_CONFIG_HOME", home_.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", home_.filePath("data").toUtf8());
}

// The comparison the other tests rely on tells the two renderings apart.
void PlainTextTest::theTwinTellsRichTextFromPlain() {
    QLabel rich(QStringLiteral("Средний импульс ") + kMarkup);
    rich.setAttribute(Qt::WA_DontShowOnScreen);
    rich.resize(400, 60);
    QCOMPARE(rich.textFormat(), Qt::AutoText);
    QVERIFY(!rendersAsPlainText(rich));
    rich.setTextFormat(Qt::PlainText);
    QVERIFY(rendersAsPlainText(rich));
}

void PlainTextTest::fileAndPupilTextsAreShownAsTheyStand() {
    const QString title = QStringLiteral("Средний импульс ") + kMarkup;
    const QString picture = QStringLiteral("q<b>1</b>.png");
    const QString name = QStringLiteral("Петров <b>Пётр</b> &amp; <img src=q1.png><p>9А");
    QuestionFolder folder;
    folder.writeQuestions(title.toStdString(), {{picture.toStdString(), 1}});
    FixedClock clock;
    ModalAnswerer modals;
    TrainerWindow form(folder.path(), nullptr, clock);
    QVERIFY(showWindow(form));

    auto& label1 = control<QLabel>(form, controls::titleLabel);
    QCOMPARE(label1.text(), title);
    QVERIFY(rendersAsPlainText(label1));

    typeInto(form, controls::nameField, name);
    click(form, controls::registerButton);  // the count prompt offers 1
    QVERIFY(modals.promptPlain);
    QCOMPARE(control<QLineEdit>(form, controls::nameField).text(), name);

    click(form, controls::nextButton);  // the picture cannot be shown
    QCOMPARE(modals.boxes.size(), std::size_t{1});
    const SeenBox& box = modals.boxes[0];
    QVERIFY2(box.text.contains("«" + picture + "»"), qPrintable(box.text));
    QVERIFY2(box.text.contains(".\nТест продолжается без рисунка."), qPrintable(box.text));
    QVERIFY(box.plain);

    click(form, controls::answer1);
    click(form, controls::nextButton);  // graded: the record line goes to the journal
    click(form, controls::resultsButton);
    const QString list = control<QPlainTextEdit>(form, controls::resultsText).toPlainText();
    QVERIFY2(list.startsWith(name + " : "), qPrintable(list));
}

// A title with a comma and no quotes keeps the trainer's window closed; the start dialog quotes
// the title with its markup.
void PlainTextTest::startMessageShowsTheTitleAsItStands() {
    QuestionFolder folder;
    folder.writeBytes("Коды.txt",
                      QStringLiteral("<b>Механика</b>, 9 класс\r\nq1.png,1\r\n").toUtf8());
    ModalAnswerer modals;
    QVERIFY(startTrainer({"testolet", testolet::qtPath(folder.path())}) != 0);
    QCOMPARE(modals.boxes.size(), std::size_t{1});
    const SeenBox& box = modals.boxes[0];
    QVERIFY2(
        box.text.contains("строка 1: в названии теста «<b>Механика</b>, 9 класс» есть запятая"),
        qPrintable(box.text));
    QVERIFY(box.plain);
}

QTEST_MAIN(PlainTextTest)
#include "plain_text_test.moc"
