#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "quiz/class_results/pupil_decisions.h"
#include "quiz/class_results/pupil_summary.h"

namespace quiz {

// Two rows that are probably one pupil, for the teacher to accept or turn down; never merged
// without the teacher.
struct PupilSuggestion {
    std::size_t first = 0;  // indices into the pupils, first < second
    std::size_t second = 0;
    std::string reason;  // «в одном классе, имена отличаются на 1 букву»
};

// The rows of one class whose names are one or two letters apart, and a name typed both with
// a class and without one; pairs the teacher called different pupils are left out.
std::vector<PupilSuggestion> suggestSamePupils(const std::vector<PupilSummary>& pupils,
                                               const PupilDecisions& decisions);

// The teacher's answers, as the decisions keep them: the two rows are one pupil (and no longer
// called different); they are different pupils; each spelling of the row stands apart, every
// merge of its names undone.
void decideSamePupil(PupilDecisions& decisions, const PupilSummary& a, const PupilSummary& b);
void decideDifferentPupils(PupilDecisions& decisions, const PupilSummary& a, const PupilSummary& b);
void splitPupilRow(PupilDecisions& decisions, const PupilSummary& row);

// How many letters must change, go or come to make one text the other (limit + 1 when more).
int letterDistance(const std::string& a, const std::string& b, int limit);

}  // namespace quiz
