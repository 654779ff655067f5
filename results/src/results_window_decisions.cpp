// The teacher's decisions on pupils' names in the results window: answers to the suggestions,
// merging the rows chosen and splitting a row into its spellings.
#include <QFileDialog>
#include <QFutureWatcher>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTableView>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

#include "pupil_decisions_panel.h"
#include "qt_bridge/qt_path.h"
#include "qt_bridge/qt_text.h"
#include "quiz/class_results/class_list.h"
#include "quiz/class_results/pupil_suggestions.h"
#include "quiz/text/error.h"
#include "quiz/text/file_path.h"
#include "results/pupil_table_model.h"
#include "results/results_window.h"

namespace testolet::results {

// Applies a change to a copy of the decisions and writes that copy first. Only after the file is
// written does it replace decisions_, so a failed write leaves the table and the decisions as they
// were and returns false. All changes made in one call share one write.
bool ResultsWindow::decide(const std::function<void(quiz::PupilDecisions&)>& change) {
    quiz::PupilDecisions decisions = decisions_;
    change(decisions);
    try {
        quiz::writePupilDecisions(folder_, decisions);
    } catch (const quiz::QuizError& error) {
        QMessageBox box(QMessageBox::Warning, windowTitle(),
                        qtText(error.what()) + QStringLiteral("\nРешение не сохранено."),
                        QMessageBox::Ok, this);
        // Plain text keeps Qt from taking angle brackets in the message for markup.
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return false;
    }
    decisions_ = std::move(decisions);
    // Decisions settle which spellings share a row, so the sums are made anew. The suggestions
    // come last because they may be drawn from those sums.
    summarise();
    applyFilter();
    showSuggestions();
    return true;
}

// Returns the problems joined by line breaks, or an empty string if there were none. A text that
// is not empty does not mean the list was refused: names that could be read are added even when
// other lines had problems.
QString ResultsWindow::importClassList(const QString& path, const QString& className) {
    const quiz::ClassListReading list =
        quiz::readClassList(fsPath(path), utf8Text(className.trimmed()));
    QStringList problems;
    for (const std::string& problem : list.problems) {
        problems << qtText(problem);
    }
    // Returns before decide, so a list without names does not rewrite the decisions file.
    if (list.names.empty()) {
        problems << QStringLiteral("В файле нет ни одного ученика: список не добавлен.");
        return problems.join(u'\n');
    }
    const bool saved = decide([&](quiz::PupilDecisions& decisions) {
        for (const std::string& name : list.names) {
            // Searches the list as it grows, so repeats inside the file are caught as well. With Б
            // already listed, a file of А, Б, А adds А once. Names are compared exactly.
            if (std::find(decisions.listed.begin(), decisions.listed.end(), name) ==
                decisions.listed.end()) {
                decisions.listed.push_back(name);
            }
        }
    });
    if (!saved) {
        problems << QStringLiteral("Список не добавлен.");
    }
    return problems.join(u'\n');
}

void ResultsWindow::chooseClassList() {
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Список класса: по ученику в строке или таблица CSV"), qtPath(folder_),
        QStringLiteral("Списки (*.txt *.csv);;Все файлы (*)"));
    if (path.isEmpty()) {
        return;
    }
    // The text alone cannot tell a cancelled dialog from an empty class confirmed with OK. The
    // flag does: cancelling stops the import, while an empty class goes on to readClassList.
    bool chosen = false;
    const QString className = QInputDialog::getText(
        this, QStringLiteral("Список класса"),
        QStringLiteral("Класс учеников, у которых он не указан в списке (например, 11А):"),
        QLineEdit::Normal, QString(), &chosen);
    if (!chosen) {
        return;
    }
    const QString problems = importClassList(path, className);
    if (!problems.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, windowTitle(), problems, QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
}

namespace {

// Pairs the suggestions with the pupils they were worked out from, so that a background task can
// return both as one result.
struct Suggested {
    std::vector<quiz::PupilSummary> pupils;
    std::vector<quiz::PupilSuggestion> suggestions;
};

}  // namespace

// Works out which rows may be one pupil and fills the panel, either at once or, with beside set,
// on another thread while the tab title says the search is on.
void ResultsWindow::showSuggestions(bool beside) {
    ++suggesting_;  // a later showing wins over one still being worked out
    // Over every date: the sums of the table when no date is chosen.
    const quiz::RecordFilter filter = currentFilter();
    // The model's pupils can be used only with both dates off; otherwise they cover just the
    // chosen range, and the whole journal is summed again. The text and the least number of tests
    // do not matter, as pupils() holds the hidden rows too.
    std::vector<quiz::PupilSummary> all =
        !filter.from && !filter.to ? pupilModel_->pupils()
                                   : quiz::summarisePupils(journal_.records, {}, decisions_);
    const auto show = [this](Suggested suggested) {
        decisionsPanel_->showSuggestions(std::move(suggested.pupils),
                                         std::move(suggested.suggestions));
        tabs_->setTabText(
            tabs_->indexOf(decisionsPanel_),
            QStringLiteral("Возможно, это один ученик (%1)").arg(decisionsPanel_->count()));
    };
    if (!beside) {
        // Must be a step of its own before the next line, which moves the pupils away.
        std::vector<quiz::PupilSuggestion> suggestions = quiz::suggestSamePupils(all, decisions_);
        show({std::move(all), std::move(suggestions)});
        return;
    }
    tabs_->setTabText(tabs_->indexOf(decisionsPanel_),
                      QStringLiteral("Возможно, это один ученик (ищутся…)"));
    auto* watcher = new QFutureWatcher<Suggested>(this);
    // Connected before setFuture so that a quick task cannot finish unheard. The number is
    // captured by value: if a search started as 4 ends after a decision has raised suggesting_ to
    // 5, its result is dropped, though its watcher is still deleted.
    connect(watcher, &QFutureWatcher<Suggested>::finished, this,
            [this, watcher, show, generation = suggesting_] {
                watcher->deleteLater();
                if (generation == suggesting_) {
                    show(watcher->result());
                }
            });
    // The task owns copies of the pupils and decisions, because the window may change its own
    // while the search runs. The lambda is mutable so that it can move the pupils into the result.
    watcher->setFuture(QtConcurrent::run([all = std::move(all), decisions = decisions_]() mutable {
        std::vector<quiz::PupilSuggestion> suggestions = quiz::suggestSamePupils(all, decisions);
        return Suggested{std::move(all), std::move(suggestions)};
    }));
}

// Returns copies, not pointers, because decide replaces the model's pupils while its callers still
// hold the list.
std::vector<quiz::PupilSummary> ResultsWindow::selectedPupils() const {
    std::vector<quiz::PupilSummary> chosen;
    for (const QModelIndex& index : pupilTable_->selectionModel()->selectedRows()) {
        const int row = sortedPupils_->mapToSource(index).row();
        if (row >= 0 && row < pupilModel_->rowCount()) {
            chosen.push_back(pupilModel_->pupil(row));
        }
    }
    return chosen;
}

void ResultsWindow::mergeSelectedPupils() {
    const std::vector<quiz::PupilSummary> chosen = selectedPupils();
    if (chosen.size() < 2) {
        QMessageBox box(QMessageBox::Information, windowTitle(),
                        QStringLiteral("Выберите в таблице две строки или больше (с Ctrl или "
                                       "Shift), чтобы объединить их в одного ученика."),
                        QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return;
    }
    decide([&](quiz::PupilDecisions& decisions) {
        // Ties every other row to the first: three rows give the pairs 0 and 1, 0 and 2. All pairs
        // go through one decide, so they are saved together or not at all.
        for (std::size_t i = 1; i < chosen.size(); ++i) {
            quiz::decideSamePupil(decisions, chosen[0], chosen[i]);
        }
    });
}

void ResultsWindow::splitSelectedPupil() {
    const std::vector<quiz::PupilSummary> chosen = selectedPupils();
    // A row with one spelling has nothing to separate, and with several rows it would be unclear
    // which to split.
    if (chosen.size() != 1 || chosen[0].variants.size() < 2) {
        QMessageBox box(QMessageBox::Information, windowTitle(),
                        QStringLiteral("Выберите в таблице одну строку с несколькими написаниями "
                                       "имени, чтобы каждое написание стало отдельной строкой."),
                        QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return;
    }
    decide([&](quiz::PupilDecisions& decisions) { quiz::splitPupilRow(decisions, chosen[0]); });
}

// Takes classmates from all the pupils summed for the dates, hidden rows included, and the pupil
// is among them. Class names must match exactly, so pupils without a class form a group together.
std::vector<quiz::PupilSummary> ResultsWindow::classOf(const quiz::PupilSummary& pupil) const {
    std::vector<quiz::PupilSummary> pupils;
    for (const quiz::PupilSummary& other : pupilModel_->pupils()) {
        if (other.className == pupil.className) {
            pupils.push_back(other);
        }
    }
    return pupils;
}

}  // namespace testolet::results
