#pragma once

#include <string>
#include <vector>

#include <memory>

#include "quiz/class_results/class_answers.h"
#include "quiz/class_results/pupil_summary.h"
#include "quiz/journal/answer_log.h"

class QTableWidget;

namespace testolet::results {

// The questions one pupil got wrong, most recent first: date, time, picture, the option
// chosen and the right one, whether «Верный ответ» was pressed, the seconds and the set.
QTableWidget* wrongAnswersTable();
// Fills it with the wrong answers of the pupil of those names; none for no name.
void fillWrongAnswers(QTableWidget* table, const std::vector<quiz::AnsweredQuestion>& answers,
                      const std::vector<std::string>& pupilNames);

// The same for the pupil chosen in the pupil table, from the answers once they are read.
void showWrongAnswers(QTableWidget* table, const std::shared_ptr<const quiz::ClassAnswers>& answers,
                      const quiz::PupilSummary* pupil);

}  // namespace testolet::results
