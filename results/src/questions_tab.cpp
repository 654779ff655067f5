/*
 * Shows per-question statistics for a set folder, with a picture pane, a CSV export and a
 * practice-set builder. Opening a folder starts one background read of the answers; that and each
 * filter change start a numbered round that counts the statistics and loads thumbnails. When a
 * round ends, its handler on the GUI thread drops it if a newer one has begun, and otherwise fills
 * the model, status line and picture pane. Both exports take the questions as the sorted table
 * lists them, so filter and sort order carry into the files.
 */
#include "results/questions_tab.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QResizeEvent>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <map>
#include <system_error>

#include "qt_bridge/qt_path.h"
#include "qt_bridge/qt_text.h"
#include "question_pictures.h"
#include "quiz/class_results/practice_set.h"
#include "quiz/class_results/question_statistics.h"
#include "quiz/class_results/results_csv.h"
#include "quiz/storage/text_file.h"
#include "quiz/text/error.h"
#include "quiz/text/file_path.h"
#include "results/question_table_model.h"

namespace testolet::results {
namespace {

namespace fs = std::filesystem;

constexpr int kThumbnailSide = 48;

using Pictures = std::map<std::string, QuestionPicture>;

// What one round of work in the background gives the tab.
struct Figures {
    // The number of the round that made this result; the handler compares it with the latest one
    // started.
    std::uint64_t generation = 0;
    std::shared_ptr<const quiz::ClassAnswers> answers;
    std::shared_ptr<const Pictures> pictures;
    std::vector<QuestionRow> rows;
    std::size_t counted = 0;  // answers under the filter
};

using Answers = std::shared_ptr<const quiz::ClassAnswers>;

// A QuizError becomes a failure entry in an otherwise empty result, so the rounds waiting on it
// get a usable pointer and the tab can show the message in its status line.
Answers readAnswers(const fs::path& folder) {
    try {
        return std::make_shared<const quiz::ClassAnswers>(quiz::readClassAnswers(folder));
    } catch (const quiz::QuizError& error) {
        auto failed = std::make_shared<quiz::ClassAnswers>();
        failed->failures.push_back({quiz::textOf(folder), error.what()});
        return failed;
    }
}

// The folder's answers are read once, by the first round after it was opened; later rounds
// wait for them.
Figures workOut(std::uint64_t generation, fs::path folder, quiz::RecordFilter filter,
                QFuture<Answers> loading, std::shared_ptr<const Pictures> known) {
    Figures figures;
    figures.generation = generation;
    // Blocks this worker thread, not the window, until the folder has been read; for later rounds
    // the result is already there.
    const Answers answers = loading.result();
    figures.answers = answers;
    // One set bound is enough to count as filtering. Without a filter the statistics run over all
    // the answers directly, with no list of pointers to build.
    const bool filtered = !filter.text.empty() || filter.from || filter.to;
    std::vector<quiz::QuestionStatistics> questions;
    if (filtered) {
        const std::vector<const quiz::AnsweredQuestion*> kept =
            quiz::answersPassing(answers->answers, filter);
        figures.counted = kept.size();
        questions = quiz::questionStatistics(kept);
    } else {
        figures.counted = answers->answers.size();
        questions = quiz::questionStatistics(answers->answers);
    }
    // Works on a copy, since the map passed in is shared with the tab and may be in use by another
    // round.
    auto pictures = std::make_shared<Pictures>(known ? *known : Pictures());
    for (quiz::QuestionStatistics& q : questions) {
        auto found = pictures->find(q.picture);
        // Several versions of a question can share one picture, which is then read once. A failed
        // read is kept too, so it is not tried again until the folder is reopened.
        if (found == pictures->end()) {
            found =
                pictures->emplace(q.picture, readQuestionPicture(folder, q.picture, kThumbnailSide))
                    .first;
        }
        QuestionRow row;
        row.thumbnail = found->second.image;
        row.pictureFailure = found->second.failure;
        // A picture counts as changed only when both hashes are known: an unreadable file, or an
        // answer log without a hash, proves nothing.
        row.pictureChanged = !found->second.hash.empty() && !q.pictureHash.empty() &&
                             found->second.hash != q.pictureHash;
        // Moved last, because the lines above still read the picture name and hash from q.
        row.figures = std::move(q);
        figures.rows.push_back(std::move(row));
    }
    figures.pictures = pictures;
    return figures;
}

// Plain text keeps file names and messages from being taken for markup; the text can be selected
// so that it can be copied.
QLabel* plainLabel() {
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

// The state of the background work, touched on the GUI thread; the workers get copies of what they
// need.
struct QuestionsTab::Work {
    // Raised by one for each round started, so it names the newest round.
    std::uint64_t generation = 0;
    // The newest round whose result is on the screen. It equals generation when nothing is
    // pending, which includes the time before a folder is first opened (0 and 0).
    std::uint64_t shown = 0;
    // The future of the newest round only; a round that was overtaken runs on, and its result is
    // dropped.
    QFuture<Figures> last;
    // The single read of the current folder's answers, shared by its rounds.
    QFuture<Answers> loading;
    // The thumbnails from the last round shown, handed to the next one as a starting point; null
    // after a folder is opened.
    std::shared_ptr<const Pictures> pictures;
};

QuestionsTab::QuestionsTab(QWidget* parent)
    : QWidget(parent),
      work_(std::make_unique<Work>()),
      statusLabel_(plainLabel()),
      model_(new QuestionTableModel(this)),
      sorted_(new QSortFilterProxyModel(this)),
      table_(new QTableView),
      pictureLabel_(new QLabel),
      pictureCaption_(plainLabel()),
      csvButton_(new QPushButton(QStringLiteral("Таблица по вопросам в CSV…"))),
      practiceButton_(new QPushButton(QStringLiteral("Набор для тренировки…"))) {
    setObjectName(QStringLiteral("questionsTab"));
    statusLabel_->setObjectName(QStringLiteral("questionsStatus"));
    sorted_->setSourceModel(model_);
    sorted_->setSortRole(QuestionTableModel::kSortRole);
    sorted_->setSortLocaleAware(true);
    table_->setObjectName(QStringLiteral("questionsTable"));
    table_->setModel(sorted_);
    table_->setSortingEnabled(true);
    // The questions answered right least often come first, and this is also the order the exports
    // use until the user picks another column.
    table_->sortByColumn(QuestionTableModel::ShareRight, Qt::AscendingOrder);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setIconSize(QSize(kThumbnailSide, kThumbnailSide));
    table_->setWordWrap(true);
    table_->verticalHeader()->setDefaultSectionSize(kThumbnailSide + 6);
    table_->horizontalHeader()->setStretchLastSection(true);
    // Connected after setModel because the view gets its selection model there; setting another
    // model later would leave this connection on the old one.
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &QuestionsTab::showSelectedPicture);

    pictureLabel_->setObjectName(QStringLiteral("questionPicture"));
    pictureLabel_->setAlignment(Qt::AlignCenter);
    pictureLabel_->setMinimumSize(240, 180);
    pictureCaption_->setObjectName(QStringLiteral("questionPictureCaption"));
    auto* side = new QWidget;
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    // The label ignores its pixmap's size. Otherwise a large picture would push the layout wider,
    // and a picture scaled to the label would in turn fix the label's size.
    pictureLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    sideLayout->addWidget(pictureLabel_, 1);
    sideLayout->addWidget(pictureCaption_);

    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(table_);
    splitter->addWidget(side);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);

    csvButton_->setObjectName(QStringLiteral("questionsCsvButton"));
    connect(csvButton_, &QPushButton::clicked, this, &QuestionsTab::exportCsv);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(statusLabel_, 1);
    bottom->addWidget(practiceButton_);
    bottom->addWidget(csvButton_);
    practiceButton_->setObjectName(QStringLiteral("practiceSetButton"));
    practiceButton_->setToolTip(QStringLiteral(
        "Новая папка набора из вопросов, в которых отобранные ученики ошибаются чаще всего"));
    connect(practiceButton_, &QPushButton::clicked, this, &QuestionsTab::askForPracticeSet);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(bottom);
    // Nothing is selected yet, so this puts the hint into the caption.
    showSelectedPicture();
}

QuestionsTab::~QuestionsTab() {
    work_->last.waitForFinished();  // the background work reads the folder given to it
    work_->loading.waitForFinished();
}

void QuestionsTab::openFolder(const fs::path& folder) {
    folder_ = folder;
    // Thumbnails are stored under names relative to the folder, so the same name in the new folder
    // may be another picture.
    work_->pictures.reset();
    // Must be set before startFigures, which hands this future to the round.
    work_->loading = QtConcurrent::run(readAnswers, folder);
    startFigures();
}

void QuestionsTab::setFilter(const quiz::RecordFilter& filter) {
    filter_ = filter;
    // A filter set before a folder is opened is kept and applies to the first round.
    if (!folder_.empty()) {
        startFigures();
    }
}

void QuestionsTab::startFigures() {
    // From here on the results of earlier rounds are out of date, even if they are still being
    // worked out.
    const std::uint64_t generation = ++work_->generation;
    statusLabel_->setText(QStringLiteral("Журнал ответов читается…"));
    auto* watcher = new QFutureWatcher<Figures>(this);
    // The handler is connected before the future is set below, so a round that ends at once is not
    // missed. The tab is the context object, so the handler runs on its thread and not after its
    // destruction.
    connect(watcher, &QFutureWatcher<Figures>::finished, this, [this, watcher] {
        const Figures figures = watcher->result();
        watcher->deleteLater();
        // If the filter changes twice, rounds 4 and 5 may both run; when 4 ends, generation is 5
        // and its rows are dropped, whichever finishes first.
        if (figures.generation != work_->generation) {
            return;  // a later folder or filter is being worked out
        }
        answers_ = figures.answers;
        work_->pictures = figures.pictures;
        const std::size_t questions = figures.rows.size();
        // The reset clears the table's current row without a currentRowChanged signal, which is
        // why showSelectedPicture is called by hand further down.
        model_->setRows(std::vector<QuestionRow>(figures.rows));
        table_->resizeColumnsToContents();
        QStringList lines;
        lines << QStringLiteral("Вопросов: %1, ответов: %2 из %3")
                     .arg(questions)
                     .arg(figures.counted)
                     .arg(answers_->answers.size());
        for (const quiz::SourceFailure& failure : answers_->failures) {
            lines << qtText(failure.message);
        }
        if (!answers_->skipped.empty()) {
            QStringList skipped;
            for (const quiz::SkippedClassLine& line : answers_->skipped) {
                skipped << QStringLiteral("«%1», строка %2: %3")
                               .arg(qtText(line.source))
                               .arg(line.line.line)
                               .arg(qtText(line.line.reason));
                // Five reasons at most are spelled out. With 12 skipped lines the text gives the
                // total 12, five reasons and then an ellipsis.
                if (skipped.size() == 5) {
                    break;
                }
            }
            lines << QStringLiteral("Строк журнала ответов не прочитано: %1 (%2%3)")
                         .arg(answers_->skipped.size())
                         .arg(skipped.join(QStringLiteral("; ")))
                         .arg(answers_->skipped.size() > 5 ? QStringLiteral("; …") : QString());
        }
        // An empty result is explained as a log not yet written only if no failure was reported;
        // otherwise the failure text above says why.
        if (answers_->sources.empty() && answers_->failures.empty()) {
            lines << QStringLiteral(
                "Журнала ответов «Ответы.csv» ещё нет: он пишется при каждой оценке теста.");
        }
        statusLabel_->setText(lines.join(QLatin1Char('\n')));
        // Set before the signals go out, so a slot that calls waitUntilShown returns at once.
        work_->shown = figures.generation;
        showSelectedPicture();
        emit titleChanged(QStringLiteral("Вопросы (%1)").arg(questions));
        emit questionsShown();
    });
    // The arguments are copied into the task, so the worker never reads folder_ or filter_ while
    // the GUI thread changes them.
    work_->last =
        QtConcurrent::run(workOut, generation, folder_, filter_, work_->loading, work_->pictures);
    watcher->setFuture(work_->last);
}

// Waiting for the future is not enough, because the handler that fills the table runs from the
// event loop, so events are processed until it has. If an event starts a newer round, generation
// moves on and the loop waits for that one.
void QuestionsTab::waitUntilShown() {
    while (work_->shown != work_->generation) {
        work_->last.waitForFinished();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
}

// Walks the proxy's rows, not the model's, so the questions come in the order seen on the screen.
std::vector<quiz::QuestionStatistics> QuestionsTab::shownQuestions() const {
    std::vector<quiz::QuestionStatistics> questions;
    for (int row = 0; row < sorted_->rowCount(); ++row) {
        const int source = sorted_->mapToSource(sorted_->index(row, 0)).row();
        questions.push_back(model_->rows()[static_cast<std::size_t>(source)].figures);
    }
    return questions;
}

void QuestionsTab::showSelectedPicture() {
    const QModelIndex current = table_->selectionModel()->currentIndex();
    // The view's index belongs to the sorted proxy; using its row on the model directly would pick
    // another question once the table is sorted.
    const int row = current.isValid() ? sorted_->mapToSource(current).row() : -1;
    if (row < 0 || row >= model_->rowCount()) {
        picture_ = QImage();
        fitPicture();
        pictureCaption_->setText(
            QStringLiteral("Выберите вопрос в таблице, чтобы увидеть рисунок."));
        return;
    }
    const QuestionRow& chosen = model_->rows()[static_cast<std::size_t>(row)];
    // Read afresh from disk at full size, since the cached images are only thumbnails. Name, hash
    // and image therefore describe the file as it is at this moment.
    const QuestionPicture picture = readQuestionPicture(folder_, chosen.figures.picture);
    QString caption = qtText(chosen.figures.picture);
    // The full-size image is kept so that each resize scales from it and not from an already
    // reduced copy.
    picture_ = picture.image;
    fitPicture();
    if (picture.image.isNull()) {
        caption += QStringLiteral(": ") + picture.failure;
    } else {
        if (picture.hash != chosen.figures.pictureHash && !chosen.figures.pictureHash.empty()) {
            caption += QStringLiteral(
                ": рисунок изменён с тех пор, как на эту версию отвечали; показан нынешний");
        }
    }
    const QString flags = flagsText(chosen.figures);
    if (!flags.isEmpty()) {
        caption += QStringLiteral("\nЗамечания: ") + flags;
    }
    pictureCaption_->setText(caption);
}

// The picture at its own size, or smaller to fit the room beside the table.
void QuestionsTab::fitPicture() {
    if (picture_.isNull()) {
        pictureLabel_->clear();
        return;
    }
    const QSize room = pictureLabel_->size();
    // A 1200x800 picture in a 600x600 label is shown at 600x400, while a 300x200 one stays as it
    // is. A label that has no area yet gets the picture unscaled.
    const bool fits = picture_.width() <= room.width() && picture_.height() <= room.height();
    pictureLabel_->setPixmap(QPixmap::fromImage(
        fits || room.isEmpty()
            ? picture_
            : picture_.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void QuestionsTab::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitPicture();
}

// Returns an empty string on success and otherwise the message to show, so it can be used without
// a dialog.
QString QuestionsTab::writeCsv(const QString& path) const {
    const fs::path target = fsPath(path);
    std::error_code error;
    // A bare file name has an empty parent, which equivalent() could not look up; "." stands for
    // the current directory.
    const fs::path parent = target.parent_path().empty() ? "." : target.parent_path();
    // Compares the files on disk, not the spelling of their paths, so another route to the log or
    // its archive is recognised as well. When a path doesn't exist yet the call sets error and
    // gives false, and writing goes on.
    if (fs::equivalent(target, quiz::pathIn(folder_, quiz::kAnswerLogFileName), error) ||
        fs::equivalent(parent, quiz::pathIn(folder_, quiz::kJournalArchiveFolderName), error)) {
        return QStringLiteral(
                   "Файл «%1» — журнал ответов или его архив; таблица в него не пишется, "
                   "выберите другое имя.")
            .arg(path);
    }
    try {
        quiz::writeCsvFile(target, quiz::questionStatisticsCsv(shownQuestions()), folder_);
        return {};
    } catch (const quiz::QuizError& failure) {
        return qtText(failure.what());
    }
}

// Draws on the questions in the table under the current filter, not on the whole log. A negative
// count is raised to 0 before the cast, which would otherwise turn it into a huge number. An empty
// result means success.
QString QuestionsTab::makePracticeSet(const fs::path& target, const QString& title,
                                      int count) const {
    try {
        const std::vector<quiz::Question> questions = quiz::hardestQuestions(
            folder_, shownQuestions(), static_cast<std::size_t>(std::max(count, 0)));
        quiz::writePracticeSet(folder_, target, utf8Text(title), questions);
        return {};
    } catch (const quiz::QuizError& failure) {
        return qtText(failure.what());
    }
}

void QuestionsTab::askForPracticeSet() {
    const auto box = [this](QMessageBox::Icon icon, const QString& title, const QString& message) {
        QMessageBox shown(icon, title, message, QMessageBox::Ok, this);
        shown.setTextFormat(Qt::PlainText);
        shown.exec();
    };
    if (model_->rowCount() == 0) {
        box(QMessageBox::Information, QStringLiteral("Набор для тренировки"),
            QStringLiteral("В таблице нет вопросов: набирать не из чего."));
        return;
    }
    bool accepted = false;
    // The limits follow the table: 7 rows offer 7 by default and at most 7, while 250 rows offer
    // 10 and at most 100. The early return above keeps the upper limit from falling below 1.
    const int count = QInputDialog::getInt(
        this, QStringLiteral("Набор для тренировки"),
        QStringLiteral("Сколько вопросов, в которых отобранные ученики ошибаются чаще всего?"),
        std::min(10, model_->rowCount()), 1, std::min(100, model_->rowCount()), 1, &accepted);
    if (!accepted) {
        return;
    }
    const QString title = QInputDialog::getText(
        this, QStringLiteral("Набор для тренировки"), QStringLiteral("Название набора:"),
        QLineEdit::Normal, QStringLiteral("Тренировка: трудные вопросы"), &accepted);
    // A title made of spaces alone ends the dialog just as cancelling does, with nothing written.
    if (!accepted || title.trimmed().isEmpty()) {
        return;
    }
    const QString chosen =
        QFileDialog::getExistingDirectory(this, QStringLiteral("Пустая папка для нового набора"));
    if (chosen.isEmpty()) {
        return;
    }
    const QString failure = makePracticeSet(fsPath(chosen), title.trimmed(), count);
    if (failure.isEmpty()) {
        box(QMessageBox::Information, QStringLiteral("Набор для тренировки"),
            QStringLiteral("Набор «%1» записан в папку «%2». Откройте её в тренажёре.")
                .arg(title.trimmed(), chosen));
    } else {
        box(QMessageBox::Warning, QStringLiteral("Набор не создан"), failure);
    }
}

void QuestionsTab::exportCsv() {
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Таблица по вопросам"),
                                                      QStringLiteral("Вопросы.csv"),
                                                      QStringLiteral("Таблица CSV (*.csv)"));
    if (path.isEmpty()) {
        return;
    }
    // Only a failure is reported; after a successful export no message appears.
    const QString failure = writeCsv(path);
    if (!failure.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Таблица не записана"), failure,
                        QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
}

}  // namespace testolet::results
