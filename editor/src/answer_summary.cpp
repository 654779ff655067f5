/*
 * Puts the checker's figures on a set's right answers into Russian sentences for the teacher. The
 * first gives the count for the four options and names those that are right nowhere; the second
 * describes the longest run of one answer. A set without a right answer gives an empty list.
 */
#include "answer_summary.h"

#include "qt_bridge/qt_text.h"
#include "quiz/text/count_text.h"

namespace testolet::editor {

QStringList answerSummary(const quiz::SetCheck& check, LabelStyle labels,
                          const QList<int>& written) {
    if (check.longestRun.length <= 0) {
        return {};  // no question has a right answer yet
    }
    QStringList spread;
    QStringList never;
    for (int k = 0; k < 4; ++k) {
        spread << QStringLiteral("%1 — %2").arg(optionLabel(labels, k)).arg(check.answerSpread[k]);
        if (check.answerSpread[k] == 0) {
            never << optionLabel(labels, k);
        }
    }
    QString first = QStringLiteral("Верные ответы: ") + spread.join(QStringLiteral(", ")) + u'.';
    if (!never.isEmpty()) {
        first +=
            QStringLiteral(" Ни разу не верен ответ ") + never.join(QStringLiteral(", ")) + u'.';
    }
    const quiz::AnswerRun& run = check.longestRun;
    if (run.length < 2) {
        return {first, QStringLiteral("Один и тот же верный ответ ни разу не стоит у двух вопросов "
                                      "подряд.")};
    }
    // Turns the checked file's question number, from 1, into the editor's number. With written =
    // {0, 2}, file question 2 reads written[1] = 2 and becomes 3; a number past the list stays as
    // it is.
    const auto editorNumber = [&](int fileQuestion) {
        return written.value(fileQuestion - 1, fileQuestion - 1) + 1;
    };
    // The run's answer counts from 1 and optionLabel() from 0, hence the minus one.
    return {first,
            QStringLiteral("Самая длинная серия: ответ %1 у %2 подряд (вопросы %3–%4).")
                .arg(optionLabel(labels, std::clamp(run.answer, 1, 4) - 1),
                     testolet::qtText(quiz::countOf(run.length, "вопроса", "вопросов", "вопросов")))
                .arg(editorNumber(run.firstQuestion))
                .arg(editorNumber(run.firstQuestion + run.length - 1))};
}

}  // namespace testolet::editor
