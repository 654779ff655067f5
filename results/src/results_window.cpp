/*
 * Turns a folder's journal and name decisions into a table of pupils with detail tabs. What was
 * read is stored by showFolder, summed into pupils by summarise and narrowed to rows by
 * applyFilter, which ends by refreshing the tabs for the current pupil. A change of journal,
 * decisions or dates needs summarise and then applyFilter, while the text and the least number of
 * tests only pick again from the sums already made. The table looks at the model through a sorting
 * proxy, so its row numbers must be mapped to the source before they index the model. Charts out
 * of sight may be left stale and drawn when their tab is opened.
 */
#include "results/results_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "detail_tables.h"
#include "grade_charts.h"
#include "pupil_decisions_panel.h"
#include "qt_bridge/qt_path.h"
#include "qt_bridge/qt_text.h"
#include "quiz/class_results/pupil_suggestions.h"
#include "quiz/text/error.h"
#include "quiz/text/file_path.h"
#include "results/pupil_table_model.h"
#include "results/questions_tab.h"
#include "wrong_answers_table.h"

namespace testolet::results {
namespace {

// An unchecked box leaves its end of the range open: the date still standing in the disabled edit
// is ignored.
std::optional<quiz::CalendarDate> dateFrom(const QCheckBox* check, const QDateEdit* edit) {
    if (!check->isChecked()) {
        return std::nullopt;
    }
    const QDate date = edit->date();
    return quiz::CalendarDate{date.year(), date.month(), date.day()};
}

}  // namespace

// The widgets start without a parent and get one when they are put into the layouts, the splitter
// or the tabs. The two models are never put into any of these, so they are given this window as
// parent at once.
ResultsWindow::ResultsWindow(QWidget* parent)
    : QMainWindow(parent),
      folderLabel_(new QLabel),
      failuresLabel_(new QLabel),
      loading_(new QWidget),
      loadProgress_(new QProgressBar),
      filterEdit_(new QLineEdit),
      fromCheck_(new QCheckBox(QStringLiteral("с"))),
      fromDate_(new QDateEdit),
      toCheck_(new QCheckBox(QStringLiteral("по"))),
      toDate_(new QDateEdit),
      minTests_(new QSpinBox),
      countLabel_(new QLabel),
      pupilModel_(new PupilTableModel(this)),
      sortedPupils_(new QSortFilterProxyModel(this)),
      pupilTable_(new QTableView),
      tabs_(new QTabWidget),
      testsTable_(pupilTestsTable()),
      charts_(new GradeCharts),
      otherLinesTable_(otherLinesTable()),
      questionsTab_(new QuestionsTab),
      wrongAnswersTable_(wrongAnswersTable()),
      decisionsPanel_(new PupilDecisionsPanel) {
    setWindowTitle(QStringLiteral("Результаты класса — Тестолёт"));
    for (QLabel* label : {folderLabel_, failuresLabel_, countLabel_}) {
        label->setTextFormat(Qt::PlainText);  // names from the folder are shown as they stand
    }
    folderLabel_->setObjectName(QStringLiteral("folderLabel"));
    folderLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    failuresLabel_->setObjectName(QStringLiteral("failuresLabel"));
    failuresLabel_->setWordWrap(true);
    failuresLabel_->setStyleSheet(
        QStringLiteral("QLabel { background: #FFE0E0; color: #800000; padding: 6px; }"));
    failuresLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    failuresLabel_->hide();

    // The proxy only orders the rows. Which pupils are there at all is decided by applyFilter
    // through the model's showRows, so no filter is set here.
    sortedPupils_->setSourceModel(pupilModel_);
    sortedPupils_->setSortRole(PupilTableModel::kSortRole);
    sortedPupils_->setSortLocaleAware(true);
    pupilTable_->setObjectName(QStringLiteral("pupilTable"));
    pupilTable_->setModel(sortedPupils_);
    pupilTable_->setSortingEnabled(true);
    pupilTable_->sortByColumn(PupilTableModel::Name, Qt::AscendingOrder);
    pupilTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
    pupilTable_->setSelectionMode(QAbstractItemView::ExtendedSelection);  // rows to merge
    compactRows(pupilTable_);
    // Must come after setModel, which gives the view a new selection model; a connection made
    // earlier would stay with the old one.
    connect(pupilTable_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &ResultsWindow::showSelectedPupil);

    tabs_->setObjectName(QStringLiteral("detailTabs"));
    // The first and third tabs are renamed by their numbers, 0 in showSelectedPupil and 2 in
    // showOtherLines, so a tab put in before them would shift the titles. The other renamed tabs
    // are found with indexOf.
    tabs_->addTab(testsTable_, QStringLiteral("Тесты ученика"));
    tabs_->addTab(charts_, QStringLiteral("Графики"));
    tabs_->addTab(otherLinesTable_, QStringLiteral("Строки не из записей"));
    tabs_->addTab(questionsTab_, QStringLiteral("Вопросы"));
    tabs_->addTab(wrongAnswersTable_, QStringLiteral("Ошибки ученика"));
    // The other half of putting charts off: showSelectedPupil marks them stale while they are
    // hidden, and they are drawn here on the first look.
    connect(tabs_, &QTabWidget::currentChanged, this, [this] {
        if (chartsStale_ && tabs_->currentWidget() == charts_) {
            drawCharts();
        }
    });
    connect(questionsTab_, &QuestionsTab::titleChanged, this, [this](const QString& title) {
        tabs_->setTabText(tabs_->indexOf(questionsTab_), title);
    });
    // The answers are read beside the window: once in, the pupil's wrong answers are shown.
    connect(questionsTab_, &QuestionsTab::questionsShown, this, [this] {
        showWrongAnswers(wrongAnswersTable_, questionsTab_->answers(), selectedPupil());
    });
    tabs_->addTab(decisionsPanel_, QStringLiteral("Возможно, это один ученик"));
    connect(decisionsPanel_, &PupilDecisionsPanel::answered, this,
            [this](const quiz::PupilSummary& a, const quiz::PupilSummary& b, bool same) {
                // An answer goes through decide, so it is written to the folder before the table
                // changes.
                decide([&](quiz::PupilDecisions& decisions) {
                    same ? quiz::decideSamePupil(decisions, a, b)
                         : quiz::decideDifferentPupils(decisions, a, b);
                });
            });

    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(pupilTable_);
    splitter->addWidget(tabs_);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Папка набора:")));
    top->addWidget(folderLabel_, 1);
    auto* open = new QPushButton(QStringLiteral("Открыть папку…"));
    open->setObjectName(QStringLiteral("openFolderButton"));
    connect(open, &QPushButton::clicked, this, &ResultsWindow::chooseFolder);
    top->addWidget(open);

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->addLayout(top);
    layout->addWidget(failuresLabel_);
    loadProgress_->setObjectName(QStringLiteral("loadProgress"));
    loadProgress_->setRange(0, kLoadSteps);  // the bytes of the files read, of all of them
    auto* loadingLayout = new QHBoxLayout(loading_);
    loadingLayout->setContentsMargins(0, 0, 0, 0);
    loadingLayout->addWidget(new QLabel(QStringLiteral("Читаются журнал и архивы…")));
    loadingLayout->addWidget(loadProgress_, 1);
    loading_->hide();
    layout->addWidget(loading_);
    // Kept in a member because openFolderInBackground disables the whole bar until the new folder
    // is shown.
    filterBar_ = buildFilterBar();
    layout->addWidget(filterBar_);
    layout->addWidget(splitter, 1);
    layout->addWidget(buildButtons());
    setCentralWidget(central);
    resize(1100, 720);
    // Comes last because it fills the tabs set up above. With no current row it writes the title
    // that asks for a pupil to be chosen.
    showSelectedPupil();
}

QWidget* ResultsWindow::buildFilterBar() {
    auto* bar = new QWidget;
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    filterEdit_->setObjectName(QStringLiteral("filterEdit"));
    filterEdit_->setPlaceholderText(QStringLiteral("Имя или класс, например «Иванов» или «11А»"));
    filterEdit_->setClearButtonEnabled(true);
    layout->addWidget(new QLabel(QStringLiteral("Найти:")));
    layout->addWidget(filterEdit_, 1);
    layout->addWidget(new QLabel(QStringLiteral("Даты:")));
    // One pass for each end of the range; the object names come out as fromCheck, fromDate,
    // toCheck and toDate.
    for (auto [check, edit, name] :
         {std::tuple{fromCheck_, fromDate_, "from"}, std::tuple{toCheck_, toDate_, "to"}}) {
        check->setObjectName(QString::fromLatin1(name) + QStringLiteral("Check"));
        edit->setObjectName(QString::fromLatin1(name) + QStringLiteral("Date"));
        edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        edit->setCalendarPopup(true);
        edit->setEnabled(false);
        connect(check, &QCheckBox::toggled, edit, &QWidget::setEnabled);
        // Dates decide which tests are counted, so the sums are made anew before the rows are
        // picked. The text and the number of tests go to typeFilter instead, which leaves the sums
        // alone.
        const auto datesChanged = [this] {
            summarise();
            applyFilter();
        };
        connect(check, &QCheckBox::toggled, this, datesChanged);
        connect(edit, &QDateEdit::dateChanged, this, datesChanged);
        layout->addWidget(check);
        layout->addWidget(edit);
    }
    minTests_->setObjectName(QStringLiteral("minTestsSpin"));
    minTests_->setRange(0, 1000);
    // Shown in place of the prefix and number at the minimum, 0. At 5 the box reads «тестов не
    // меньше 5».
    minTests_->setSpecialValueText(QStringLiteral("тестов: сколько угодно"));
    minTests_->setPrefix(QStringLiteral("тестов не меньше "));
    connect(minTests_, &QSpinBox::valueChanged, this, &ResultsWindow::typeFilter);
    layout->addWidget(minTests_);
    countLabel_->setObjectName(QStringLiteral("countLabel"));
    layout->addWidget(countLabel_);
    connect(filterEdit_, &QLineEdit::textChanged, this, &ResultsWindow::typeFilter);
    return bar;
}

QWidget* ResultsWindow::buildButtons() {
    auto* bar = new QWidget;
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto add = [&](const char* objectName, const QString& caption, auto handler) {
        auto* button = new QPushButton(caption);
        button->setObjectName(QString::fromLatin1(objectName));
        connect(button, &QPushButton::clicked, this, handler);
        layout->addWidget(button);
    };
    add("pupilsCsvButton", QStringLiteral("Таблица по ученикам в CSV…"),
        [this] { exportCsv(CsvRows::PerPupil); });
    add("testsCsvButton", QStringLiteral("Таблица по тестам в CSV…"),
        [this] { exportCsv(CsvRows::PerTest); });
    add("classListButton", QStringLiteral("Список класса…"), [this] { chooseClassList(); });
    add("mergeButton", QStringLiteral("Объединить выбранных"), [this] { mergeSelectedPupils(); });
    add("splitButton", QStringLiteral("Разделить написания"), [this] { splitSelectedPupil(); });
    layout->addStretch(1);
    add("printButton", QStringLiteral("Печать…"), [this] { print(); });
    add("pdfButton", QStringLiteral("Сохранить в PDF…"), [this] { exportPdf(); });
    return bar;
}

// Uses no widget or other state of the window, which lets openFolderInBackground run it on another
// thread. A QuizError from the journal becomes a single failure under the folder's name, so the
// decisions are still read and the caller gets a reading to show.
ResultsWindow::FolderReading ResultsWindow::readFolder(const std::filesystem::path& folder,
                                                       const quiz::ReadingProgress& progress) {
    FolderReading reading;
    try {
        reading.journal = quiz::readClassJournal(folder, progress);
    } catch (const quiz::QuizError& error) {
        reading.journal.failures.push_back({quiz::textOf(folder), error.what()});
    }
    reading.decisions = quiz::readPupilDecisions(folder);
    return reading;
}

// Reads on the calling thread and returns with the folder shown, so the window does not respond
// meanwhile; chooseFolder takes the background way instead.
void ResultsWindow::openFolder(const std::filesystem::path& folder) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    showFolder(folder, readFolder(folder));
    QApplication::restoreOverrideCursor();
}

// Replaces all that the window holds of the previous folder. The journal, decisions and date edits
// must be in place before summarise, which reads all three. With beside set, hidden charts are put
// off and the suggestions are worked out on another thread.
void ResultsWindow::showFolder(const std::filesystem::path& folder, FolderReading reading,
                               bool beside) {
    folder_ = folder;
    exports_ = quiz::ExportRun(folder);
    journal_ = std::move(reading.journal);
    decisions_ = std::move(reading.decisions.decisions);
    for (const std::string& problem : reading.decisions.problems) {
        // Problems with the decisions join the journal's failures, so showFailures lists both in
        // one box and hasResults is true even if no journal was found.
        journal_.failures.push_back({quiz::kPupilDecisionsFileName, problem});
    }
    folderLabel_->setText(qtPath(folder));
    std::optional<quiz::CalendarDate> first;
    std::optional<quiz::CalendarDate> last;
    for (const quiz::TestRecord& record : journal_.records) {
        // Undated records do not count here. Records of 3 September, 1 September, no date and 10
        // September give 1 and 10 September; if none has a date, both edits fall back to today.
        if (record.date) {
            first = first ? std::min(*first, *record.date) : *record.date;
            last = last ? std::max(*last, *record.date) : *record.date;
        }
    }
    for (QDateEdit* edit : {fromDate_, toDate_}) {
        // Without the blocker each setDate could run datesChanged and sum the new journal before
        // the other edit is set. The check boxes keep their state, so a range left on now spans
        // the first to the last date of the new folder.
        const QSignalBlocker quiet(edit);
        edit->setDate(edit == fromDate_ && first ? QDate(first->year, first->month, first->day)
                      : edit == toDate_ && last  ? QDate(last->year, last->month, last->day)
                                                 : QDate::currentDate());
    }
    showFailures();
    showOtherLines();
    summarise();
    questionsTab_->openFolder(folder);
    typing_ = beside;  // charts out of sight wait until they are looked at
    applyFilter();
    typing_ = false;
    showSuggestions(beside);
    emit loaded();
}

// Lists what could not be read. A chosen folder with neither sources nor failures gets a line
// saying it has no tests yet; before any folder is chosen the box stays hidden. Text and
// visibility are set on every call, so failures of the previous folder do not linger.
void ResultsWindow::showFailures() {
    QStringList lines;
    for (const quiz::SourceFailure& failure : journal_.failures) {
        lines << qtText(failure.message);
    }
    if (journal_.sources.empty() && journal_.failures.empty() && !folder_.empty()) {
        lines << QStringLiteral(
                     "В папке нет журнала «Результаты.txt» и папки «%1»: "
                     "тестов в ней ещё не было.")
                     .arg(qtText(quiz::kJournalArchiveFolderName));
    }
    failuresLabel_->setText(lines.isEmpty() ? QString()
                                            : QStringLiteral("Прочитано не всё:\n") +
                                                  lines.join(QLatin1Char('\n')));
    failuresLabel_->setVisible(!lines.isEmpty());
}

void ResultsWindow::showOtherLines() {
    fillOtherLines(otherLinesTable_, journal_.others);
    tabs_->setTabText(2, QStringLiteral("Строки не из записей (%1)").arg(journal_.others.size()));
}

// Read afresh from the widgets on each call, so no stored copy can lag behind them. The spin box
// starts at 0, so the cast to an unsigned size never meets a negative number.
quiz::RecordFilter ResultsWindow::currentFilter() const {
    return {utf8Text(filterEdit_->text()), dateFrom(fromCheck_, fromDate_),
            dateFrom(toCheck_, toDate_), static_cast<std::size_t>(minTests_->value())};
}

// Sums the journal by the dates alone. The text and the least number of tests are cleared so that
// the model holds every pupil of those dates, and typing can then pick among them without summing
// again. Callers follow with applyFilter, which also refreshes the tabs.
void ResultsWindow::summarise() {
    quiz::RecordFilter dates = currentFilter();
    dates.text.clear();
    dates.minTests = 0;
    std::vector<quiz::PupilSummary> pupils =
        quiz::summarisePupils(journal_.records, dates, decisions_);
    // A new number for each new set of sums; drawCharts hands it to the charts along with the full
    // list.
    ++summed_;
    const quiz::PupilSummary* selected = selectedPupil();
    // The key is copied because the pointer leads into the model, whose pupils the next call
    // replaces.
    const std::string selectedKey = selected ? selected->key : std::string();
    pupilModel_->setPupils(std::move(pupils));  // every pupil, which the filter picks from
    reselect(selectedKey);
    for (int column = 0; column < PupilTableModel::Variants; ++column) {
        pupilTable_->resizeColumnToContents(column);  // the variants take the room left
    }
}

// Marks the refresh as typing, so that showSelectedPupil does not redraw hidden charts at every
// key press.
void ResultsWindow::typeFilter() {
    typing_ = true;
    applyFilter();
    typing_ = false;
}

// Picks rows from the sums in the model, so summarise must have run for the current dates. The
// numbers in rows are places in the full list, not in the rows shown before.
void ResultsWindow::applyFilter() {
    const quiz::RecordFilter filter = currentFilter();
    const std::vector<quiz::PupilSummary>& all = pupilModel_->pupils();
    std::vector<std::size_t> rows = quiz::pickPupilRows(all, filter);
    questionsTab_->setFilter(filter);
    std::size_t tests = 0;
    for (const std::size_t row : rows) {
        tests += all[row].tests.size();
    }
    const quiz::PupilSummary* selected = selectedPupil();
    const std::string selectedKey = selected ? selected->key : std::string();
    pupilModel_->showRows(std::move(rows));
    reselect(selectedKey);
    // The total is of all records in the journal, whatever the dates. Two pupils with 3 and 4
    // tests in a journal of 10 records give «Учеников: 2, тестов: 7 из 10».
    countLabel_->setText(QStringLiteral("Учеников: %1, тестов: %2 из %3")
                             .arg(pupilModel_->rowCount())
                             .arg(tests)
                             .arg(journal_.records.size()));
    // Called outright because reselect keeps the selection silent, and because the pupil shown
    // until now may have been filtered out.
    showSelectedPupil();
}

// Looks for the pupil by key, since filtering, summing and sorting all change row numbers. An
// empty key, or a pupil no longer in the table, selects nothing.
void ResultsWindow::reselect(const std::string& key) {
    for (int row = 0; !key.empty() && row < sortedPupils_->rowCount(); ++row) {
        const QModelIndex index = sortedPupils_->index(row, 0);
        if (pupilModel_->pupil(sortedPupils_->mapToSource(index).row()).key == key) {
            // Keeps currentRowChanged from running showSelectedPupil in the middle of an update;
            // applyFilter runs it once at the end.
            const QSignalBlocker quiet(pupilTable_->selectionModel());
            pupilTable_->selectRow(row);
            return;
        }
    }
}

// Follows the current row, not the whole selection, so one pupil is shown even when several rows
// are marked for merging. The pointer leads into the model: take what is needed from it before
// setPupils or showRows.
const quiz::PupilSummary* ResultsWindow::selectedPupil() const {
    const QModelIndex current = pupilTable_->selectionModel()->currentIndex();
    if (!current.isValid()) {
        return nullptr;
    }
    const int row = sortedPupils_->mapToSource(current).row();
    return row >= 0 && row < pupilModel_->rowCount() ? &pupilModel_->pupil(row) : nullptr;
}

void ResultsWindow::showSelectedPupil() {
    const quiz::PupilSummary* pupil = selectedPupil();
    // A tab title takes a single & as the mark of a shortcut key, so each one in a name is doubled
    // to be shown as it is.
    tabs_->setTabText(
        0, pupil ? QStringLiteral("Тесты ученика: ") +
                       qtText(pupil->name).replace(QLatin1Char('&'), QStringLiteral("&&"))
                 : QStringLiteral("Тесты ученика (выберите ученика в таблице)"));
    fillPupilTests(testsTable_, journal_.records, pupil);
    // While «Найти» is typed in, charts out of sight wait until they are looked at.
    chartsStale_ = typing_ && tabs_->currentWidget() != charts_;
    if (!chartsStale_) {
        drawCharts();
    }
    showWrongAnswers(wrongAnswersTable_, questionsTab_->answers(), pupil);
}

// Draws for the current pupil and rows, and clears the stale mark even though the method is const.
void ResultsWindow::drawCharts() const {
    const quiz::PupilSummary* pupil = selectedPupil();
    chartsStale_ = false;
    // The rows shown, copied only when a filter leaves some out.
    std::vector<quiz::PupilSummary> picked;
    if (!pupilModel_->showsAll()) {
        picked = pupilModel_->shownPupils();
    }
    const std::vector<quiz::PupilSummary>& shown =
        pupilModel_->showsAll() ? pupilModel_->pupils() : picked;
    // The number of the sums goes only with the full list; a filtered list is passed with 0, since
    // the same sums can be filtered in many ways.
    const std::uint64_t everyone = pupilModel_->showsAll() ? summed_ : 0;
    // A chosen pupil is set against the whole class, including classmates hidden by the filter.
    // The chart of classes below keeps to the rows shown.
    if (pupil != nullptr) {
        charts_->showTests(journal_.records, classOf(*pupil), pupil);
    } else {
        charts_->showTests(journal_.records, shown, nullptr, everyone);
    }
    charts_->showClasses(journal_.records, shown, everyone);
}

// Walks the proxy rather than the model, so the copies come in the order in which the table is
// sorted at the moment.
std::vector<quiz::PupilSummary> ResultsWindow::shownPupils() const {
    std::vector<quiz::PupilSummary> pupils;
    for (int row = 0; row < sortedPupils_->rowCount(); ++row) {
        const int source = sortedPupils_->mapToSource(sortedPupils_->index(row, 0)).row();
        pupils.push_back(pupilModel_->pupil(source));
    }
    return pupils;
}

// A folder that could not be read counts too, because its failures are something to show.
bool ResultsWindow::hasResults() const {
    return !journal_.sources.empty() || !journal_.failures.empty();
}

void ResultsWindow::chooseFolder() {
    const QString chosen = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Папка набора с журналом результатов"), qtPath(folder_));
    // A cancelled dialog gives an empty path and leaves the present folder open. A choice made
    // while another folder is still being read is ignored by openFolderInBackground.
    if (!chosen.isEmpty()) {
        openFolderInBackground(fsPath(chosen));
    }
}

}  // namespace testolet::results
