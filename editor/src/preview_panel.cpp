/*
 * Shows the rendering of one question and, beside it, that question's warnings above the problems
 * of the whole set. showQuestion renders the draft anew on each call, while showReport displays a
 * finished report, and neither touches what the other has filled in. Each row of the problem list
 * carries a question index in Qt::UserRole, which a double click passes on through questionWanted.
 */
#include "preview_panel.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>

#include "editor/live_check.h"
#include "editor/renderer.h"
#include "quiz/questions/picture_description.h"

namespace testolet::editor {
namespace {

constexpr int kCheckColumnWidth = 240;

}  // namespace

PreviewPanel::PreviewPanel(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(9, 0, 9, 0);
    auto* previewColumn = new QVBoxLayout;
    previewColumn->addWidget(new QLabel(QStringLiteral("Так вопрос увидит ученик:")));
    preview_ = new QLabel;
    preview_->setObjectName(QStringLiteral("preview"));
    preview_->setFrameShape(QFrame::Box);  // the trainer's picture box has a single border
    preview_->setLineWidth(1);
    // The border takes one pixel on each side, so the two added pixels leave the full picture size
    // inside it.
    preview_->setFixedSize(kPictureWidth + 2, kPictureHeight + 2);
    preview_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The label does not fill its background by itself; with this a picture smaller than the box
    // has the trainer's colour around it.
    preview_->setAutoFillBackground(true);
    QPalette palette = preview_->palette();
    palette.setColor(QPalette::Window, kPictureBackground);
    preview_->setPalette(palette);
    previewColumn->addWidget(preview_);
    previewColumn->addStretch(1);
    layout->addLayout(previewColumn);
    auto* checkColumn = new QVBoxLayout;
    warnings_ = new QLabel;
    warnings_->setObjectName(QStringLiteral("warnings"));
    // Plain text keeps a "<" in a message or a file name from being read as the start of a tag.
    warnings_->setTextFormat(Qt::PlainText);
    warnings_->setWordWrap(true);
    warnings_->setStyleSheet(QStringLiteral("color: #a00000;"));
    warnings_->setMinimumWidth(kCheckColumnWidth);
    checkColumn->addWidget(warnings_);
    auto* problemsLabel =
        new QLabel(QStringLiteral("Проверка набора (двойной щелчок открывает "
                                  "вопрос):"));
    problemsLabel->setWordWrap(true);
    checkColumn->addWidget(problemsLabel);
    problems_ = new QListWidget;
    problems_->setObjectName(QStringLiteral("problemList"));
    problems_->setWordWrap(true);
    problems_->setMinimumWidth(kCheckColumnWidth);
    checkColumn->addWidget(problems_, 1);
    information_ = new QLabel;
    information_->setObjectName(QStringLiteral("information"));
    information_->setTextFormat(Qt::PlainText);
    information_->setWordWrap(true);
    information_->setMinimumWidth(kCheckColumnWidth);
    checkColumn->addWidget(information_);
    layout->addLayout(checkColumn, 1);
    connect(problems_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        const int index = item->data(Qt::UserRole).toInt();
        // A negative index belongs to a problem of the whole set or to the row saying that there
        // are none; neither has a question to open.
        if (index >= 0) {
            emit questionWanted(index);
        }
    });
}

void PreviewPanel::showQuestion(const QuestionDraft& q, LabelStyle labels) {
    const Rendering r = renderQuestion(q, labels);
    // When rendering failed the image is null and the box becomes empty, so the previous question
    // does not stay in view.
    preview_->setPixmap(QPixmap::fromImage(r.image));
    QStringList lines = r.warnings;
    if (q.kind == QuestionKind::Picture && q.imageBytes.isEmpty()) {
        // Not yet a picture, rather than a damaged one.
        lines =
            QStringList{QStringLiteral("Картинки нет: вставьте снимок экрана (Ctrl+V) или "
                                       "откройте файл.")};
    } else if (!r.error.isEmpty()) {
        lines.prepend(r.error);
    }
    // The limit counts UTF-8 bytes, not characters: a Russian letter takes two, so 100 letters use
    // 200 bytes. Blanks at the ends are not counted.
    if (q.kind == QuestionKind::Picture &&
        q.description.trimmed().toUtf8().size() > qsizetype(quiz::kMaxDescriptionBytes)) {
        lines << QStringLiteral(
                     "Описание длиннее %1 байт: тренажёр передаст диктору только "
                     "его начало.")
                     .arg(quiz::kMaxDescriptionBytes);
    }
    warnings_->setText(lines.join(u'\n'));
}

void PreviewPanel::clearQuestion() {
    preview_->clear();
    warnings_->clear();
}

// The label is the only store of the warnings. They were joined with newlines, so splitting there
// gives them back, and an empty label gives an empty list.
QStringList PreviewPanel::warnings() const {
    return warnings_->text().split(u'\n', Qt::SkipEmptyParts);
}

void PreviewPanel::showReport(const SetReport& report) {
    problems_->clear();
    for (const ListedProblem& p : report.problems) {
        // Passing the list to the constructor appends the row and makes the list its owner;
        // clear() above deletes the old rows.
        auto* item = new QListWidgetItem(p.text, problems_);
        item->setData(Qt::UserRole, p.question);
    }
    if (report.problems.isEmpty()) {
        problems_->addItem(QStringLiteral("Ошибок не найдено: тренажёр прочтёт набор."));
        // Without this value the missing data would convert to 0, and a double click on the row
        // would open the first question.
        problems_->item(0)->setData(Qt::UserRole, -1);
    }
    information_->setText(report.information.join(u'\n'));
}

}  // namespace testolet::editor
