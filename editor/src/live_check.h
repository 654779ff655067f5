#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

#include "question.h"
#include "quiz/set_check.h"

namespace editor {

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
// saved: the question file comes from the core's writer, and the pictures are stand-ins of the
// sizes the editor will write, in a folder of its own. Adds what only the editor knows: an
// answer not yet chosen, an empty text or option, an image that cannot be read.
class LiveCheck {
  public:
    LiveCheck();
    SetReport run(const SetDraft& set);

  private:
    void placeStandIns(const SetDraft& set, const QList<int>& written);
    bool cut(const SetDraft& set, int index);
    QTemporaryDir folder_;
    struct Drawn {
        QuestionDraft question;
        LabelStyle labels;
        bool cut;
    };
    QList<std::optional<Drawn>> drawn_;  // the last rendering of each question, for cut()
};

// What stops a question from being written as the pupil should see it: no right answer, a
// typed question whose text or options are cut, a figure or image that was not read. Russian,
// one line each, "Вопрос 3: …".
QStringList blockingQuestionProblems(const SetDraft& set);

// What a title typed into the editor becomes: each double quote a « or a » (« at the start and
// after a blank or an opening bracket).
QString withGuillemets(const QString& title);

}  // namespace editor
