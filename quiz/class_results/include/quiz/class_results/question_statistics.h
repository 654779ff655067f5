#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "quiz/journal/answer_log.h"

namespace quiz {

// What makes a question worth a teacher's look.
enum class QuestionFlagKind {
    TooEasy,                 // more than 90 % right
    TooHard,                 // less than 20 % right
    NegativeDiscrimination,  // the weaker tests get it right more often than the stronger
    WrongOptionAboveRight,   // a wrong option chosen more often than the right one: a wrong key?
    OptionNobodyPicks,       // an option no pupil chose
};

struct QuestionFlag {
    QuestionFlagKind kind;
    std::string reason;  // a Russian sentence naming the figure or the option
    int option = 0;      // the option it names, 1 to 4; 0 for none
    friend bool operator==(const QuestionFlag&, const QuestionFlag&) = default;
};

// Flags need this many answers to a question: with fewer, chance alone raises them.
inline constexpr std::size_t kAnswersForFlags = 10;
// The share of tests in each of the strongest and weakest groups of the discrimination index.
inline constexpr double kDiscriminationGroupShare = 0.27;

// The figures of one version of a question: one picture with one content and one right answer.
struct QuestionStatistics {
    std::string picture;
    std::string pictureHash;
    int version = 1;  // 1 for the first content of this picture the log met, then 2, …
    int rightAnswer = 0;
    std::string title;  // the set's title at the question's last answer
    std::size_t asked = 0;
    std::size_t right = 0;
    double shareRight = 0;
    std::array<std::size_t, 4> chosen{};  // how often each option 1 to 4 was chosen
    std::array<double, 4> optionShare{};
    std::optional<int> mostChosenWrong;  // none when no wrong answer was given
    // Share right among the strongest 27 % of tests minus among the weakest 27 %, tests ranked
    // by their share right; none when either group has no answer to this question.
    std::optional<double> discrimination;
    double medianSeconds = 0;
    std::size_t revealed = 0;  // answers after which «Верный ответ» was pressed
    std::string lastDate;      // the date of its last answer, as logged
    std::vector<QuestionFlag> flags;
};

// The option's caption in both of the trainer's forms: «2 (Б)».
std::string optionName(int option);

// One row per question version, ordered by picture name, then version.
std::vector<QuestionStatistics> questionStatistics(const std::vector<AnsweredQuestion>& answers);
// The same over answers held elsewhere, as answersPassing gives them.
std::vector<QuestionStatistics> questionStatistics(
    const std::vector<const AnsweredQuestion*>& answers);

// The table as a spreadsheet file, as the results tables are written.
std::string questionStatisticsCsv(const std::vector<QuestionStatistics>& questions);

}  // namespace quiz
