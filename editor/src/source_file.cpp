/*
 * Turns a set of question drafts into indented JSON and back. Writing builds each question by its
 * kind and then adds the fields both kinds share, leaving optional fields out when they are unset.
 * Reading checks the syntax, then the root fields, then the questions through QuestionReader. The
 * first fault ends it: bad() throws a QuizError whose Russian text names the file, so a caller
 * gets a whole SetDraft or none. Field names and the words for kinds, placements and labels must
 * stay the same on both sides.
 */
#include "editor/source_file.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

#include "qt_bridge/qt_text.h"
#include "quiz/text/error.h"
#include "quiz/text/shown_value.h"

namespace testolet::editor {
namespace {

constexpr int kFormat = 1;

// Both texts go in through one arg() call, so that a "%2" inside a file name isn't taken for a
// placeholder. Since it doesn't return, the checks below need no return of their own after a
// failure.
[[noreturn]] void bad(const QString& fileName, const QString& what) {
    throw quiz::QuizError(
        quiz::ErrorKind::BadSource,
        testolet::utf8Text(QStringLiteral("Набор не открыт: в файле «%1» %2").arg(fileName, what)));
}

// The fields kind, picture and right are added by sourceJson, for both kinds of question.
QJsonObject typedObject(const QuestionDraft& q) {
    QJsonObject o;
    o[u"text"] = q.text;
    QJsonArray options;
    for (const QString& option : q.options) {
        options.append(option);
    }
    o[u"options"] = options;
    // The placement lives inside "figure", so without a figure file it isn't saved, and reading
    // leaves the draft's default.
    if (!q.figureFile.isEmpty()) {
        o[u"figure"] =
            QJsonObject{{QStringLiteral("file"), q.figureFile},
                        {QStringLiteral("placement"), q.placement == FigurePlacement::Below
                                                          ? QStringLiteral("below")
                                                          : QStringLiteral("beside")}};
    }
    return o;
}

QJsonObject pictureObject(const QuestionDraft& q) {
    QJsonObject o;
    o[u"image"] = q.imageFile;
    if (q.asIs) {
        o[u"asIs"] = true;
    }
    if (!q.description.isEmpty()) {
        o[u"description"] = q.description;
    }
    // A default QRect is null, with width and height both 0. It is saved as no field at all,
    // because cropOf refuses sides below 1.
    if (!q.crop.isNull()) {
        o[u"crop"] = QJsonArray{q.crop.x(), q.crop.y(), q.crop.width(), q.crop.height()};
    }
    return o;
}

// Reads one question's fields, naming the question and the field in every message.
class QuestionReader {
  public:
    QuestionReader(const QJsonObject& o, int number, const QString& fileName)
        : o_(o), fileName_(fileName), where_(QStringLiteral("у вопроса %1 ").arg(number)) {}

    [[noreturn]] void fail(const QString& what) const { bad(fileName_, where_ + what); }

    // Only the presence of the field is checked here; its type is left to the caller.
    // QJsonObject::value by itself gives Undefined for a missing name, which toInt() or toArray()
    // would quietly turn into a default.
    QJsonValue field(const QString& name) const {
        if (!o_.contains(name)) {
            fail(QStringLiteral("нет поля «%1».").arg(name));
        }
        return o_.value(name);
    }
    // Takes the object to look in, so that the nested "figure" gets the same checks as the
    // question itself. An empty text passes; a missing field and a wrong type get different
    // wording.
    QString text(const QString& name, const QJsonObject& in) const {
        const QJsonValue v = in.value(name);
        if (!v.isString()) {
            fail(QStringLiteral("поле «%1» %2, а нужен текст.")
                     .arg(name, v.isUndefined() ? QStringLiteral("отсутствует")
                                                : QStringLiteral("не текст")));
        }
        // The length is in UTF-16 units, and a text of exactly kLongestField passes.
        if (v.toString().size() > kLongestField) {
            fail(QStringLiteral("поле «%1» длиной %2 символов, а оно может быть не длиннее %3.")
                     .arg(name)
                     .arg(v.toString().size())
                     .arg(kLongestField));
        }
        return v.toString();
    }
    QString text(const QString& name) const { return text(name, o_); }

    QuestionDraft read() const {
        QuestionDraft q;
        q.picture = text(QStringLiteral("picture"));
        const QJsonValue right = field(QStringLiteral("right"));
        // toInt(-1) gives -1 for anything but a whole number, so 2.5 and "2" are refused as well
        // as 5. A 0 passes, which lets a set with an answer still to be chosen be saved and opened
        // again.
        q.right = right.toInt(-1);
        if (!right.isDouble() || q.right < 0 || q.right > 4) {
            fail(QStringLiteral("поле «right» должно быть числом от 1 до 4 (0 — ещё не выбран)."));
        }
        const QString kind = text(QStringLiteral("kind"));
        if (kind == u"typed") {
            q.kind = QuestionKind::Typed;
            q.text = text(QStringLiteral("text"));
            // toArray() gives an empty array for a value of another type, so the size check below
            // refuses that too.
            const QJsonArray options = field(QStringLiteral("options")).toArray();
            if (options.size() != 4) {
                fail(QStringLiteral("в поле «options» должно быть четыре варианта."));
            }
            for (int k = 0; k < 4; ++k) {
                if (!options[k].isString()) {
                    fail(QStringLiteral("вариант %1 в поле «options» не текст.").arg(k + 1));
                }
                q.options[k] = options[k].toString();
                if (q.options[k].size() > kLongestField) {
                    fail(QStringLiteral("вариант %1 длиной %2 символов, а он может быть не "
                                        "длиннее %3.")
                             .arg(k + 1)
                             .arg(q.options[k].size())
                             .arg(kLongestField));
                }
            }
            if (o_.contains(u"figure")) {
                // A "figure" that isn't an object becomes an empty one here, and the next line
                // then reports "file" as missing.
                const QJsonObject figure = o_.value(u"figure").toObject();
                q.figureFile = text(QStringLiteral("file"), figure);
                // Beside is also what a missing placement means, so a figure may name its file
                // alone.
                const QString placement =
                    figure.value(u"placement").toString(QStringLiteral("beside"));
                if (placement != u"beside" && placement != u"below") {
                    fail(QStringLiteral(
                        "поле «placement» рисунка должно быть «beside» или «below»."));
                }
                // A figure without a file is none, saved as none: its placement goes with it.
                q.placement = placement == u"below" && !q.figureFile.isEmpty()
                                  ? FigurePlacement::Below
                                  : FigurePlacement::Beside;
            }
        } else if (kind == u"picture") {
            q.kind = QuestionKind::Picture;
            q.imageFile = text(QStringLiteral("image"));
            // pictureObject writes asIs only when it is true, so a missing field has to read as
            // false.
            q.asIs = o_.value(u"asIs").toBool(false);
            // The description is optional: a missing one reads as empty, while one of another type
            // is refused, where toString() would drop it without a word.
            if (o_.contains(u"description") && !o_.value(u"description").isString()) {
                fail(QStringLiteral("поле «description» должно быть текстом."));
            }
            q.description = o_.value(u"description").toString();
            // A missing crop leaves the rectangle null, the same state pictureObject saves as no
            // field.
            if (o_.contains(u"crop")) {
                q.crop = cropOf(o_.value(u"crop").toArray());
            }
        } else {
            fail(QStringLiteral("поле «kind» равно «%1», а должно быть «typed» или «picture».")
                     .arg(testolet::qtText(quiz::shownText(testolet::utf8Text(kind)))));
        }
        return q;
    }

  private:
    // A part of the image in whole pixels: x and y from 0, a width and a height of at least
    // one, its far edges within the longest side an image of the editor's size can have, so
    // that no edge of the rectangle overflows.
    QRect cropOf(const QJsonArray& c) const {
        // Compared as double, the type JSON numbers are read in, so a huge value is refused before
        // it is ever turned into an int.
        constexpr double kLongestSide = 40'000'000;
        bool ok = c.size() == 4;
        // Stops at the first bad number, and a text or null in the array fails isDouble(). Places
        // 0 and 1 are x and y and may be 0; places 2 and 3 are the sides and start from 1. So [0,
        // 0, 1, 1] passes and [0, 0, 0, 5] doesn't.
        for (qsizetype k = 0; ok && k < 4; ++k) {
            const double v = c[k].toDouble(-1);
            ok = c[k].isDouble() && v == std::floor(v) && v >= (k < 2 ? 0 : 1) && v <= kLongestSide;
        }
        // The sums are looked at only once all four numbers have passed. An x of 39,999,990 with a
        // width of 20 is within the limit number by number, but its far edge at 40,000,010 isn't.
        if (!ok || c[0].toDouble() + c[2].toDouble() > kLongestSide ||
            c[1].toDouble() + c[3].toDouble() > kLongestSide) {
            fail(
                QStringLiteral("поле «crop» должно быть [x, y, ширина, высота] в целых пикселях "
                               "рисунка."));
        }
        // The values are whole and at most 40,000,000 by now, so toInt() is exact. Whether the
        // rectangle lies inside the actual image isn't checked here, as only the JSON is at hand.
        return QRect(c[0].toInt(), c[1].toInt(), c[2].toInt(), c[3].toInt());
    }

    // Both are references, so a reader must not outlive the object and the name it was given.
    // parseSourceJson passes a temporary object and calls read() in the same expression, which
    // keeps it alive long enough.
    const QJsonObject& o_;
    const QString& fileName_;
    QString where_;
};

// What went wrong in the JSON syntax, in Russian; Qt names it only in English.
QString syntaxFault(QJsonParseError::ParseError error) {
    // There is no default label, so a compiler that warns about unhandled enumerators can point at
    // one added by Qt. Such a value gets the general message after the switch.
    switch (error) {
        case QJsonParseError::UnterminatedObject:
            return QStringLiteral("объект не закрыт скобкой «}» — файл, похоже, обрезан");
        case QJsonParseError::MissingNameSeparator:
            return QStringLiteral("после имени поля нет двоеточия");
        case QJsonParseError::UnterminatedArray:
            return QStringLiteral("список не закрыт скобкой «]» — файл, похоже, обрезан");
        case QJsonParseError::MissingValueSeparator:
            return QStringLiteral("между значениями нет запятой");
        case QJsonParseError::IllegalValue:
            return QStringLiteral("здесь стоит не значение JSON");
        case QJsonParseError::TerminationByNumber:
            return QStringLiteral("файл обрывается на числе");
        case QJsonParseError::IllegalNumber:
            return QStringLiteral("неверно записано число");
        case QJsonParseError::IllegalEscapeSequence:
            return QStringLiteral("неверная последовательность после «\\»");
        case QJsonParseError::IllegalUTF8String:
            return QStringLiteral("в тексте есть байты не в кодировке UTF-8");
        case QJsonParseError::UnterminatedString:
            return QStringLiteral("текст в кавычках не закрыт — файл, похоже, обрезан");
        case QJsonParseError::MissingObject:
            return QStringLiteral("нет объекта в скобках «{ }»");
        case QJsonParseError::DeepNesting:
            return QStringLiteral("скобки вложены слишком глубоко");
        case QJsonParseError::DocumentTooLarge:
            return QStringLiteral("файл слишком велик для разбора");
        case QJsonParseError::GarbageAtEnd:
            return QStringLiteral("после конца данных стоит лишний текст");
        case QJsonParseError::NoError:
            break;
    }
    return QStringLiteral("файл не разбирается как JSON");
}

// "строка 3, столбец 7" of a byte offset.
QString placeOf(const QByteArray& json, int offset) {
    const QByteArray before = json.left(offset);
    const int line = before.count('\n') + 1;
    // Decoded before counting, because a Cyrillic letter takes two bytes in UTF-8 but is one
    // column to the reader. On the first line lastIndexOf() gives -1, and adding 1 takes the text
    // from its start.
    const int column = QString::fromUtf8(before.mid(before.lastIndexOf('\n') + 1)).size() + 1;
    return QStringLiteral("строка %1, столбец %2").arg(line).arg(column);
}

}  // namespace

// The order of insertion doesn't show in the result: QJsonObject keeps its keys sorted, so the
// same set gives the same bytes.
QByteArray sourceJson(const SetDraft& set) {
    QJsonArray questions;
    for (const QuestionDraft& q : set.questions) {
        QJsonObject o = q.kind == QuestionKind::Typed ? typedObject(q) : pictureObject(q);
        o[u"kind"] =
            q.kind == QuestionKind::Typed ? QStringLiteral("typed") : QStringLiteral("picture");
        o[u"picture"] = q.picture;
        o[u"right"] = q.right;
        questions.append(o);
    }
    const QJsonObject root{
        {QStringLiteral("format"), kFormat},
        {QStringLiteral("title"), set.title},
        {QStringLiteral("labels"),
         set.labels == LabelStyle::Digits ? QStringLiteral("1234") : QStringLiteral("АБВГ")},
        {QStringLiteral("questions"), questions}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// The file name serves the messages only; nothing is read from disk here. Images are not looked at
// either, just their names.
SetDraft parseSourceJson(const QByteArray& json, const QString& fileName) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        bad(fileName, QStringLiteral("ошибка в записи JSON: %1 (%2).")
                          .arg(syntaxFault(error.error), placeOf(json, error.offset)));
    }
    if (!document.isObject()) {
        bad(fileName, QStringLiteral("нет объекта с полями набора."));
    }
    const QJsonObject root = document.object();
    // Checked before the other fields, so that a file of another format is reported as such and
    // not as one with a missing field. A missing or non-numeric format reads as 0 and is refused
    // too.
    if (root.value(u"format").toInt() != kFormat) {
        bad(fileName,
            QStringLiteral("поле «format» должно быть %1 — файл сделан не этой версией редактора.")
                .arg(kFormat));
    }
    if (!root.value(u"title").isString()) {
        bad(fileName, QStringLiteral("нет поля «title» (название теста)."));
    }
    if (!root.value(u"questions").isArray()) {
        bad(fileName, QStringLiteral("нет списка вопросов «questions»."));
    }
    SetDraft set;
    set.title = root.value(u"title").toString();
    if (set.title.size() > kLongestTitle) {
        bad(fileName, QStringLiteral("название теста длиной %1 символов, а оно может быть не "
                                     "длиннее %2.")
                          .arg(set.title.size())
                          .arg(kLongestTitle));
    }
    // A missing field means letters; an unknown text is refused, not replaced by the default.
    const QString labels = root.value(u"labels").toString(QStringLiteral("АБВГ"));
    if (labels != u"АБВГ" && labels != u"1234") {
        bad(fileName, QStringLiteral("поле «labels» должно быть «АБВГ» или «1234»."));
    }
    set.labels = labels == u"1234" ? LabelStyle::Digits : LabelStyle::Letters;
    const QJsonArray questions = root.value(u"questions").toArray();
    // Checked before the loop, so that an overlong list is refused without reading its questions.
    if (questions.size() > kMostSourceQuestions) {
        bad(fileName, QStringLiteral("%1 вопросов, а редактор берёт не больше %2 (тренажёр "
                                     "читает 100).")
                          .arg(questions.size())
                          .arg(kMostSourceQuestions));
    }
    for (qsizetype i = 0; i < questions.size(); ++i) {
        if (!questions[i].isObject()) {
            bad(fileName, QStringLiteral("вопрос %1 — не объект с полями.").arg(i + 1));
        }
        // Numbers in messages start from 1, as a person counts the questions.
        set.questions.push_back(
            QuestionReader(questions[i].toObject(), int(i) + 1, fileName).read());
    }
    return set;
}

}  // namespace testolet::editor
