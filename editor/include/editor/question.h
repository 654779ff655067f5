#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>
#include <array>

namespace testolet::editor {

// How the answer options are labelled on the pictures: as the trainer labels its buttons by
// default (А Б В Г), or with numbers (1 2 3 4).
enum class LabelStyle { Letters, Digits };

enum class QuestionKind { Typed, Picture };

enum class FigurePlacement { Beside, Below };

// One question of the set as the editor keeps it while the teacher works on it: a draft, from
// which saving makes the core's quiz::Question and its picture. Image files are held as their
// bytes, so that saving writes them back unchanged and undo needs no files.
struct QuestionDraft {
    QuestionKind kind = QuestionKind::Typed;
    QString picture;  // the picture the trainer shows, "q01.png", relative to the set folder
    int right = 0;    // 1 to 4; 0 while not chosen

    // A typed question: its text in the readable markup (markup.h), four options, a figure.
    QString text;
    std::array<QString, 4> options;
    QString figureFile;  // relative to the set folder; empty for none
    QByteArray figureBytes;
    FigurePlacement placement = FigurePlacement::Beside;

    // A question from a picture: the image, the part of it to show (null: all of it).
    QString imageFile;
    QByteArray imageBytes;
    QRect crop;
    bool asIs = false;    // an imported picture that is used as it stands, byte for byte
    QString description;  // its words for a pupil who cannot see it, read by a screen reader

    bool operator==(const QuestionDraft&) const = default;
};

// The whole set being edited, from which saving writes «Коды.txt» and the source file.
struct SetDraft {
    QString title;
    LabelStyle labels = LabelStyle::Letters;
    QList<QuestionDraft> questions;

    bool operator==(const SetDraft&) const = default;
};

// "А", "Б", "В", "Г" or "1" … "4" for option k (0 to 3).
QString optionLabel(LabelStyle style, int k);

// The first name "q01.png", "q02.png" … that no question of set uses.
QString freePictureName(const SetDraft& set);

// The picture's description file: "q01.png" → "q01.txt".
QString descriptionFileName(const QString& picture);

}  // namespace testolet::editor
