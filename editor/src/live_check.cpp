/*
 * Finds what is wrong with a set as it stands in the editor, without writing it to disk.
 * LiveCheck::run first lists what the editor can see for itself, then builds in memory the
 * question file and pictures a save would make, has the core check them, and turns the core's
 * question numbers back into the editor's. Results of drawing are remembered in drawn_ and reused
 * while a question and the labels stay the same. blockingQuestionProblems does the editor's part
 * alone, without that memory, and withGuillemets replaces the quotes that titleProblems objects
 * to.
 */
#include "editor/live_check.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <functional>

#include "answer_summary.h"
#include "editor/image_file.h"
#include "editor/renderer.h"
#include "editor/set_folder.h"
#include "editor/source_file.h"
#include "qt_bridge/qt_path.h"
#include "qt_bridge/qt_text.h"
#include "quiz/questions/picture_source.h"
#include "quiz/questions/problem_text.h"
#include "quiz/questions/question_file_utf8.h"
#include "quiz/text/error.h"

namespace testolet::editor {
namespace {

// index counts from 0, as in set.questions; the teacher sees numbers from 1.
QString number(int index) {
    return QStringLiteral("Вопрос %1: ").arg(index + 1);
}

QString cutText() {
    return QStringLiteral(
               "текст и варианты не помещаются на картинку даже при %1 px — ученик "
               "увидит их не целиком. Сократите текст или уменьшите рисунок.")
        .arg(kSmallestTextPixels);
}

QString figureMissing(const QuestionDraft& q) {
    return QStringLiteral(
               "рисунок «%1» не прочитан из папки набора. Выберите рисунок снова "
               "или уберите его.")
        .arg(q.figureFile);
}

// The title's own problems, all of them: the question file cannot hold it as it is.
QStringList titleProblems(const QString& title) {
    QStringList out;
    if (title.size() > kLongestTitle) {
        out << QStringLiteral("Название теста длиной %1 символов, а оно может быть не длиннее %2.")
                   .arg(title.size())
                   .arg(kLongestTitle);
    }
    if (title.contains(u'"')) {
        out << QStringLiteral(
            "В названии теста есть двойная кавычка «\"»: тренажёр прочёл бы "
            "название иначе. Замените её кавычками « ».");
    }
    for (const QChar c : title) {
        // Codes below 32 and 127 are the ASCII control characters. The message gives the code in
        // decimal, 9 for a tab, and stops at the first one found.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            out << QStringLiteral(
                       "В названии теста есть управляющий символ %1 (перевод строки, "
                       "табуляция): уберите его.")
                       .arg(c.unicode());
            break;
        }
    }
    return out;
}

// The questions whose image cannot be read: the editor says why, the core's check need not.
QSet<int> editorProblems(const SetDraft& set, QList<ListedProblem>& out,
                         const std::function<bool(int)>& isCut) {
    QSet<int> noImage;
    for (int i = 0; i < set.questions.size(); ++i) {
        const QuestionDraft& q = set.questions[i];
        // A figure that was not read is reported in place of the test for cut text, so the
        // question is not drawn without its figure just to measure it.
        if (q.kind == QuestionKind::Typed && !q.figureFile.isEmpty() && q.figureBytes.isEmpty()) {
            out.push_back({number(i) + figureMissing(q), i, true});
        } else if (q.kind == QuestionKind::Typed && isCut(i)) {
            out.push_back({number(i) + cutText(), i, true});
        }
        if (q.kind == QuestionKind::Picture && q.imageBytes.isEmpty() && q.asIs) {
            continue;  // an imported picture that is not in the folder: the core's check says so
        }
        if (q.kind == QuestionKind::Picture && q.imageBytes.isEmpty()) {
            out.push_back({number(i) + QStringLiteral("нет картинки: вставьте снимок экрана "
                                                      "(Ctrl+V) или откройте файл."),
                           i, true});
            // run uses these indexes to leave out the core's message about the same picture.
            noImage.insert(i);
        } else if (q.kind == QuestionKind::Picture && !pictureSize(q)) {
            // A missing size does not say why, so the image is decoded here for the sake of its
            // error text. If decoding succeeds, the fault lies in the part selected from it.
            // Either way the picture counts as unreadable.
            try {
                decodeImage(q.imageBytes, q.imageFile);
                out.push_back(
                    {number(i) + QStringLiteral("выделенная часть картинки пуста."), i, true});
            } catch (const quiz::QuizError& error) {
                out.push_back({number(i) + testolet::qtText(error.what()), i, true});
            }
            noImage.insert(i);
        }
        if (q.right < 1 || q.right > 4) {
            out.push_back({number(i) + QStringLiteral("не выбран верный ответ."), i, true});
        }
        if (q.kind == QuestionKind::Typed) {
            if (q.text.trimmed().isEmpty()) {
                // The last field is false here and for an empty option: both are shown to the
                // teacher, but blockingQuestionProblems passes them over.
                out.push_back({number(i) + QStringLiteral("нет текста вопроса."), i, false});
            }
            for (int k = 0; k < 4; ++k) {
                if (q.options[k].trimmed().isEmpty()) {
                    out.push_back(
                        {number(i) +
                             QStringLiteral("вариант %1 пуст.").arg(optionLabel(set.labels, k)),
                         i, false});
                }
            }
        }
    }
    return noImage;
}

}  // namespace

LiveCheck::LiveCheck() = default;

LiveCheck::Drawn& LiveCheck::remembered(const SetDraft& set, int index) {
    // Gives each question a place: new ones start empty, and those past the end of the set are
    // dropped.
    drawn_.resize(set.questions.size());
    const QuestionDraft& q = set.questions[index];
    std::optional<Drawn>& last = drawn_[index];
    // An entry is known by its place and its content. When a question is taken out of the middle,
    // those after it move to other places, where they normally differ from what is remembered and
    // are worked out anew.
    if (!last || last->labels != set.labels || !(last->question == q)) {
        // Both results go together, since each depends on the question and the labels. Do not hold
        // the returned reference over a later call, which may replace the entry or resize drawn_.
        last = Drawn{q, set.labels, std::nullopt, std::nullopt};
    }
    return *last;
}

bool LiveCheck::cut(const SetDraft& set, int index) {
    Drawn& drawn = remembered(set, index);
    // Drawn when first asked for and then kept, so editing one question's text does not cause the
    // others to be drawn again.
    if (!drawn.cut) {
        drawn.cut = renderQuestion(set.questions[index], set.labels).cut;
    }
    return *drawn.cut;
}

const QByteArray& LiveCheck::description(const SetDraft& set, int index) {
    Drawn& drawn = remembered(set, index);
    // Filled separately from cut, so asking for one does not compute the other. The result is a
    // reference into drawn_ and lasts no longer than its entry.
    if (!drawn.description) {
        drawn.description = descriptionFile(set.questions[index], set.labels);
    }
    return *drawn.description;
}

QStringList blockingQuestionProblems(const SetDraft& set) {
    QList<ListedProblem> problems;
    // With no LiveCheck at hand, the questions tested for cut text are drawn afresh on each call.
    // The set of unreadable pictures that comes back is not needed here.
    editorProblems(set, problems,
                   [&](int i) { return renderQuestion(set.questions[i], set.labels).cut; });
    QStringList out;
    for (const ListedProblem& p : problems) {
        if (p.blocking) {
            out << p.text;
        }
    }
    return out;
}

QString withGuillemets(const QString& title) {
    QString out = title;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out[i] == u'"') {
            // A quote opens at the start, after a space, or after an opening bracket or «, and
            // closes elsewhere. The text is changed from left to right, so out[i - 1] may be a
            // quote replaced a step before: of two quotes in a row at the start, the second sees «
            // and opens as well.
            const bool opening = i == 0 || out[i - 1].isSpace() || out[i - 1] == u'(' ||
                                 out[i - 1] == u'[' || out[i - 1] == u'«';
            out[i] = opening ? u'«' : u'»';
        }
    }
    return out;
}

namespace {

// The pictures and descriptions a save would write for the questions written, each picture
// of the size it would have.
quiz::MemoryPictures savedPictures(const SetDraft& set, const QList<int>& written,
                                   const std::function<QByteArray(int)>& describe) {
    quiz::MemoryPictures pictures;
    for (const int i : written) {
        const QuestionDraft& q = set.questions[i];
        if (q.kind == QuestionKind::Picture && q.asIs && q.imageBytes.isEmpty()) {
            continue;  // missing from the folder, and missing it stays
        }
        const auto size = pictureSize(q);
        // The picture goes in with no bytes, just its name and size, so nothing is encoded for the
        // check. A picture whose size cannot be found goes in without one.
        pictures.add(
            testolet::utf8Text(q.picture), {},
            size ? std::optional(quiz::PictureSize{size->width(), size->height()}) : std::nullopt);
        const QByteArray description = describe(i);
        // An empty description means there is no such file to save, so none is added.
        if (!description.isEmpty()) {
            pictures.add(testolet::utf8Text(descriptionFileName(q.picture)),
                         testolet::utf8Text(description));
        }
    }
    return pictures;
}

}  // namespace

// Problems are listed in the order the steps run: the questions' own, the title's, the number of
// questions, then what the core finds. Index -1 marks a problem that belongs to the set and not to
// one question.
SetReport LiveCheck::run(const SetDraft& set) {
    SetReport report;
    const QSet<int> noImage =
        editorProblems(set, report.problems, [&](int i) { return cut(set, i); });
    const QStringList ofTitle = titleProblems(set.title);
    for (const QString& text : ofTitle) {
        report.problems.push_back({text, -1, true});
    }
    if (set.questions.size() > quiz::kMaxQuestions) {
        report.problems.push_back(
            {QStringLiteral("В наборе %1 вопросов, а тренажёр читает не больше %2: уберите "
                            "лишние. Первые %2 проверены.")
                 .arg(set.questions.size())
                 .arg(quiz::kMaxQuestions),
             -1, true});
    }

    // The questions that can go into the question file; the others are listed above already.
    quiz::QuestionSet file;
    // The title's problems are listed by now, so "?" takes its place and lets the questions be
    // checked all the same.
    file.title = ofTitle.isEmpty() ? testolet::utf8Text(set.title) : std::string("?");
    // Links the two ways of counting: written[n - 1] is the index in the set of the file's
    // question n. If the second of three questions has no right answer, written is {0, 2}, and the
    // core's question 2 is index 2, which the teacher knows as question 3.
    QList<int> written;
    for (int i = 0; i < set.questions.size() && written.size() < quiz::kMaxQuestions; ++i) {
        const QuestionDraft& q = set.questions[i];
        if (q.right >= 1 && q.right <= 4) {
            file.questions.push_back({testolet::utf8Text(q.picture), std::int16_t(q.right), 0});
            written.push_back(i);
        }
    }
    quiz::QuestionSet named = file;  // the title as it stands, even when it cannot be written
    named.title = testolet::utf8Text(set.title);
    if (!quiz::fitsWindows1251(named)) {
        report.information << QStringLiteral(
            "«Коды.txt» будет записан в кодировке UTF-8: в Windows-1251 нет некоторых символов "
            "названия. Тренажёр читает и её.");
    }
    std::string bytes;
    try {
        // The core is given the bytes of the file and not the structure, so what it checks has
        // been through the same formatting as a question file.
        bytes = quiz::formatQuestionFileInAnyEncoding(file);
    } catch (const quiz::QuizError& error) {
        report.problems.push_back({testolet::qtText(error.what()), -1, true});
        return report;  // a question's name cannot be written: the message says which
    }
    // The descriptions come from the memory in drawn_, so unchanged questions do not have theirs
    // made again.
    quiz::MemoryPictures pictures =
        savedPictures(set, written, [&](int i) { return description(set, i); });
    const quiz::SetCheck check = quiz::checkQuestionBytes(bytes, pictures);
    for (const quiz::Problem& problem : check.problems) {
        // From the file's number to the index in the set. A problem tied to no written question
        // gives -1, which index + 1 below turns into 0.
        const int index = problem.question >= 1 && problem.question <= written.size()
                              ? written[problem.question - 1]
                              : -1;
        // editorProblems has already told why this picture cannot be used, so the core's message
        // would repeat it. An asIs picture missing from the folder is not in noImage, and what the
        // core says of it is kept.
        if (problem.kind == quiz::ProblemKind::PictureUnreadable && noImage.contains(index)) {
            continue;
        }
        if (problem.kind == quiz::ProblemKind::NoQuestions) {
            if (!set.questions.isEmpty()) {
                continue;  // there are questions: each says above what it lacks
            }
            report.problems.push_back(
                {QStringLiteral("В наборе ещё нет вопросов: добавьте их кнопкой «+ Текстом» "
                                "(Ctrl+N) или «+ Из картинки»."),
                 -1, true});
            continue;
        }
        quiz::Problem shown = problem;
        shown.line = 0;  // a line of a file not yet written means nothing to the teacher
        shown.question = index + 1;
        if (problem.kind == quiz::ProblemKind::PictureRepeated) {
            // The earlier question is numbered by the file too, so it goes through written as
            // well; a number out of range gives -1 and so 0.
            shown.earlierQuestion = written.value(problem.earlierQuestion - 1, -1) + 1;
            shown.earlierLine = 0;  // the editor numbers questions, not lines
        }
        QString text = testolet::qtText(quiz::problemText(shown));
        text[0] = text[0].toUpper();
        report.problems.push_back({text, index, true});
    }
    for (const quiz::Problem& notice : check.notices) {
        const int index = notice.question >= 1 && notice.question <= written.size()
                              ? written[notice.question - 1]
                              : -1;
        quiz::Problem shown = notice;
        shown.line = 0;
        shown.question = index + 1;
        QString text = testolet::qtText(quiz::problemText(shown));
        text[0] = text[0].toUpper();
        // Numbered like the problems above but added with false, so a notice is shown without
        // counting as blocking.
        report.problems.push_back({text, index, false});
    }
    // The editor writes the file itself, so its encoding is no news; the spread and the run are
    // told in the editor's labels and numbers.
    report.information << answerSummary(check, set.labels, written);
    return report;
}

}  // namespace testolet::editor
