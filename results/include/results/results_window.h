#pragma once

#include <QImage>
#include <QList>
#include <QMainWindow>
#include <QStringList>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "quiz/class_results/class_journal.h"
#include "quiz/class_results/export_file.h"
#include "quiz/class_results/pupil_decisions.h"
#include "quiz/class_results/pupil_summary.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPageLayout;
class QPrinter;
class QProgressBar;
class QThread;
class QSortFilterProxyModel;
class QSpinBox;
class QTabWidget;
class QTableView;
class QTableWidget;

namespace testolet::results {

class GradeCharts;
class PupilDecisionsPanel;
class PupilTableModel;
class QuestionsTab;

// The teacher's view of a class's results: one row per pupil over the journal and its
// archives, a filter by name or class and by dates, the tests of the pupil chosen, charts of
// the grades, the lines that are no records, CSV export and printing. It only reads the folder.
class ResultsWindow : public QMainWindow {
    Q_OBJECT
  public:
    enum class CsvRows { PerPupil, PerTest };

    explicit ResultsWindow(QWidget* parent = nullptr);
    ~ResultsWindow() override;

    // Reads the folder's journal and archives and shows them.
    void openFolder(const std::filesystem::path& folder);
    // The same, read on a thread of its own while a progress bar shows; loaded() follows.
    void openFolderInBackground(const std::filesystem::path& folder);
    bool isLoading() const { return loader_ != nullptr; }
    // The steps of the loading bar (its maximum) over the bytes of the files.
    static constexpr int kLoadSteps = 1000;
    // The pupils shown, under the current filter, in the table's order.
    std::vector<quiz::PupilSummary> shownPupils() const;
    // Whether the open folder holds a journal or an archive, readable or not.
    bool hasResults() const;
    // Asks for a set folder and opens it.
    void chooseFolder();
    // Each returns an empty text on success, else the Russian reason (also shown in a box
    // when the teacher asked through a button).
    QString writeCsv(const QString& path, CsvRows rows) const;
    QString savePdf(const QString& path) const;
    // Prints the table and the charts; a print to a file is written as a PDF export is.
    QString printOn(QPrinter& printer) const;
    // Adds the pupils of a class list (a text or a CSV file) to «Ученики.txt»: their spelling
    // is the one shown, and those without a test are shown too. className is the class of
    // those the file lists without one. An empty text on success, else the Russian reason.
    QString importClassList(const QString& path, const QString& className);

  signals:
    // A folder's results are on the screen.
    void loaded();

  private:
    struct FolderReading {
        quiz::ClassJournal journal;
        quiz::PupilDecisionsReading decisions;
    };
    static FolderReading readFolder(const std::filesystem::path& folder,
                                    const quiz::ReadingProgress& progress = {});
    // beside: read on the loader's thread; what is out of sight is worked out later.
    void showFolder(const std::filesystem::path& folder, FolderReading reading,
                    bool beside = false);
    // Sums up every pupil over the dates chosen, which the text and the minimum then pick from.
    void summarise();
    QWidget* buildFilterBar();
    QWidget* buildButtons();
    void applyFilter();
    // applyFilter for a keystroke in «Найти» or a new minimum of tests.
    void typeFilter();
    // The charts of the pupil chosen, or of the rows shown.
    void drawCharts() const;
    void showSelectedPupil();
    void showOtherLines();
    void showFailures();
    const quiz::PupilSummary* selectedPupil() const;
    // Selects the pupil of that key again after the table was refilled, when still shown.
    void reselect(const std::string& key);
    // The page's heading: the set's title, the folder, the filter, the date.
    QStringList heading() const;
    // The charts as pictures for paper: by days, the grades' shares, the classes side by side.
    QList<QImage> chartPictures() const;
    QString savePdf(const QString& path, const QPageLayout& layout) const;
    void exportCsv(CsvRows rows);
    void print();
    void exportPdf();
    // The teacher's decisions on names: saved in the folder, then the rows and the suggestions
    // shown again. A decision that cannot be saved is not taken.
    bool decide(const std::function<void(quiz::PupilDecisions&)>& change);
    // beside: worked out on a thread of its own, the tab filled when they are found.
    void showSuggestions(bool beside = false);
    // The tests of the dates chosen of every pupil of the pupil's class, whatever the text.
    std::vector<quiz::PupilSummary> classOf(const quiz::PupilSummary& pupil) const;
    quiz::RecordFilter currentFilter() const;
    void chooseClassList();
    void mergeSelectedPupils();
    void splitSelectedPupil();
    std::vector<quiz::PupilSummary> selectedPupils() const;

    std::filesystem::path folder_;
    quiz::ClassJournal journal_;
    // The exports of this folder's session: two kinds of them never share a file.
    mutable quiz::ExportRun exports_{std::filesystem::path()};
    quiz::PupilDecisions decisions_;
    std::uint64_t summed_ = 0;  // counts the summings of every pupil, which the charts keep
    QThread* loader_ = nullptr;
    bool typing_ = false;  // the filter is being typed in, or a folder read beside is shown
    std::uint64_t suggesting_ = 0;      // counts the showings of the suggestions
    mutable bool chartsStale_ = false;  // the charts wait for a look at them, or for paper

    QLabel* folderLabel_;
    QLabel* failuresLabel_;
    QWidget* loading_;
    QProgressBar* loadProgress_;
    QWidget* filterBar_;
    QLineEdit* filterEdit_;
    QCheckBox* fromCheck_;
    QDateEdit* fromDate_;
    QCheckBox* toCheck_;
    QDateEdit* toDate_;
    QSpinBox* minTests_;
    QLabel* countLabel_;
    PupilTableModel* pupilModel_;
    QSortFilterProxyModel* sortedPupils_;
    QTableView* pupilTable_;
    QTabWidget* tabs_;
    QTableWidget* testsTable_;
    GradeCharts* charts_;
    QTableWidget* otherLinesTable_;
    QuestionsTab* questionsTab_;       // each question's statistics from the answer log
    QTableWidget* wrongAnswersTable_;  // the questions the pupil chosen got wrong
    PupilDecisionsPanel* decisionsPanel_;
};

}  // namespace testolet::results
