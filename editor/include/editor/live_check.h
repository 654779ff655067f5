#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

#include "editor/question.h"
#include "quiz/questions/set_check.h"

namespace testolet::editor {

struct ListedProblem {
    QString text;           // Russian, one line
    int question = -1;      // index into the set's questions; -1 for the whole set
    bool blocking = false;  // the set cannot be saved or the trainer cannot run it
};

struct SetReport {
    QList<ListedProblem> problems;
    QStringList information;  // the spread of the right answers, the longest run
};

// Runs testolet-check's analysis from the core on the set as it is being edited, before it is
// saved, in memory: the question file comes from the core's writer, the pictures and their
// descriptions are those a save would write, of the sizes it would give them. Writes nothing.
// Adds what only the editor knows: an answer not yet chosen, an empty text or option, an image
// that cannot be read.
class LiveCheck {
  public:
    LiveCheck();
    SetReport run(const SetDraft& set);

  private:
    // What is remembered of a question since it last changed: whether its text is cut and
    // the description a save writes, each worked out when first asked for.
    struct Drawn {
        QuestionDraft question;
        LabelStyle labels;
        std::optional<bool> cut;
        std::optional<QByteArray> description;
    };
    Drawn& remembered(const SetDraft& set, int index);
    bool cut(const SetDraft& set, int index);
    const QByteArray& description(const SetDraft& set, int index);
    QList<std::optional<Drawn>> drawn_;  // by question
};

// What stops a question from being written as the pupil should see it: no right answer, a
// typed question whose text or options are cut, a figure or image that was not read. Russian,
// one line each, "Вопрос 3: …".
QStringList blockingQuestionProblems(const SetDraft& set);

// What a title typed into the editor becomes: each double quote a « or a » (« at the start and
// after a blank or an opening bracket).
QString withGuillemets(const QString& title);

}  // namespace testolet::editor
