#pragma once

#include <string>

#include "quiz/class_results/class_journal.h"
#include "quiz/class_results/pupil_suggestions.h"
#include "quiz/class_results/pupil_summary.h"

namespace testolet::check {

// The class's results as text for a terminal: which files were read, one aligned row per
// pupil, the name variants grouped under each pupil, the lines that are no records and the
// files that could not be read.
std::string resultsReportText(const quiz::ClassJournal& journal,
                              const std::vector<quiz::PupilSummary>& pupils);
// The files that could not be read, one line each after "testolet-check: ", for standard error.
std::string unreadableSourcesText(const quiz::ClassJournal& journal);

// The rows that are probably one pupil, each with the reason, for the teacher to decide in
// «Ученики.txt» or in the results window; empty when there are none.
std::string suggestionsReportText(const std::vector<quiz::PupilSummary>& pupils,
                                  const std::vector<quiz::PupilSuggestion>& suggestions);

}  // namespace testolet::check
