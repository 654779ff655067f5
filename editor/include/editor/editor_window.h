#pragma once

#include <QMainWindow>
#include <QTimer>
#include <QUndoStack>
#include <array>
#include <functional>
#include <optional>

#include "editor/live_check.h"
#include "editor/question.h"
#include "editor/set_edits.h"

class QAction;
class QButtonGroup;
class QComboBox;
class QMenu;
class QMimeData;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;

namespace testolet::editor {

struct ImportResult;
class PicturePage;
class PreviewPanel;
class TypedPage;

// The editor's window: the list of questions beside the page that edits the current one
// (typed_page.h, picture_page.h), the preview and the set's check under both (preview_panel.h).
// The window holds the set, opens, saves and closes it, and turns what its panels ask for into
// changes; every change goes through the undo stack as the whole set before and after it
// (set_change.h), the edits of its buttons made by set_edits.h.
class EditorWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit EditorWindow(QWidget* parent = nullptr);
    ~EditorWindow() override;

    bool openFolder(const QString& folder);  // asks about unsaved changes first
    bool save();                             // to the folder; asks for one when there is none
    bool saveTo(const QString& folder);

    const SetDraft& set() const { return set_; }
    int current() const { return current_; }
    const QString& folder() const { return folder_; }
    QUndoStack& undoStack() { return undo_; }
    const SetReport& report() const { return report_; }
    QStringList previewWarnings() const;

    // Adding questions, as the buttons do; the image ones return false with a message shown.
    void addTypedQuestion();
    void addPictureQuestion();
    bool setPictureFromFile(const QString& path);
    bool pasteImage();  // from the clipboard
    bool setFigureFromFile(const QString& path);
    void selectQuestion(int index);

    // Imports add their questions after the current one, as one step; the questions refused
    // are listed in a message with their lines. Each returns whether anything was added.
    bool importGift(const QString& path);
    bool importTable(const QString& path);
    bool importPictures(const QStringList& paths);  // one question a picture, in name order
    bool exportGift(const QString& path);           // the typed questions
    // The set on paper as the pupils see it, with the answer key on a page of its own.
    bool savePdf(const QString& path);
    void print();  // asks for the printer first

    // Where messages go instead of a modal box (for tests); empty for the box.
    void setMessageSink(std::function<void(const QString&)> sink) { sink_ = std::move(sink); }

    // Applies a set from the undo stack; not for other callers.
    void applySet(const SetDraft& set, int current);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void buildWidgets();
    QWidget* buildListPanel();
    void connectListPanel();
    QWidget* buildAnswerRow();
    void connectPages();
    void buildActions();
    void buildImportActions(QMenu* menu);
    void buildPaperActions(QMenu* menu);
    bool addImported(const ImportResult& result, const QString& file, const QString& what);
    static constexpr int kSameQuestion = -2;
    // Makes after the set, as one step of the undo stack; currentBefore is the question shown
    // before it when that was another one.
    void change(const SetDraft& after, const QString& what, int mergeKey = -1,
                int currentBefore = kSameQuestion);
    void changeQuestion(const std::function<void(QuestionDraft&)>& edit, const QString& what,
                        int mergeKey = -1);
    // An edit of the set with the question to show after it, as one step.
    void change(const EditedSet& edited, const QString& what);
    // The same for an edit of the current question; none while the window fills its fields.
    void changeQuestion(const EditedSet& edited, const QString& what);
    void showSet();
    void showQuestion();
    void refreshPreview();
    void refreshList();
    void runCheck();
    void moveQuestion(int from, int to);
    bool confirmDiscard();
    // The set of folder, asking before a damaged source gives way to «Коды.txt» (the source kept
    // under the name keptAs) or an unquoted comma is taken into the title; nothing when the
    // teacher said no.
    std::optional<SetDraft> openSafely(const QString& folder, QStringList& problems,
                                       QString& keptAs);
    void showError(const QString& text);
    bool pasteImageFrom(const QMimeData* data);
    bool takeImage(const QByteArray& bytes, const QString& name, const QString& suffix,
                   ImageUse use);
    bool takeImageFile(const QString& path, ImageUse use);
    void updateTitle();

    SetDraft set_;
    int current_ = -1;
    QString folder_;
    QUndoStack undo_;
    LiveCheck check_;
    SetReport report_;
    QTimer checkTimer_;
    bool updating_ = false;
    std::optional<QuestionDraft> shown_;  // what the editor and the preview show
    LabelStyle shownLabels_ = LabelStyle::Letters;
    std::function<void(const QString&)> sink_;

    QLineEdit* title_ = nullptr;
    QComboBox* labels_ = nullptr;
    QListWidget* list_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    TypedPage* typedPage_ = nullptr;
    PicturePage* picturePage_ = nullptr;
    QButtonGroup* answers_ = nullptr;
    std::array<QPushButton*, 4> answerButtons_{};
    std::array<QAction*, 4> answerShortcuts_{};
    PreviewPanel* preview_ = nullptr;
};

}  // namespace testolet::editor
