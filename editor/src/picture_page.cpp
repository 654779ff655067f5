/*
 * Builds the page for a picture question and turns clicks, cropping and typing into signals.
 * showQuestion fills the crop view and the description from a draft, and the page keeps no copy of
 * that draft. An edit therefore lasts only if the receiver of the signals stores it.
 */
#include "picture_page.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "editor/crop_view.h"
#include "editor/image_file.h"
#include "quiz/text/error.h"

namespace testolet::editor {

PicturePage::PicturePage(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    crop_ = new CropView;
    crop_->setObjectName(QStringLiteral("cropView"));
    // The stretch gives the spare height to the crop view; the rows below keep their own.
    layout->addWidget(crop_, 1);
    auto* row = new QHBoxLayout;
    auto* open = new QPushButton(QStringLiteral("Файл…"));
    auto* paste = new QPushButton(QStringLiteral("Вставить (Ctrl+V)"));
    paste->setObjectName(QStringLiteral("paste"));
    auto* whole = new QPushButton(QStringLiteral("Вся картинка"));
    row->addWidget(open);
    row->addWidget(paste);
    row->addWidget(whole);
    layout->addLayout(row);
    auto* hint =
        new QLabel(QStringLiteral("Выделите мышью часть, которую увидит ученик; большая "
                                  "картинка уменьшится до 649 × 257."));
    hint->setWordWrap(true);
    layout->addWidget(hint);
    layout->addWidget(
        new QLabel(QStringLiteral("Описание для ученика, который не видит картинку "
                                  "(его прочтёт экранный диктор):")));
    description_ = new QPlainTextEdit;
    description_->setObjectName(QStringLiteral("pictureDescription"));
    description_->setPlaceholderText(
        QStringLiteral("Текст вопроса и варианты словами, как их видно на картинке"));
    // Tab moves on to the next control instead of going into the description.
    description_->setTabChangesFocus(true);
    description_->setFixedHeight(QFontMetrics(description_->font()).lineSpacing() * 3 + 12);
    layout->addWidget(description_);
    // This signal also comes when the program sets the text, so showQuestion can cause
    // descriptionEdited, carrying the draft's own description.
    connect(description_, &QPlainTextEdit::textChanged, this,
            [this] { emit descriptionEdited(description_->toPlainText()); });
    connect(open, &QPushButton::clicked, this, &PicturePage::fileWanted);
    connect(paste, &QPushButton::clicked, this, &PicturePage::pasteWanted);
    connect(whole, &QPushButton::clicked, this, &PicturePage::wholeWanted);
    connect(crop_, &CropView::cropChanged, this, &PicturePage::cropChanged);
}

void PicturePage::showQuestion(const QuestionDraft& q) {
    QImage image;
    try {
        // With no bytes or a failed decoding the image stays null, and setImage below still runs,
        // so the picture of the question shown before does not stay on the page.
        image = q.imageBytes.isEmpty() ? QImage() : decodeImage(q.imageBytes, q.imageFile);
    } catch (const quiz::QuizError&) {
        // the preview says why
    }
    crop_->setImage(image, q.crop);
    // Setting the text moves the cursor to the start and clears the undo history. The comparison
    // leaves both alone when the draft comes back with what was just typed here.
    if (description_->toPlainText() != q.description) {
        description_->setPlainText(q.description);
    }
}

void PicturePage::focusCrop() {
    crop_->setFocus();
}

}  // namespace testolet::editor
