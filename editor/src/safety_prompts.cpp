/*
 * Looks up which set a folder already holds and puts the yes-or-no questions that depend on such
 * facts. setInFolder() tries the source file first and the question file second, and its result
 * feeds askReplaceSet(), which words the question by whether the set was readable. The three ask
 * functions share ask(), where anything but a click on the proceeding button counts as a refusal.
 */
#include "safety_prompts.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "editor/image_file.h"
#include "editor/source_file.h"
#include "qt_bridge/qt_text.h"
#include "quiz/questions/question_file.h"
#include "quiz/questions/question_reading.h"
#include "quiz/text/error.h"

namespace testolet::editor {
namespace {

QString shortTitle(const QString& title) {
    // A title of 121 characters becomes 119 plus the ellipsis, so the result stays within 120.
    return title.size() > 120 ? title.left(119) + u'…' : title;
}

QString questionCount(int n) {
    // Russian plural forms go by the last digit, except that 11 to 14 take the form of 5. The last
    // two digits are therefore tested first: 21 gives "21 вопрос", but 111 gives "111 вопросов".
    const int tens = n % 100;
    const int ones = n % 10;
    const char* word = tens >= 11 && tens <= 14 ? "вопросов"
                       : ones == 1              ? "вопрос"
                       : ones >= 2 && ones <= 4 ? "вопроса"
                                                : "вопросов";
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(word));
}

bool ask(QWidget* parent, const QString& title, const QString& text, const QString& proceed) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    // Qt would otherwise guess the format, and a title or file name with tags in it could be shown
    // as rich text.
    box.setTextFormat(Qt::PlainText);
    QPushButton* yes = box.addButton(proceed, QMessageBox::AcceptRole);
    yes->setObjectName(QStringLiteral("proceed"));
    QPushButton* no = box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    // Enter and Escape both land on the cancelling button, so a hasty key press never goes on.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

}  // namespace

std::optional<SetInFolder> setInFolder(const QString& folder) {
    const QString source = QDir(folder).filePath(kSourceFileName);
    const QString questions = QDir(folder).filePath(testolet::qtText(quiz::kQuestionFileName));
    // exists() follows links and is false for a link whose target is gone; isSymLink() still
    // notices such a link.
    if (QFileInfo::exists(source) || QFileInfo(source).isSymLink()) {
        try {
            const SetDraft set = parseSourceJson(
                readFile(source, kSourceFileName, kLargestSourceBytes), kSourceFileName);
            return SetInFolder{set.title, int(set.questions.size()), true};
        } catch (const quiz::QuizError&) {
            // the question file may still say what the set is
        }
    }
    if (QFileInfo::exists(questions) || QFileInfo(questions).isSymLink()) {
        try {
            // The limit of 1 << 20 bytes equals kLargestQuestionFile in set_folder.cpp, which the
            // import uses.
            const QByteArray bytes =
                readFile(questions, testolet::qtText(quiz::kQuestionFileName), 1 << 20);
            const quiz::QuestionReading reading = quiz::readQuestionFile(
                std::string_view(bytes.constData(), bytes.size()), quiz::ReadingExtent::Whole);
            return SetInFolder{testolet::qtText(reading.title), int(reading.questions.size()),
                               true};
        } catch (const quiz::QuizError&) {
            // Here title carries the name of the unreadable file instead of a set title, as
            // askReplaceSet() expects when readable is false.
            return SetInFolder{testolet::qtText(quiz::kQuestionFileName), 0, false};
        }
    }
    // A source that is still there at this point failed to read or parse above, and no question
    // file could speak for the set.
    if (QFileInfo::exists(source)) {
        return SetInFolder{kSourceFileName, 0, false};
    }
    return std::nullopt;
}

void showPlainWarning(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Редактор наборов"), text, QMessageBox::Ok,
                    parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool askOpenFromQuestionFile(QWidget* parent, const QString& error) {
    return ask(parent, QStringLiteral("Файл набора не читается"),
               error + QStringLiteral("\n\nВ папке есть «Коды.txt» с картинками вопросов. Открыть "
                                      "набор из них? Повреждённый файл «%1» останется в папке "
                                      "под другим именем.")
                           .arg(kSourceFileName),
               QStringLiteral("Открыть из «Коды.txt»"));
}

bool askWholeLineAsTitle(QWidget* parent, const QString& error, const QString& wholeLine) {
    return ask(parent, QStringLiteral("Запятая в названии теста"),
               error + QStringLiteral("\n\nВзять всю первую строку названием теста: «%1»? При "
                                      "сохранении название будет записано в кавычках.")
                           .arg(shortTitle(wholeLine)),
               QStringLiteral("Взять всю строку"));
}

bool askReplaceSet(QWidget* parent, const QString& folder, const SetInFolder& there) {
    // Both values go into one arg() call, which replaces in a single pass: a title containing "%2"
    // is not filled with the question count.
    const QString what =
        there.readable ? QStringLiteral("набор «%1» (%2)")
                             .arg(shortTitle(there.title), questionCount(there.questions))
                       : QStringLiteral("набор, файл «%1» которого не читается").arg(there.title);
    return ask(parent, QStringLiteral("Заменить набор в папке?"),
               QStringLiteral("В папке «%1» уже есть %2, а редактор открывал не его. Сохранить "
                              "этот набор поверх? Заменённые файлы останутся в папке «Прежние "
                              "версии».")
                   .arg(QDir::toNativeSeparators(folder), what),
               QStringLiteral("Заменить"));
}

}  // namespace testolet::editor
