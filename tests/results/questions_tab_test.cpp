// The tab «Вопросы» of the results window on a set folder with an answer log and pictures:
// the rows and their thumbnails, sorting, the pupil table's filter, the picture of the row
// chosen, a picture changed since, a name that leads out of the folder, plain text, the export
// and its refusal of the log, and that the folder is left as it was.
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <map>

#include "qt_bridge/qt_path.h"
#include "quiz/journal/answer_log.h"
#include "quiz/questions/question_file_writer.h"
#include "quiz/session/quiz.h"
#include "results/question_table_model.h"
#include "results/questions_tab.h"
#include "results/results_window.h"

namespace fs = std::filesystem;
using testolet::results::QuestionsTab;
using testolet::results::QuestionTableModel;
using testolet::results::ResultsWindow;

namespace {

// Binary mode matters here because whole files, pictures among them, are compared byte for byte.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Maps each path found to its contents, so comparing two snapshots reveals a file added, removed
// or altered. QDir::System brings in entries such as broken links.
std::map<QString, QByteArray> snapshot(const QString& folder) {
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // A directory cannot be opened as a file; it gets a fixed marker, so its presence is still
        // compared.
        files[path] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<other>");
    }
    return files;
}

// The trainer's core loads a set without asking anything.
struct NoDialogs : quiz::Dialogs {
    void showMessage(const std::string&, quiz::MessageIcon, const std::string&) override {}
    // An empty answer lets the caller go on at once instead of waiting for input.
    std::string askText(const std::string&, const std::string&, const std::string&) override {
        return {};
    }
};

// One flat colour makes a picture recognisable from a single pixel, and PNG is lossless, so the
// colour can be compared exactly after loading.
void savePicture(const fs::path& path, QColor colour, QSize size = {200, 100}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(testolet::qtPath(path), "PNG"));
}

}  // namespace

// Qt Test calls init() before each test, so every test has a fresh folder and may alter it freely.
// The tests call open() themselves, after they have added or changed files.
class QuestionsTabTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void rowsThumbnailsSortingAndThePictureOfTheRowChosen();
    void thePupilTablesFilterCountsOnlyItsAnswers();
    void aPictureChangedSinceOrLeadingOutIsToldApart();
    void theTableIsExportedAndTheLogRefusedAsItsTarget();
    void thePupilChosenHasTheQuestionsTheyGotWrongMostRecentFirst();
    void thePracticeSetHoldsTheQuestionsMissedMostAndLoadsInTheTrainer();

  private:
    // Dereferences the search result directly, so it may be called only after open() has made the
    // window.
    QuestionsTab& tab() { return *window_->findChild<QuestionsTab*>("questionsTab"); }
    int rowOf(const std::string& picture) const;
    void open();

    std::unique_ptr<QTemporaryDir> dir_;
    fs::path folder_;
    // Declared after dir_, so at the end the window is destroyed before the folder it has open is
    // deleted.
    std::unique_ptr<ResultsWindow> window_;
};

// Two classes: every pupil of 9А answers «a.png» (key 1) right, every pupil of 9Б wrong;
// «b.png» (key 2) is missed by all but one; the third picture's name is HTML and leads nowhere.
void QuestionsTabTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    folder_ = testolet::fsPath(dir_->path());
    savePicture(folder_ / "a.png", Qt::red);
    savePicture(folder_ / "b.png", Qt::blue, {400, 800});
    // The log starts with the UTF-8 byte order mark, followed by the header line and then the
    // answers.
    std::string log = "\xEF\xBB\xBF" + quiz::answerLogHeader();
    for (int pupil = 0; pupil < 12; ++pupil) {
        const std::string name = "Ученик " + std::to_string(pupil) + (pupil < 6 ? " 9А" : " 9Б");
        // Pupils with an even number answer on the 1st and those with an odd number on the 10th,
        // so pupil 7 has the later date.
        const std::string date = pupil % 2 == 0 ? "01.12.2026" : "10.12.2026";
        // The values after the picture's hash are the key, the answer given, whether the answer
        // was revealed, and the seconds taken. Six of twelve answer 1, so the share right is 50,0.
        log += quiz::answerLogLine({date, "9:00:00", name, "Физика", 1, "a.png",
                                    quiz::pictureContentHash(folder_ / "a.png"), 1,
                                    pupil < 6 ? 1 : 3, false, 5});
        // Eleven of twelve choose 4 against the key 2, which is 91,7 percent for that option;
        // pupil 3 alone has the answer revealed.
        log += quiz::answerLogLine({date, "9:00:00", name, "Физика", 2, "b.png",
                                    quiz::pictureContentHash(folder_ / "b.png"), 2,
                                    pupil == 0 ? 2 : 4, pupil == 3, 20});
        // Everyone gets this one right in one second, which puts it last when the hardest come
        // first. The hash is empty because there is no such picture.
        log += quiz::answerLogLine(
            {date, "9:00:00", name, "Физика", 3, "<b>жирно</b>.png", "", 3, 3, false, 1});
    }
    std::ofstream(folder_ / quiz::kAnswerLogFileName, std::ios::binary) << log;
}

// Files must be in place before this call. The wait comes last so that the checks read finished
// figures, not a table still being filled.
void QuestionsTabTest::open() {
    window_ = std::make_unique<ResultsWindow>();
    window_->openFolder(folder_);
    tab().waitUntilShown();
}

// Gives a row of the tab's model, to be used with model.index(); the order on the screen is read
// through shownQuestions(). An unknown picture gives -1.
int QuestionsTabTest::rowOf(const std::string& picture) const {
    const auto& rows = window_->findChild<QuestionsTab*>("questionsTab")->model().rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].figures.picture == picture) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void QuestionsTabTest::rowsThumbnailsSortingAndThePictureOfTheRowChosen() {
    // Taken before the window exists, so the comparison at the end covers opening, sorting and
    // showing pictures.
    const auto before = snapshot(dir_->path());
    open();
    auto* tabs = window_->findChild<QTabWidget*>("detailTabs");
    QCOMPARE(tabs->tabText(tabs->indexOf(&tab())), QStringLiteral("Вопросы (3)"));
    const QuestionTableModel& model = tab().model();
    QCOMPARE(model.rowCount(), 3);
    const int a = rowOf("a.png");
    const int b = rowOf("b.png");
    QCOMPARE(model.data(model.index(a, QuestionTableModel::ShareRight), Qt::DisplayRole).toString(),
             QStringLiteral("50,0"));
    QCOMPARE(model.data(model.index(b, QuestionTableModel::Option4), Qt::DisplayRole).toString(),
             QStringLiteral("91,7"));
    QCOMPARE(model.data(model.index(b, QuestionTableModel::Revealed), Qt::DisplayRole).toInt(), 1);
    // The remark is due because the wrong answer 4 was chosen eleven times and the right answer 2
    // once.
    QVERIFY(model.data(model.index(b, QuestionTableModel::Flags), Qt::DisplayRole)
                .toString()
                .contains(QStringLiteral("неверный ответ 4 (Г) выбирают чаще верного 2 (Б)")));
    // Thumbnails: at most 48 pixels on a side, the picture's own colour.
    const QImage thumbnail =
        model.data(model.index(b, QuestionTableModel::Picture), Qt::DecorationRole).value<QImage>();
    QVERIFY(!thumbnail.isNull());
    // The picture is 400 by 800: scaling the longer side to 48 makes the shorter one 400 * 48 /
    // 800 = 24, so the proportions are kept.
    QCOMPARE(thumbnail.size(), QSize(24, 48));
    QCOMPARE(thumbnail.pixelColor(10, 20), QColor(Qt::blue));

    // Sorted by share right, hardest first; then by the column the teacher clicks.
    auto* table = window_->findChild<QTableView*>("questionsTable");
    // Asks the tab anew at each call, so the same lambda serves after every sort.
    const auto shownPictures = [&] {
        std::vector<std::string> pictures;
        for (const auto& q : tab().shownQuestions()) {
            pictures.push_back(q.picture);
        }
        return pictures;
    };
    // The shares right are 1/12, 6/12 and 12/12, in that order.
    QCOMPARE(shownPictures(), (std::vector<std::string>{"b.png", "a.png", "<b>жирно</b>.png"}));
    // The medians are 20, 5 and 1 seconds, so descending order happens to match the order by
    // share; the sort by name below is the one that moves rows.
    table->sortByColumn(QuestionTableModel::MedianSeconds, Qt::DescendingOrder);
    QCOMPARE(shownPictures(), (std::vector<std::string>{"b.png", "a.png", "<b>жирно</b>.png"}));
    // «<» has a lower character code than «a», so the HTML name comes first.
    table->sortByColumn(QuestionTableModel::Picture, Qt::AscendingOrder);
    QCOMPARE(shownPictures().front(), std::string("<b>жирно</b>.png"));

    // The row chosen shows its picture beside the table, fitted, with its name as plain text.
    window_->resize(1200, 900);
    window_->show();
    tabs->setCurrentWidget(&tab());
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    auto* picture = window_->findChild<QLabel*>("questionPicture");
    auto* caption = window_->findChild<QLabel*>("questionPictureCaption");
    table->selectRow(2);  // b.png, by name after «<b>…» and «a.png»
    QCOMPARE(tab().shownQuestions()[2].picture, std::string("b.png"));
    QVERIFY(!picture->pixmap().isNull());
    // The source is 800 pixels high; staying within the label shows that it was scaled down.
    QVERIFY(picture->pixmap().height() <= picture->height());
    // The middle pixel keeps clear of the edges, where scaling could blend colours.
    QCOMPARE(picture->pixmap().toImage().pixelColor(picture->pixmap().width() / 2,
                                                    picture->pixmap().height() / 2),
             QColor(Qt::blue));
    QVERIFY(caption->text().startsWith(QStringLiteral("b.png\nЗамечания: ")));
    // Row 0 has no picture file. The caption must say so, and the blue picture of the previous row
    // must be gone.
    table->selectRow(0);
    // With automatic format detection the label could take the tags in this name for markup.
    QCOMPARE(caption->textFormat(), Qt::PlainText);
    QVERIFY2(caption->text().startsWith(QStringLiteral("<b>жирно</b>.png: рисунка нет")),
             qPrintable(caption->text()));
    QVERIFY(picture->pixmap().isNull());
    QCOMPARE(snapshot(dir_->path()), before);
}

void QuestionsTabTest::thePupilTablesFilterCountsOnlyItsAnswers() {
    open();
    auto* filter = window_->findChild<QLineEdit*>("filterEdit");
    // Typed in small letters to match the class «9А»; the field belongs to the pupil table, yet
    // the questions are counted again from the pupils it leaves.
    filter->setText(QStringLiteral("9а"));
    // Changing the filter has the figures worked out again, so the test waits once more before
    // reading them.
    tab().waitUntilShown();
    const QuestionTableModel& model = tab().model();
    QCOMPARE(
        model.data(model.index(rowOf("a.png"), QuestionTableModel::Asked), Qt::DisplayRole).toInt(),
        6);
    // Class 9А answered this question without a mistake, so the share rises from 50,0 to 100,0.
    QCOMPARE(
        model.data(model.index(rowOf("a.png"), QuestionTableModel::ShareRight), Qt::DisplayRole)
            .toString(),
        QStringLiteral("100,0"));
    // Six pupils with three answers make 18, out of twelve pupils with 36.
    QVERIFY(window_->findChild<QLabel*>("questionsStatus")
                ->text()
                .startsWith(QStringLiteral("Вопросов: 3, ответов: 18 из 36")));
    // A filter that matches nobody must empty the table, not leave the previous figures standing.
    filter->setText(QStringLiteral("нет такого ученика"));
    tab().waitUntilShown();
    QCOMPARE(model.rowCount(), 0);
}

void QuestionsTabTest::aPictureChangedSinceOrLeadingOutIsToldApart() {
    // The log keeps the hash of the red picture from init(), so the same name now stands for
    // different contents.
    savePicture(folder_ / "a.png", Qt::green);  // a new version since the answers
    QTemporaryDir outside;
    savePicture(testolet::fsPath(outside.path()) / "secret.png", Qt::black);
    // The link's own name is harmless and lies inside the folder; what it points to lies outside,
    // so checking the name alone would not tell.
    fs::create_symlink(testolet::fsPath(outside.path()) / "secret.png", folder_ / "link.png");
    // Appending keeps the answers from init(). The last two values are left out and take their
    // defaults.
    std::ofstream(folder_ / quiz::kAnswerLogFileName, std::ios::binary | std::ios::app)
        << quiz::answerLogLine({"01.12.2026", "9:00:00", "Ян", "Физика", 1, "link.png", "x", 1, 1})
        << quiz::answerLogLine(
               {"01.12.2026", "9:00:00", "Ян", "Физика", 2, "../../etc/passwd", "y", 1, 1});
    open();
    const QuestionTableModel& model = tab().model();
    // The cell holds the name and, on a second line, the reason why the picture is not the one
    // answered.
    const auto shown = [&](const std::string& name) {
        return model.data(model.index(rowOf(name), QuestionTableModel::Picture), Qt::DisplayRole)
            .toString();
    };
    QCOMPARE(shown("a.png"), QStringLiteral("a.png\n(рисунок с тех пор изменён)"));
    QCOMPARE(shown("link.png"), QStringLiteral("link.png\n(рисунок — не обычный файл)"));
    QCOMPARE(shown("../../etc/passwd"),
             QStringLiteral("../../etc/passwd\n(имя рисунка ведёт за пределы папки набора)"));
    // A reason in the text is not enough: the linked picture must not be drawn as a thumbnail
    // either.
    QVERIFY(
        model.data(model.index(rowOf("link.png"), QuestionTableModel::Picture), Qt::DecorationRole)
            .isNull());
}

void QuestionsTabTest::theTableIsExportedAndTheLogRefusedAsItsTarget() {
    open();
    // Kept so that the refused export below can be shown to have left the log byte for byte as it
    // was.
    const std::string log = readFile(folder_ / quiz::kAnswerLogFileName);
    QTemporaryDir out;
    const QString target = out.filePath(QStringLiteral("Вопросы.csv"));
    // An empty string means the file was written; a refusal comes back as the message to show.
    QCOMPARE(tab().writeCsv(target), QString());
    const std::string csv = readFile(testolet::fsPath(target));
    // The byte order mark marks the file as UTF-8, and semicolons separate the columns.
    QVERIFY(csv.starts_with("\xEF\xBB\xBFРисунок;Версия;"));
    // In the table's order: the hardest first.
    QVERIFY(csv.find("\r\nb.png;1;") < csv.find("\r\na.png;1;"));
    QVERIFY(csv.find("\r\na.png;1;") < csv.find("\r\n<b>жирно</b>.png;1;"));

    // The target is the very log the table was counted from, so writing there would destroy its
    // source.
    const QString refused = tab().writeCsv(testolet::qtPath(folder_ / quiz::kAnswerLogFileName));
    QVERIFY(refused.contains(QStringLiteral("журнал ответов или его архив")));
    QCOMPARE(readFile(folder_ / quiz::kAnswerLogFileName), log);
}

void QuestionsTabTest::thePupilChosenHasTheQuestionsTheyGotWrongMostRecentFirst() {
    // Pupil 7 took a second, later test and missed «a.png» there again.
    std::ofstream(folder_ / quiz::kAnswerLogFileName, std::ios::binary | std::ios::app)
        << quiz::answerLogLine(
               {"15.12.2026", "8:00:00", "ученик 7 9 б", "Физика", 1, "a.png", "", 1, 2, true, 3});
    // The journal puts this one pupil into the pupil table as row 0. The added answer spells the
    // name as «ученик 7 9 б», so finding it also shows that spellings are brought together.
    std::ofstream(folder_ / "Результаты.txt", std::ios::binary)
        << "\"Ученик 7 9Б : вопросов - 3(верно -1) - оценка 2  (10.12.2026  9:00:00)\"\r\n";
    open();
    auto* pupils = window_->findChild<QTableView*>("pupilTable");
    auto* wrong = window_->findChild<QTableWidget*>("wrongAnswersTable");
    QCOMPARE(wrong->rowCount(), 0);  // no pupil chosen
    pupils->selectRow(0);
    // Joins a row's cells with bars, so one comparison checks every column, the empty ones
    // included.
    const auto row = [&](int r) {
        QStringList cells;
        for (int c = 0; c < wrong->columnCount(); ++c) {
            cells << wrong->item(r, c)->text();
        }
        return cells.join(QLatin1Char('|'));
    };
    // Two mistakes from the first test and one from the second; the third question was answered
    // right and is not listed.
    QCOMPARE(wrong->rowCount(), 3);
    QCOMPARE(row(0), QStringLiteral("15.12.2026|8:00:00|a.png|2 (Б)|1 (А)|нажат|3,0|Физика"));
    // This row and the next have the same date and time, and question 2 is expected before
    // question 1. The empty cell means the answer was not revealed.
    QCOMPARE(row(1), QStringLiteral("10.12.2026|9:00:00|b.png|4 (Г)|2 (Б)||20,0|Физика"));
    QCOMPARE(row(2), QStringLiteral("10.12.2026|9:00:00|a.png|3 (В)|1 (А)||5,0|Физика"));
}

void QuestionsTabTest::thePracticeSetHoldsTheQuestionsMissedMostAndLoadsInTheTrainer() {
    // The set's own question file lists two pictures with their keys and leaves out the third,
    // which is known from the log alone.
    std::ofstream(folder_ / "Коды.txt", std::ios::binary)
        << quiz::formatQuestionFile({"Физика", {{"a.png", 1, 0}, {"b.png", 2, 0}}});
    open();
    // Taken after the question file is written and the window is open, so the comparison below is
    // about making the practice set.
    const auto before = snapshot(dir_->path());
    QTemporaryDir out;
    const fs::path target = testolet::fsPath(out.path()) / "Тренировка";
    // Three rows, of which «<b>жирно</b>.png» is not in the set: two questions, hardest first.
    QCOMPARE(tab().makePracticeSet(target, QStringLiteral("Трудное"), 3), QString());
    // Declared before the trainer, so it is still there for as long as the trainer exists.
    NoDialogs dialogs;
    quiz::Quiz trainer(dialogs, target);
    QCOMPARE(trainer.loadQuestionFile(), std::string("Трудное"));
    QCOMPARE(trainer.questionTotal(), std::int16_t{2});
    // Questions are numbered from 1. The most missed one comes first, so what was question 2 is
    // now question 1.
    QCOMPARE(trainer.pictureFile(1), std::string("b.png"));
    // The key 2 must move together with its picture when the questions are renumbered.
    QCOMPARE(trainer.rightAnswer(1), std::int16_t{2});
    QCOMPARE(trainer.pictureFile(2), std::string("a.png"));
    // The picture is copied unchanged, not saved anew, so its bytes are the same as in the set.
    QCOMPARE(readFile(target / "b.png"), readFile(folder_ / "b.png"));
    QCOMPARE(snapshot(dir_->path()), before);
    // The folder now holds the set just made, so a second attempt is refused instead of mixing two
    // sets.
    QVERIFY(tab()
                .makePracticeSet(target, QStringLiteral("Трудное"), 1)
                .contains(QStringLiteral("не пуста")));
}

// Makes main() with a QApplication; the moc output must be included below it, as the class lives
// in this source file.
QTEST_MAIN(QuestionsTabTest)
#include "questions_tab_test.moc"
