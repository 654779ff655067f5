#include "live_check.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <map>

#include "answer_summary.h"
#include "image_file.h"
#include "quiz/error.h"
#include "quiz/question_file_writer.h"
#include "renderer.h"
#include "report_text.h"

namespace editor {
namespace {

// Sizes of the stand-in pictures, by their path.
class StandInProbe : public quiz::ImageProbe {
  public:
    std::map<std::filesystem::path, quiz::PictureSize> sizes;
    std::optional<quiz::PictureSize> sizeOf(const std::filesystem::path& file) override {
        const auto found = sizes.find(file.lexically_normal());
        return found == sizes.end() ? std::nullopt : std::optional(found->second);
    }
};

QString number(int index) {
    return QStringLiteral("Вопрос %1: ").arg(index + 1);
}

// The questions whose image cannot be read: the editor says why, the core's check need not.
QSet<int> editorProblems(const QuestionSet& set, QList<ListedProblem>& out) {
    QSet<int> noImage;
    for (int i = 0; i < set.questions.size(); ++i) {
        const Question& q = set.questions[i];
        if (q.kind == QuestionKind::Picture && q.imageBytes.isEmpty() && q.asIs) {
            continue;  // an imported picture that is not in the folder: the core's check says so
        }
        if (q.kind == QuestionKind::Picture && q.imageBytes.isEmpty()) {
            out.push_back({number(i) + QStringLiteral("нет картинки: вставьте снимок экрана "
                                                      "(Ctrl+V) или откройте файл."),
                           i, true});
            noImage.insert(i);
        } else if (q.kind == QuestionKind::Picture && !pictureSize(q)) {
            try {
                decodeImage(q.imageBytes, q.imageFile);
                out.push_back(
                    {number(i) + QStringLiteral("выделенная часть картинки пуста."), i, true});
            } catch (const quiz::QuizError& error) {
                out.push_back({number(i) + QString::fromStdString(error.what()), i, true});
            }
            noImage.insert(i);
        }
        if (q.right < 1 || q.right > 4) {
            out.push_back({number(i) + QStringLiteral("не выбран верный ответ."), i, true});
        }
        if (q.kind == QuestionKind::Typed) {
            if (q.text.trimmed().isEmpty()) {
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

void LiveCheck::placeStandIns(const QuestionSet& set, const QList<int>& written) {
    QSet<QString> wanted;
    for (const int i : written) {
        const Question& q = set.questions[i];
        if (q.kind == QuestionKind::Picture && q.asIs && q.imageBytes.isEmpty()) {
            continue;  // missing from the folder, and missing it stays
        }
        wanted.insert(QDir::cleanPath(QDir(folder_.path()).filePath(q.picture)));
    }
    QDirIterator it(folder_.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = QDir::cleanPath(it.next());
        if (!wanted.contains(path)) {
            QFile::remove(path);
        }
    }
    for (const QString& path : wanted) {
        if (!QFileInfo::exists(path)) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile(path).open(QIODevice::WriteOnly);
        }
    }
}

SetReport LiveCheck::run(const QuestionSet& set) {
    SetReport report;
    const QSet<int> noImage = editorProblems(set, report.problems);

    // The questions that can go into the question file; the others are listed above already.
    quiz::QuestionSet file;
    file.title = set.title.toStdString();
    QList<int> written;
    for (int i = 0; i < set.questions.size(); ++i) {
        const Question& q = set.questions[i];
        if (q.right >= 1 && q.right <= 4) {
            file.questions.push_back({q.picture.toStdString(), std::int16_t(q.right), 0});
            written.push_back(i);
        }
    }
    std::string bytes;
    try {
        bytes = quiz::formatQuestionFile(file);
    } catch (const quiz::QuizError& error) {
        report.problems.push_back({QString::fromStdString(error.what()), -1, true});
        file.title.assign(1, '?');  // check the questions all the same
        try {
            bytes = quiz::formatQuestionFile(file);
        } catch (const quiz::QuizError&) {
            return report;  // a question's name cannot be written: the message above says which
        }
    }
    if (!folder_.isValid()) {
        report.problems.push_back({QStringLiteral("Проверка набора не запущена: нет временной "
                                                  "папки (%1).")
                                       .arg(folder_.errorString()),
                                   -1, false});
        return report;
    }
    placeStandIns(set, written);
    StandInProbe probe;
    for (const int i : written) {
        const Question& q = set.questions[i];
        const auto size = pictureSize(q);
        if (size) {
            const std::filesystem::path path =
                QDir(folder_.path()).filePath(q.picture).toStdString();
            probe.sizes[path.lexically_normal()] = {size->width(), size->height()};
        }
    }
    const quiz::SetCheck check =
        quiz::checkQuestionBytes(bytes, folder_.path().toStdString(), probe);
    for (const quiz::Problem& problem : check.problems) {
        const int index = problem.question >= 1 && problem.question <= written.size()
                              ? written[problem.question - 1]
                              : -1;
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
            shown.earlierQuestion = written.value(problem.earlierQuestion - 1, -1) + 1;
        }
        QString text = QString::fromStdString(testolet::check::problemText(shown));
        if (problem.kind == quiz::ProblemKind::PictureRepeated) {
            // The file's lines mean nothing here: the editor numbers questions, not lines.
            static const QRegularExpression line(QStringLiteral(" \\(строка \\d+\\)"));
            text.remove(line);
        }
        text[0] = text[0].toUpper();
        report.problems.push_back({text, index, true});
    }
    const QString information =
        QString::fromStdString(testolet::check::informationText(check)).trimmed();
    for (const QString& line : information.split(u'\n', Qt::SkipEmptyParts)) {
        // The spread and the run are told below in the editor's labels and numbers.
        const QString trimmed = line.trimmed();
        if (!trimmed.startsWith(QStringLiteral("Кодировка")) &&
            !trimmed.startsWith(QStringLiteral("Верные ответы по номерам")) &&
            !trimmed.startsWith(QStringLiteral("Самая длинная серия")) &&
            !trimmed.startsWith(QStringLiteral("Один и тот же номер"))) {
            report.information << trimmed;
        }
    }
    report.information << answerSummary(check, set.labels, written);
    return report;
}

}  // namespace editor
