/*
 * Ties the question list, the two question pages, the answer row, the preview and the check to one
 * set, set_, and the index shown, current_. An edit builds a changed copy of the set and goes
 * through change(), which stores it, pushes an undo command and redraws by showSet(); that command
 * calls back through applySet(). While the window fills its own widgets, updating_ makes their
 * handlers ignore the signals this causes. Whether the set has unsaved changes is read from the
 * undo stack, which a save marks clean and opening a folder clears.
 */
#include "editor/editor_window.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>

#include "editor/image_file.h"
#include "editor/markup.h"
#include "editor/renderer.h"
#include "editor/rich_line_edit.h"
#include "editor/set_change.h"
#include "editor/set_folder.h"
#include "editor/source_file.h"
#include "picture_page.h"
#include "preview_panel.h"
#include "qt_bridge/qt_text.h"
#include "quiz/questions/picture_description.h"
#include "quiz/session/quiz.h"
#include "quiz/text/error.h"
#include "safety_prompts.h"
#include "typed_page.h"

namespace testolet::editor {
namespace {

// Keys that go with the edits made by typing, so that SetChange can tell one field from another.
// connectPages() makes the options' keys as kOptionKey + k, so 4, 5 and 6 are taken although no
// name here shows it.
enum MergeKey {
    kTitleKey = 1,
    kTextKey = 2,
    kOptionKey = 3,
    kDescriptionKey = 7
};  // options: 3 … 6

// Makes the list's row for a question: its number, picture name, a short summary and the label of
// the right answer. With letters, right = 2 shows as [Б]; a value outside 1 to 4 shows as [?].
QString listText(const QuestionDraft& q, int index, LabelStyle labels) {
    QString summary;
    if (q.kind == QuestionKind::Typed) {
        // Markup is reduced to plain text, and simplified() turns line breaks into spaces, so the
        // row stays on one line.
        summary = toPlainText(parseMarkup(q.text)).simplified();
        if (summary.isEmpty()) {
            summary = QStringLiteral("(нет текста)");
        }
    } else {
        summary =
            q.imageBytes.isEmpty() ? QStringLiteral("(нет картинки)") : QStringLiteral("картинка");
    }
    // The limit is 40 characters with the ellipsis: a text of 41 becomes its first 39 and the
    // mark.
    if (summary.size() > 40) {
        summary = summary.left(39) + u'…';
    }
    const QString right =
        q.right >= 1 && q.right <= 4 ? optionLabel(labels, q.right - 1) : QStringLiteral("?");
    // The three strings go into one arg() call on purpose. Chained calls would search the text
    // already put in, and a question containing "%4" would have it replaced by the answer's label.
    return QStringLiteral("%1. %2 — %3 [%4]").arg(index + 1).arg(q.picture, summary, right);
}

}  // namespace

EditorWindow::EditorWindow(QWidget* parent) : QMainWindow(parent) {
    // The order matters: showSet() writes to the widgets and to the answer actions, so
    // buildWidgets() and buildActions() both have to run before it.
    set_.title = QStringLiteral("Новый тест");
    buildWidgets();
    buildActions();
    // showSet() restarts this timer, so a quick run of keystrokes leads to one check, 150 ms after
    // the last of them, and not to one for each letter.
    checkTimer_.setSingleShot(true);
    checkTimer_.setInterval(150);
    connect(&checkTimer_, &QTimer::timeout, this, &EditorWindow::runCheck);
    // The title's asterisk follows the undo stack: undoing back to the saved state removes it,
    // too.
    connect(&undo_, &QUndoStack::cleanChanged, this, &EditorWindow::updateTitle);
    showSet();
    updateTitle();
    resize(1366, 740);  // a common classroom laptop screen; 1024 × 768 holds it too
}

EditorWindow::~EditorWindow() {
    undo_.clear();  // its commands call back into the window
}

void EditorWindow::buildWidgets() {
    // Has to come first: it creates title_, which the typed page is given below.
    QWidget* left = buildListPanel();

    typedPage_ = new TypedPage(title_);
    picturePage_ = new PicturePage;
    pages_ = new QStackedWidget;
    // showQuestion() picks these pages by index: 0 is this hint, 1 the typed page, 2 the picture
    // page. A page put in between would shift them.
    pages_->addWidget(
        new QLabel(QStringLiteral("Добавьте вопрос кнопкой «+ Текстом» или "
                                  "«+ Из картинки».")));
    pages_->addWidget(typedPage_);
    pages_->addWidget(picturePage_);
    connectPages();

    auto* middle = new QWidget;
    auto* middleLayout = new QVBoxLayout(middle);
    middleLayout->addWidget(pages_, 1);
    middleLayout->addWidget(buildAnswerRow());

    // Under the editor: the preview at the trainer's size, and beside it what is wrong.
    preview_ = new PreviewPanel;
    connect(preview_, &PreviewPanel::questionWanted, this, &EditorWindow::selectQuestion);

    // What a school screen of 1024 × 768 holds: the list and the question's editor side by
    // side, the preview and the check under both; every border between them can be dragged,
    // and the editor scrolls when a small window leaves it too little room.
    auto* scroller = new QScrollArea;
    scroller->setObjectName(QStringLiteral("editorScroller"));
    scroller->setWidget(middle);
    // Lets the editor follow the width and height of the scroll area; without it the widget would
    // keep its own size in a larger window.
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setFocusPolicy(Qt::NoFocus);  // a click on a symbol button leaves the field focused
    auto* top = new QSplitter;
    top->setObjectName(QStringLiteral("topSplitter"));
    top->addWidget(left);
    top->addWidget(scroller);
    // Extra width goes to the editor, as the list keeps the default factor of 0. The vertical
    // splitter does the same for the upper part against the preview.
    top->setStretchFactor(1, 1);
    top->setChildrenCollapsible(false);
    left->setMinimumWidth(200);
    top->setSizes({260, 740});
    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->setObjectName(QStringLiteral("mainSplitter"));
    splitter->addWidget(top);
    splitter->addWidget(preview_);
    splitter->setStretchFactor(0, 1);
    splitter->setChildrenCollapsible(false);
    setCentralWidget(splitter);
    // The first call creates the bar, so it has its place from the start and the layout does not
    // jump at the first message.
    statusBar();
}

QWidget* EditorWindow::buildListPanel() {
    auto* left = new QWidget;
    auto* leftLayout = new QVBoxLayout(left);
    auto* form = new QFormLayout;
    form->setRowWrapPolicy(QFormLayout::WrapAllRows);  // the fields get the column's whole width
    title_ = new QLineEdit;
    title_->setObjectName(QStringLiteral("titleField"));
    title_->setMaxLength(kLongestTitle);
    form->addRow(QStringLiteral("Название теста:"), title_);
    labels_ = new QComboBox;
    labels_->setObjectName(QStringLiteral("labelStyle"));
    labels_->addItems({QStringLiteral("А Б В Г"), QStringLiteral("1 2 3 4")});
    form->addRow(QStringLiteral("Подписи вариантов:"), labels_);
    // The pupil switches the trainer's buttons; the pictures should say what the buttons say.
    auto* labelsHint = new QLabel(
        QStringLiteral("Так подписаны варианты на картинках. Подписи кнопок ученик выбирает в "
                       "тренажёре, в рамке «Типы ответов»: сначала там А Б В Г."));
    labelsHint->setObjectName(QStringLiteral("labelsHint"));
    labelsHint->setWordWrap(true);
    labelsHint->setStyleSheet(QStringLiteral("color: palette(placeholder-text);"));
    labels_->setToolTip(labelsHint->text());
    form->addRow(labelsHint);
    leftLayout->addLayout(form);
    list_ = new QListWidget;
    list_->setObjectName(QStringLiteral("questionList"));
    // A drag moves the rows inside the list itself; the set follows afterwards, through the
    // rowsMoved handler in connectListPanel().
    list_->setDragDropMode(QAbstractItemView::InternalMove);
    list_->setDefaultDropAction(Qt::MoveAction);
    auto* listLabel =
        new QLabel(QStringLiteral("Вопросы (порядок меняется перетаскиванием или Alt+↑ и Alt+↓):"));
    listLabel->setWordWrap(true);
    leftLayout->addWidget(listLabel);
    leftLayout->addWidget(list_, 1);
    auto* buttons = new QGridLayout;
    // The slot is a template parameter because both member functions and lambdas are passed to it
    // below.
    const auto button = [&](const QString& text, const QString& name, int row, int column,
                            auto slot) {
        auto* b = new QPushButton(text);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b, row, column);
        return b;
    };
    button(QStringLiteral("+ Текстом"), QStringLiteral("addTyped"), 0, 0,
           &EditorWindow::addTypedQuestion);
    button(QStringLiteral("+ Из картинки"), QStringLiteral("addPicture"), 0, 1,
           &EditorWindow::addPictureQuestion);
    button(QStringLiteral("Копия"), QStringLiteral("duplicate"), 1, 0, [this] {
        if (current_ >= 0) {
            change(withCopy(set_, current_), QStringLiteral("копия вопроса"));
        }
    });
    button(QStringLiteral("Удалить"), QStringLiteral("remove"), 1, 1, [this] {
        if (current_ >= 0) {
            change(withoutQuestion(set_, current_), QStringLiteral("удаление вопроса"));
        }
    });
    leftLayout->addLayout(buttons);
    // Comes after the title, the label box and the list are created, since it connects to all
    // three.
    connectListPanel();
    return left;
}

// The title, the labels and the list's order and choice, as the teacher changes them.
void EditorWindow::connectListPanel() {
    connect(title_, &QLineEdit::textEdited, this, [this](const QString& typed) {
        const QString text = withGuillemets(typed);  // a " would end the title in «Коды.txt»
        if (text != typed) {
            // setText() puts the cursor at the end, which would break typing in the middle of the
            // title, so its place is restored. It does not emit textEdited, so this handler is not
            // entered again.
            const int cursor = title_->cursorPosition();
            title_->setText(text);
            title_->setCursorPosition(cursor);
        }
        SetDraft after = set_;
        after.title = text;
        change(after, QStringLiteral("название"), kTitleKey);
    });
    // activated comes from the user's choice and not from setCurrentIndex(), so showSet() can set
    // the box without causing an edit. Index 1 is the second entry, the digits.
    connect(labels_, &QComboBox::activated, this, [this](int index) {
        SetDraft after = set_;
        after.labels = index == 1 ? LabelStyle::Digits : LabelStyle::Letters;
        change(after, QStringLiteral("подписи вариантов"));
    });
    // Choosing another row is not an edit and makes no undo step. The guard skips the row changes
    // that refreshList() causes itself.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!updating_ && row != current_) {
            current_ = row;
            showQuestion();
        }
    });
    // Qt gives the target row as counted before the moved one is taken out. Row 1 dropped after
    // row 3 reports 4 and ends at 3, hence the minus one; row 3 dropped before row 1 reports 1,
    // which is already right.
    connect(list_->model(), &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int from, int, const QModelIndex&, int to) {
                if (!updating_) {
                    moveQuestion(from, to > from ? to - 1 : to);
                }
            });
}

// One row, so that the editor above it keeps its height; the chosen answer stands out in
// green, not as a faintly pressed button.
QWidget* EditorWindow::buildAnswerRow() {
    auto* answerBox = new QWidget;
    answerBox->setObjectName(QStringLiteral("answerRow"));
    answerBox->setStyleSheet(
        QStringLiteral("QPushButton:checked { background: #2e7d32; color: white; "
                       "font-weight: bold; border: 2px solid #1b5e20; border-radius: 3px; }"));
    auto* answerLayout = new QHBoxLayout(answerBox);
    answerLayout->setContentsMargins(0, 0, 0, 0);
    answerLayout->addWidget(new QLabel(QStringLiteral("Верный ответ:")));
    answers_ = new QButtonGroup(this);
    answers_->setExclusive(true);
    for (int k = 0; k < 4; ++k) {
        answerButtons_[k] = new QPushButton;
        answerButtons_[k]->setCheckable(true);
        answerButtons_[k]->setObjectName(QStringLiteral("answer%1").arg(k + 1));
        answerButtons_[k]->setMinimumHeight(32);
        // The button's id is the value stored in the question's right field, 1 to 4, so idClicked
        // can pass it on unchanged. Setting a button from code does not emit idClicked, so
        // showQuestion() causes no edit through it.
        answers_->addButton(answerButtons_[k], k + 1);
        answerLayout->addWidget(answerButtons_[k]);
    }
    connect(answers_, &QButtonGroup::idClicked, this, [this](int id) {
        changeQuestion([id](QuestionDraft& q) { q.right = id; }, QStringLiteral("верный ответ"));
    });
    return answerBox;
}

// What the teacher does on the two pages becomes a change of the current question.
void EditorWindow::connectPages() {
    // changeQuestion() runs the given edit before it returns, so capturing the text by reference
    // is enough here and in the handlers below.
    connect(typedPage_, &TypedPage::textEdited, this, [this](const QString& markup) {
        changeQuestion([&](QuestionDraft& q) { q.text = markup; }, QStringLiteral("текст вопроса"),
                       kTextKey);
    });
    connect(typedPage_, &TypedPage::optionEdited, this, [this](int k, const QString& markup) {
        // The option's own key keeps typing in one option apart from typing in another: the third
        // option, k = 2, gets 5.
        changeQuestion([&](QuestionDraft& q) { q.options[k] = markup; },
                       QStringLiteral("вариант %1").arg(k + 1), kOptionKey + k);
    });
    connect(typedPage_, &TypedPage::imagePasted, this, &EditorWindow::pasteImageFrom);
    connect(typedPage_, &TypedPage::figureWanted, this, [this] {
        const QString path = QFileDialog::getOpenFileName(
            this, QStringLiteral("Рисунок к вопросу"), folder_,
            QStringLiteral("Картинки (*.png *.jpg *.jpeg *.bmp *.gif)"));
        if (!path.isEmpty()) {
            setFigureFromFile(path);
        }
    });
    connect(typedPage_, &TypedPage::figureRemoved, this, [this] {
        changeQuestion(
            [](QuestionDraft& q) {
                q.figureFile.clear();
                q.figureBytes.clear();
            },
            QStringLiteral("без рисунка"));
    });
    connect(typedPage_, &TypedPage::placementChosen, this, [this](FigurePlacement placement) {
        changeQuestion([placement](QuestionDraft& q) { q.placement = placement; },
                       QStringLiteral("место рисунка"));
    });

    connect(picturePage_, &PicturePage::descriptionEdited, this, [this](const QString& text) {
        changeQuestion([&](QuestionDraft& q) { q.description = text; },
                       QStringLiteral("описание картинки"), kDescriptionKey);
    });
    connect(picturePage_, &PicturePage::fileWanted, this, [this] {
        const QString path = QFileDialog::getOpenFileName(
            this, QStringLiteral("Картинка вопроса"), folder_,
            QStringLiteral("Картинки (*.png *.jpg *.jpeg *.bmp *.gif)"));
        if (!path.isEmpty()) {
            setPictureFromFile(path);
        }
    });
    connect(picturePage_, &PicturePage::pasteWanted, this, &EditorWindow::pasteImage);
    // withWholePicture() and withCrop() return a whole edited set, so these two handlers use the
    // changeQuestion() that takes one.
    connect(picturePage_, &PicturePage::wholeWanted, this, [this] {
        changeQuestion(withWholePicture(set_, current_), QStringLiteral("вся картинка"));
    });
    connect(picturePage_, &PicturePage::cropChanged, this, [this](QRect crop) {
        changeQuestion(withCrop(set_, current_, crop), QStringLiteral("обрезка"));
    });
}
void EditorWindow::buildActions() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Набор"));
    file->addAction(QStringLiteral("Открыть папку…"), QKeySequence::Open, this, [this] {
        const QString folder =
            QFileDialog::getExistingDirectory(this, QStringLiteral("Папка набора"), folder_);
        if (!folder.isEmpty()) {
            openFolder(folder);
        }
    });
    file->addAction(QStringLiteral("Сохранить"), QKeySequence::Save, this, [this] { save(); });
    file->addAction(QStringLiteral("Сохранить в папку…"), QKeySequence::SaveAs, this, [this] {
        const QString folder =
            QFileDialog::getExistingDirectory(this, QStringLiteral("Сохранить набор в папку"));
        if (!folder.isEmpty()) {
            saveTo(folder);
        }
    });
    file->addSeparator();
    buildImportActions(file);
    buildPaperActions(file);
    file->addSeparator();
    // close() leads to closeEvent(), so leaving by the menu asks about unsaved changes just as
    // closing the window does.
    file->addAction(QStringLiteral("Выход"), QKeySequence::Quit, this, &QWidget::close);
    QMenu* questions = menuBar()->addMenu(QStringLiteral("&Вопрос"));
    questions->addAction(QStringLiteral("Новый вопрос текстом"), QKeySequence::New, this,
                         &EditorWindow::addTypedQuestion);
    questions->addAction(QStringLiteral("Новый вопрос из картинки"),
                         QKeySequence(QStringLiteral("Ctrl+Shift+N")), this,
                         &EditorWindow::addPictureQuestion);
    // Text fields take Ctrl+V for themselves; anywhere else it pastes a screenshot into the
    // question from a picture, or into a new one.
    questions->addAction(QStringLiteral("Вставить снимок экрана"), QKeySequence::Paste, this,
                         &EditorWindow::pasteImage);
    questions->addAction(QStringLiteral("Название теста"), QKeySequence(QStringLiteral("Ctrl+T")),
                         this, [this] {
                             title_->setFocus();
                             title_->selectAll();
                         });
    questions->addAction(QStringLiteral("Переместить выше"), QKeySequence(Qt::ALT | Qt::Key_Up),
                         this, [this] {
                             if (current_ > 0) {
                                 moveQuestion(current_, current_ - 1);
                             }
                         });
    questions->addAction(QStringLiteral("Переместить ниже"), QKeySequence(Qt::ALT | Qt::Key_Down),
                         this, [this] {
                             // The last question has nowhere to go, so the key does nothing there;
                             // the item above has the same limit at the first.
                             if (current_ >= 0 && current_ + 1 < set_.questions.size()) {
                                 moveQuestion(current_, current_ + 1);
                             }
                         });
    questions->addSeparator();
    for (int k = 0; k < 4; ++k) {
        // The action has no text yet; showQuestion() writes it with the current label. It clicks
        // the real button, so the key and the mouse take one path through idClicked, and choosing
        // the answer already set ends in change() with no undo step.
        QAction* a = questions->addAction(QString(), this, [this, k] {
            if (current_ >= 0) {
                answerButtons_[k]->click();
            }
        });
        a->setShortcut(QKeySequence(QStringLiteral("Ctrl+%1").arg(k + 1)));
        answerShortcuts_[k] = a;
    }
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Правка"));
    // The stack enables and disables the two actions it creates, so nothing here has to track
    // whether there is a step to undo.
    QAction* undo = undo_.createUndoAction(this, QStringLiteral("Отменить"));
    undo->setShortcut(QKeySequence::Undo);
    QAction* redo = undo_.createRedoAction(this, QStringLiteral("Повторить"));
    // The platform's own key for redo is not Ctrl+Y everywhere, so Ctrl+Y is added to it.
    redo->setShortcuts({QKeySequence::Redo, QKeySequence(QStringLiteral("Ctrl+Y"))});
    edit->addAction(undo);
    edit->addAction(redo);
}

// Must be called by hand when folder_ changes: the signal it is connected to tells of the stack's
// clean state and knows nothing of the folder.
void EditorWindow::updateTitle() {
    const QString where =
        folder_.isEmpty() ? QStringLiteral("новый набор") : QDir::toNativeSeparators(folder_);
    setWindowTitle((undo_.isClean() ? QString() : QStringLiteral("* ")) + where +
                   QStringLiteral(" — Редактор наборов Тестолёта"));
}

// The way into the undo stack for edits. It expects current_ to hold the index to show after the
// edit already; currentBefore gives the one to return to on undo, with kSameQuestion for an edit
// that stays on its question. A set equal to the present one returns at once, so an edit without
// effect adds no undo step and does not mark the set as changed.
void EditorWindow::change(const SetDraft& after, const QString& what, int mergeKey,
                          int currentBefore) {
    if (after == set_) {
        return;
    }
    // The old set is copied out before set_ is overwritten, since the command needs both states.
    // push() also runs the command's redo() at once, so the new state is in place by then.
    SetDraft before = set_;
    set_ = after;
    undo_.push(new SetChange(
        [this](const SetDraft& set, int current) { applySet(set, current); }, std::move(before),
        set_, currentBefore == kSameQuestion ? current_ : currentBefore, current_, what, mergeKey));
    showSet();
}

// Applies an edit to the current question in a copy of the set and lets change() compare and store
// it. Signals that the pages send while showQuestion() fills them stop at updating_; otherwise
// showing a question could count as editing it.
void EditorWindow::changeQuestion(const std::function<void(QuestionDraft&)>& edit,
                                  const QString& what, int mergeKey) {
    if (updating_ || current_ < 0 || current_ >= set_.questions.size()) {
        return;
    }
    SetDraft after = set_;
    edit(after.questions[current_]);
    change(after, what, mergeKey);
}

// For edits that may also change which question is shown. If question 2 is shown and the edit adds
// one after it, current_ becomes 3 and the command gets 2 as the index to go back to. The -1
// stands in the place of a merge key.
void EditorWindow::change(const EditedSet& edited, const QString& what) {
    const int before = current_;
    current_ = edited.current;
    change(edited.set, what, -1, before);
}

// The same guard as above for an edit worked out beforehand. The caller has already built the new
// set from set_, so this one only decides whether it is used.
void EditorWindow::changeQuestion(const EditedSet& edited, const QString& what) {
    if (updating_ || current_ < 0 || current_ >= set_.questions.size()) {
        return;
    }
    change(edited, what);
}

// Puts in place a state handed back by an undo command. It goes past change(), so undoing or
// redoing pushes no new step.
void EditorWindow::applySet(const SetDraft& set, int current) {
    set_ = set;
    // Keeps the index inside the set: 5 with two questions becomes 1, and an empty set gives -1,
    // no question shown.
    current_ = std::min(current, int(set_.questions.size()) - 1);
    showSet();
}

// Brings the widgets in line with set_ and current_ after a change. Since it runs after each typed
// letter as well, its parts leave alone what already agrees with the set.
void EditorWindow::showSet() {
    updating_ = true;
    // Setting the same text again would throw the cursor to the end while the teacher is typing in
    // the title.
    if (title_->text() != set_.title) {
        title_->setText(set_.title);
    }
    labels_->setCurrentIndex(set_.labels == LabelStyle::Digits ? 1 : 0);
    // Cleared here because refreshList() and showQuestion() set and clear the flag themselves.
    updating_ = false;
    refreshList();
    showQuestion();
    checkTimer_.start();
}

// Keeps the existing rows and rewrites their texts, adding or removing rows at the end to match
// the number of questions. After a drag the rows therefore show the order and the numbers of set_,
// whatever the list did on its own.
void EditorWindow::refreshList() {
    updating_ = true;
    while (list_->count() > set_.questions.size()) {
        // takeItem() hands the item over to the caller, so it has to be deleted here. Removing the
        // current row also changes the current one, which updating_ keeps from reaching current_.
        delete list_->takeItem(list_->count() - 1);
    }
    for (int i = 0; i < set_.questions.size(); ++i) {
        if (i >= list_->count()) {
            list_->addItem(QString());
        }
        list_->item(i)->setText(listText(set_.questions[i], i, set_.labels));
    }
    // With current_ at -1 no row is chosen.
    list_->setCurrentRow(current_);
    updating_ = false;
}

void EditorWindow::showQuestion() {
    const bool has = current_ >= 0 && current_ < set_.questions.size();
    // The labels are compared as well, since switching between letters and digits changes the
    // buttons and the preview while the question stays equal.
    if (has && shown_ && *shown_ == set_.questions[current_] && shownLabels_ == set_.labels) {
        return;  // a change elsewhere (the title): a large screenshot is not decoded again
    }
    shown_ = has ? std::optional(set_.questions[current_]) : std::nullopt;
    shownLabels_ = set_.labels;
    updating_ = true;
    for (int k = 0; k < 4; ++k) {
        const QString label = optionLabel(set_.labels, k);
        answerButtons_[k]->setText(label);
        answerShortcuts_[k]->setText(QStringLiteral("Верный ответ %1").arg(label));
        answerButtons_[k]->setEnabled(has);
    }
    typedPage_->setLabels(set_.labels);
    // An exclusive group does not let its checked button be unchecked, so a question without a
    // right answer would go on showing the previous question's. The group is released while the
    // four buttons are set.
    answers_->setExclusive(false);
    for (int k = 0; k < 4; ++k) {
        // has is tested first, so the set is not indexed with -1 when no question is shown.
        answerButtons_[k]->setChecked(has && set_.questions[current_].right == k + 1);
    }
    answers_->setExclusive(true);
    if (!has) {
        pages_->setCurrentIndex(0);
    } else if (const QuestionDraft& q = set_.questions[current_]; q.kind == QuestionKind::Typed) {
        pages_->setCurrentIndex(1);
        typedPage_->showQuestion(q);
    } else {
        pages_->setCurrentIndex(2);
        picturePage_->showQuestion(q);
    }
    updating_ = false;
    refreshPreview();
}

void EditorWindow::refreshPreview() {
    if (current_ < 0 || current_ >= set_.questions.size()) {
        preview_->clearQuestion();
    } else {
        preview_->showQuestion(set_.questions[current_], set_.labels);
    }
}

QStringList EditorWindow::previewWarnings() const {
    return preview_->warnings();
}

// Runs from the timer, so the report can be a moment older than the set while the teacher types.
void EditorWindow::runCheck() {
    report_ = check_.run(set_);
    preview_->showReport(report_);
}

// Moves a question and shows it at its new place. When there is nothing to move, the list is still
// refreshed, because a drag may have changed its rows already.
void EditorWindow::moveQuestion(int from, int to) {
    if (from == to || from < 0 || from >= set_.questions.size()) {
        refreshList();
        return;
    }
    // Undone, it shows the question where it was before the move.
    const EditedSet moved = withMove(set_, from, to);
    // The index to return to is from and not the old current_: a question moved from 0 to 2 is
    // shown at 2, and undo goes back to 0.
    current_ = moved.current;
    change(moved.set, QStringLiteral("перестановка"), -1, from);
}

// Shows a question asked for from outside the list, such as by the preview panel. refreshList()
// moves the chosen row with updating_ set, so the list's own handler stays silent and the question
// has to be shown here.
void EditorWindow::selectQuestion(int index) {
    if (index < 0 || index >= set_.questions.size()) {
        return;
    }
    current_ = index;
    refreshList();
    showQuestion();
}

void EditorWindow::addTypedQuestion() {
    change(withNewQuestion(set_, current_, QuestionKind::Typed), QStringLiteral("новый вопрос"));
    // The focus is set after change(), which has by then switched to the typed page with the new
    // question on it.
    typedPage_->focusText();
}

void EditorWindow::addPictureQuestion() {
    change(withNewQuestion(set_, current_, QuestionKind::Picture),
           QStringLiteral("новый вопрос из картинки"));
    picturePage_->focusCrop();
}

// Takes image bytes from a file or the clipboard into the current question, or into a new one when
// none of the right kind is shown. Returns false, with the reason shown, when the bytes cannot be
// decoded.
bool EditorWindow::takeImage(const QByteArray& bytes, const QString& name, const QString& suffix,
                             ImageUse use) {
    // Decoding here is a test; its result is dropped and the bytes go into the set as they came.
    // It stands first so that a bad image does not leave an empty new question behind.
    try {
        decodeImage(bytes, name);
    } catch (const quiz::QuizError& error) {
        showError(testolet::qtText(error.what()));
        return false;
    }
    const QuestionKind kind = use == ImageUse::Figure ? QuestionKind::Typed : QuestionKind::Picture;
    // Adding the question changes set_ and current_, so withImage() below has to be called after
    // it to work on the new one. The two changes are pushed separately: the first undo takes back
    // the image, the second the question.
    if (current_ < 0 || set_.questions[current_].kind != kind) {
        kind == QuestionKind::Typed ? addTypedQuestion() : addPictureQuestion();
    }
    changeQuestion(withImage(set_, current_, use, bytes, suffix), use == ImageUse::Figure
                                                                      ? QStringLiteral("рисунок")
                                                                      : QStringLiteral("картинка"));
    return true;
}

// The handler here is for a file that cannot be read. takeImage() catches decoding errors itself,
// so one failure is not reported twice.
bool EditorWindow::takeImageFile(const QString& path, ImageUse use) {
    const QString name = QFileInfo(path).fileName();
    try {
        return takeImage(readFile(path, name), name, imageSuffix(path), use);
    } catch (const quiz::QuizError& error) {
        showError(testolet::qtText(error.what()));
        return false;
    }
}

bool EditorWindow::setPictureFromFile(const QString& path) {
    return takeImageFile(path, ImageUse::Picture);
}

bool EditorWindow::setFigureFromFile(const QString& path) {
    return takeImageFile(path, ImageUse::Figure);
}

bool EditorWindow::pasteImage() {
    return pasteImageFrom(QApplication::clipboard()->mimeData());
}

// Takes an image from clipboard data; null data counts as a clipboard without one. The message
// adds a hint when there is text instead.
bool EditorWindow::pasteImageFrom(const QMimeData* data) {
    const QImage image =
        data && data->hasImage() ? qvariant_cast<QImage>(data->imageData()) : QImage();
    if (image.isNull()) {
        showError(QStringLiteral("В буфере обмена нет картинки%1. Сделайте снимок экрана или "
                                 "скопируйте картинку и вставьте её снова.")
                      .arg(data && data->hasText() ? QStringLiteral(" — там текст") : QString()));
        return false;
    }
    // The product is taken in 64 bits: 50000 × 50000 is 2.5 billion, more than an int holds. The
    // test comes before pngBytes(), so an image that is too large is not encoded first.
    if (qint64(image.width()) * image.height() > kLargestImagePixels) {
        showError(QStringLiteral("Картинка из буфера обмена слишком велика: %1 × %2 пикселей, а "
                                 "редактор берёт не больше 40 миллионов пикселей.")
                      .arg(image.width())
                      .arg(image.height()));
        return false;
    }
    // Into a typed question it goes as its figure.
    const bool figure = current_ >= 0 && set_.questions[current_].kind == QuestionKind::Typed;
    // A clipboard image comes as pixels and not as a file, so it is encoded as PNG here and gets
    // the matching suffix.
    return takeImage(pngBytes(image), QStringLiteral("из буфера обмена"), QStringLiteral("png"),
                     figure ? ImageUse::Figure : ImageUse::Picture);
}

void EditorWindow::showError(const QString& text) {
    statusBar()->showMessage(text, 10000);
    // When a sink is set, it receives the text and no warning window opens.
    if (sink_) {
        sink_(text);
        return;
    }
    showPlainWarning(this, text);
}

// Returns true when the caller may drop the present set: nothing is unsaved, the changes were
// saved, or the teacher gave them up. If saving fails or its folder choice is cancelled, save()
// returns false, and the caller stops with the changes still in the window.
bool EditorWindow::confirmDiscard() {
    if (undo_.isClean()) {
        return true;
    }
    const auto answer = QMessageBox::question(
        this, QStringLiteral("Несохранённые изменения"),
        QStringLiteral("В наборе есть несохранённые изменения. Сохранить их?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Save) {
        return save();
    }
    return answer == QMessageBox::Discard;
}

// Replaces the set in the window with the one in folder. The new set is read completely into
// opened first, so an error or a refusal leaves the present set, its folder and its undo steps as
// they were.
bool EditorWindow::openFolder(const QString& folder) {
    if (!confirmDiscard()) {
        return false;
    }
    std::optional<SetDraft> opened;
    QStringList problems;
    QString keptAs;
    try {
        opened = openSafely(folder, problems, keptAs);
    } catch (const quiz::QuizError& error) {
        showError(testolet::qtText(error.what()));
        return false;
    }
    if (!opened) {
        return false;  // the teacher chose not to open it
    }
    // Looked up after the opening, because openSafely() may have moved a damaged source aside. The
    // set then counts as imported, and the message says so.
    const bool hasSource = QFileInfo::exists(QDir(folder).filePath(kSourceFileName));
    const bool imported =
        !hasSource &&
        QFileInfo::exists(QDir(folder).filePath(testolet::qtText(quiz::kQuestionFileName)));
    // The old commands hold states of the former set, and undoing one would bring it back under
    // the new folder. An emptied stack is also clean, so the new set starts without an asterisk.
    undo_.clear();
    folder_ = QDir(folder).absolutePath();
    set_ = *opened;
    current_ = set_.questions.isEmpty() ? -1 : 0;
    showSet();
    // Needed although cleanChanged is connected: a stack that was clean before sends no signal,
    // and the title would keep the old folder.
    updateTitle();
    statusBar()->showMessage(imported ? QStringLiteral("Набор взят из «Коды.txt»: картинки — как "
                                                       "они есть. При сохранении появится файл "
                                                       "«%1».")
                                            .arg(kSourceFileName)
                             : hasSource
                                 ? QStringLiteral("Набор открыт.")
                                 : QStringLiteral("Новый набор: он будет сохранён в эту папку."),
                             10000);
    // Put first, so that the name of the file moved aside stands above the other problems.
    if (!keptAs.isEmpty()) {
        problems.prepend(QStringLiteral("Повреждённый файл набора сохранён в папке под именем "
                                        "«%1».")
                             .arg(keptAs));
    }
    if (!problems.isEmpty()) {
        showError((keptAs.isEmpty() ? QStringLiteral("Набор открыт, но не всё в нём прочитано:\n")
                                    : QStringLiteral("Набор открыт из «Коды.txt».\n")) +
                  problems.join(u'\n'));
    }
    return true;
}

// Opens a set and asks the teacher where there is a choice. An empty result means the teacher
// refused; an error with no way round it is thrown on to openFolder(). keptAs is filled when a
// damaged source was moved aside.
std::optional<SetDraft> EditorWindow::openSafely(const QString& folder, QStringList& problems,
                                                 QString& keptAs) {
    // Used for both attempts below, since the question about a comma in the title can come up in
    // the second one too, when «Коды.txt» is read in place of the source.
    const auto open = [&]() -> std::optional<SetDraft> {
        try {
            return openSet(folder, &problems);
        } catch (const TitleWithComma& error) {
            if (!askWholeLineAsTitle(this, testolet::qtText(error.what()), error.wholeLine())) {
                return std::nullopt;
            }
            return openSet(folder, &problems, TitleReading::WholeFirstLine);
        }
    };
    // The order of the handlers matters. NameOutsideFolder is itself a QuizError of kind
    // BadSource, so with the general handler first it would be treated as a damaged file.
    try {
        return open();
    } catch (const NameOutsideFolder&) {
        throw;  // not damaged: it names files it must not
    } catch (const quiz::QuizError& error) {
        const QString questionFile =
            QDir(folder).filePath(testolet::qtText(quiz::kQuestionFileName));
        // There is something to offer only if the source is what failed and «Коды.txt» exists to
        // take its place. Any other error goes on to the caller, and no file has been moved.
        if (error.kind() != quiz::ErrorKind::BadSource || !QFileInfo::exists(questionFile)) {
            throw;
        }
        if (!askOpenFromQuestionFile(this, testolet::qtText(error.what()))) {
            return std::nullopt;
        }
    }
    // openSet() takes the source file whenever there is one, so it must be out of the way before
    // the second attempt. This stands after the teacher's consent and outside the try, so a failed
    // move is reported by openFolder().
    keptAs = keepDamagedSource(folder);
    return open();
}

// Asks for a folder while the set has none. The result matters to confirmDiscard(): false, for a
// cancelled choice or a failed write, keeps the set from being dropped.
bool EditorWindow::save() {
    if (folder_.isEmpty()) {
        const QString folder =
            QFileDialog::getExistingDirectory(this, QStringLiteral("Сохранить набор в папку"));
        if (folder.isEmpty()) {
            return false;
        }
        return saveTo(folder);
    }
    return saveTo(folder_);
}

bool EditorWindow::saveTo(const QString& folder) {
    // A set already in another folder is replaced only with the teacher's consent; saving again to
    // the set's own folder does not ask. folder_ is kept absolute, so the same folder written with
    // a slash at the end still compares equal. For a new set folder_ is empty, so the folder is
    // looked at.
    if (QDir(folder).absolutePath() != folder_) {
        if (const auto there = setInFolder(folder); there && !askReplaceSet(this, folder, *there)) {
            return false;
        }
    }
    QString kept;
    try {
        kept = saveSet(folder, set_);
    } catch (const quiz::QuizError& error) {
        showError(testolet::qtText(error.what()));
        return false;
    }
    // Reached only after a successful write: a failed save keeps the former folder and the mark of
    // unsaved changes, so it can be tried again elsewhere.
    folder_ = QDir(folder).absolutePath();
    undo_.setClean();
    // Saving an unchanged set to another folder leaves the clean state as it was and sends no
    // signal, so the title is updated here.
    updateTitle();
    statusBar()->showMessage(
        QStringLiteral("Сохранено в «%1».").arg(QDir::toNativeSeparators(folder_)) +
            (kept.isEmpty()
                 ? QString()
                 : QStringLiteral(" Прежние файлы — в «%1».").arg(QDir::toNativeSeparators(kept))),
        10000);
    return true;
}

// An ignored event keeps the window open, which is what Cancel or a failed save leads to.
void EditorWindow::closeEvent(QCloseEvent* event) {
    if (confirmDiscard()) {
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace testolet::editor
