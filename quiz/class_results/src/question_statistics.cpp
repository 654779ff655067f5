/*
 * Turns a log of answered questions into figures for each version of a question, and those figures
 * into CSV text. Answers are first gathered into tests, and the tests ranked by share right,
 * because an answer can be counted as strong or weak only once the whole log has been seen. A
 * second pass counts each answer into the tally of its version; the tallies are then finished with
 * shares, discrimination, median time and flags, and sorted by picture and version. The same
 * templates serve answers held directly and answers seen through pointers.
 */
#include "quiz/class_results/question_statistics.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>

#include "quiz/class_results/results_csv.h"
#include "quiz/questions/question_file.h"
#include "quiz/storage/text_file.h"
#include "quiz/text/csv_text.h"
#include "quiz/text/text_codec.h"

namespace quiz {
namespace {

constexpr const char* kLetters[4] = {"А", "Б", "В", "Г"};

// The zero byte after each part keeps different splits apart: "ab" with "c" and "a" with "bc" give
// different keys.
std::string joined(std::initializer_list<const std::string*> parts) {
    std::string key;
    for (const std::string* part : parts) {
        key += *part;
        key += '\0';
    }
    return key;
}

std::string testKey(const AnsweredQuestion& answer) {
    return joined({&answer.pupil, &answer.date, &answer.time, &answer.title});
}

// Rounded for the flag texts only. The limits in addFlags are compared with the exact share, so
// 0.904 is flagged as too easy and its text says 90 %.
int percent(double share) {
    return static_cast<int>(std::lround(share * 100));
}

// Reorders values. nth_element leaves nothing larger before the middle, so for an even count the
// lower middle value is the largest of that front part: 4, 1, 3, 2 gives upper 3, lower 2 and a
// median of 2.5.
double median(std::vector<double>& values) {
    if (values.empty()) {
        return 0;
    }
    const std::size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle),
                     values.end());
    const double upper = values[middle];
    if (values.size() % 2 == 1) {
        return upper;
    }
    const double lower =
        *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle));
    return (lower + upper) / 2;
}

// Each test's group: -1 among the weakest 27 %, 1 among the strongest, 0 between.
template <class Answers>
std::vector<int> testGroups(const std::vector<std::size_t>& testOf, std::size_t tests,
                            const Answers& answers) {
    std::vector<double> asked(tests, 0);
    std::vector<double> right(tests, 0);
    for (std::size_t i = 0; i < answers.size(); ++i) {
        asked[testOf[i]] += 1;
        right[testOf[i]] += answers[i].isRight() ? 1 : 0;
    }
    std::vector<std::size_t> ranked(tests);
    std::iota(ranked.begin(), ranked.end(), std::size_t{0});
    // Test numbers are given out from the answers, so asked is at least 1 for each test and the
    // division holds. Tests with equal shares keep the order in which they first appear in the
    // log.
    std::stable_sort(ranked.begin(), ranked.end(), [&](std::size_t a, std::size_t b) {
        return right[a] / asked[a] < right[b] / asked[b];
    });
    std::vector<int> group(tests, 0);
    // One test can't be both strong and weak, and the clamp below would get an upper bound of 0
    // under its lower bound of 1.
    if (tests < 2) {
        return group;
    }
    std::size_t size = static_cast<std::size_t>(
        std::lround(kDiscriminationGroupShare * static_cast<double>(tests)));
    // At least one test on each side, and at most half, so that the two groups never overlap. With
    // a share of 0.27, 10 tests give groups of 3 with 4 between them, and 2 tests give groups of
    // 1.
    size = std::clamp<std::size_t>(size, 1, tests / 2);
    for (std::size_t i = 0; i < size; ++i) {
        group[ranked[i]] = -1;
        group[ranked[tests - 1 - i]] = 1;
    }
    return group;
}

// The figures being built for one version, with the raw counts and times that are needed only
// until finished turns them into discrimination and median.
struct Tally {
    QuestionStatistics figures;
    std::vector<double> seconds;
    std::size_t strongAsked = 0;
    std::size_t strongRight = 0;
    std::size_t weakAsked = 0;
    std::size_t weakRight = 0;
};

// Reads the shares and the discrimination, so it must run after they are set. Below
// kAnswersForFlags answers nothing is flagged, as a few answers prove little. rightAnswer must be
// 1 to 4 here, since it is used as an index.
void addFlags(QuestionStatistics& q) {
    if (q.asked < kAnswersForFlags) {
        return;
    }
    if (q.shareRight > 0.9) {
        q.flags.push_back(
            {QuestionFlagKind::TooEasy,
             "слишком лёгкий: верно " + std::to_string(percent(q.shareRight)) + " %"});
    }
    if (q.shareRight < 0.2) {
        q.flags.push_back(
            {QuestionFlagKind::TooHard,
             "слишком трудный: верно " + std::to_string(percent(q.shareRight)) + " %"});
    }
    if (q.discrimination && *q.discrimination < 0) {
        q.flags.push_back({QuestionFlagKind::NegativeDiscrimination,
                           "различающая способность " + csvDecimal(*q.discrimination, 2) +
                               ": сильные ошибаются чаще слабых"});
    }
    const std::size_t rightChosen = q.chosen[static_cast<std::size_t>(q.rightAnswer - 1)];
    for (int option = 1; option <= 4; ++option) {
        const std::size_t count = q.chosen[static_cast<std::size_t>(option - 1)];
        // Only a strictly larger count is flagged: 5 against 3 is, 4 against 4 is not. Several
        // wrong options can each get a flag of their own.
        if (option != q.rightAnswer && count > rightChosen) {
            q.flags.push_back(
                {QuestionFlagKind::WrongOptionAboveRight,
                 "неверный ответ " + optionName(option) + " выбирают чаще верного " +
                     optionName(q.rightAnswer) + " (" +
                     std::to_string(percent(q.optionShare[static_cast<std::size_t>(option - 1)])) +
                     " % против " +
                     std::to_string(
                         percent(q.optionShare[static_cast<std::size_t>(q.rightAnswer - 1)])) +
                     " %): проверьте ключ в " + inQuotes(kQuestionFileName),
                 option});
        }
    }
    // The right option is looked at too, so a question nobody answered correctly also gets this
    // flag for its right answer.
    for (int option = 1; option <= 4; ++option) {
        if (q.chosen[static_cast<std::size_t>(option - 1)] == 0) {
            q.flags.push_back({QuestionFlagKind::OptionNobodyPicks,
                               "ответ " + optionName(option) + " не выбрал никто", option});
        }
    }
}

}  // namespace

// Gives "2 (Б)" for 2; a number outside 1 to 4 has no letter and is returned bare.
std::string optionName(int option) {
    if (option < 1 || option > 4) {
        return std::to_string(option);
    }
    return std::to_string(option) + " (" + kLetters[option - 1] + ")";
}

namespace {

// Must compare the same four fields as testKey: testsOf uses either one to decide that two answers
// belong to one test.
bool sameTest(const AnsweredQuestion& a, const AnsweredQuestion& b) {
    return a.time == b.time && a.date == b.date && a.pupil == b.pupil && a.title == b.title;
}

// Answers held elsewhere, seen through pointers, as the answers a filter passes.
struct Pointed {
    // Not owned: the vector and the answers it points to must outlive this view.
    const std::vector<const AnsweredQuestion*>& answers;
    std::size_t size() const { return answers.size(); }
    const AnsweredQuestion& operator[](std::size_t i) const { return *answers[i]; }
};

// The test of every answer, numbered from 0. A test's answers stand together in the log, so
// most answers are of the test before.
template <class Answers>
std::vector<std::size_t> testsOf(const Answers& answers, std::size_t& testCount) {
    std::unordered_map<std::string, std::size_t> tests;
    std::vector<std::size_t> testOf(answers.size());
    for (std::size_t i = 0; i < answers.size(); ++i) {
        // The key is built only when the test changes. The map still finds a test whose answers
        // are interrupted: answers of tests A, A, B, A get 0, 0, 1, 0. A new test takes the map's
        // size before it is added as its number.
        testOf[i] = i > 0 && sameTest(answers[i], answers[i - 1])
                        ? testOf[i - 1]
                        : tests.try_emplace(testKey(answers[i]), tests.size()).first->second;
    }
    testCount = tests.size();
    return testOf;
}

// The tally of every version of a question met so far: a version is a picture with one right
// answer and one picture content.
class Tallies {
  public:
    // The reference holds only until the next call, which may add a tally and move the others;
    // count uses it at once.
    Tally& of(const AnsweredQuestion& answer) {
        // Keyed by a view into the answers, which outlive the tallies.
        std::vector<std::size_t>& ofPicture = versions_[answer.picture];
        for (const std::size_t known : ofPicture) {
            const QuestionStatistics& figures = tallies_[known].figures;
            if (figures.rightAnswer == answer.right && figures.pictureHash == answer.pictureHash) {
                return tallies_[known];
            }
        }
        Tally& tally = tallies_.emplace_back();
        tally.figures.picture = answer.picture;
        tally.figures.pictureHash = answer.pictureHash;
        tally.figures.rightAnswer = answer.right;
        // Versions are numbered from 1 in the order they are met, separately for each picture. A
        // changed right answer alone makes a new version, even with the same picture hash.
        tally.figures.version = static_cast<int>(ofPicture.size()) + 1;
        // Kept as a place in the vector, not as a pointer, because the vector moves its tallies as
        // it grows.
        ofPicture.push_back(tallies_.size() - 1);
        return tally;
    }
    std::vector<Tally>& all() { return tallies_; }

  private:
    std::unordered_map<std::string_view, std::vector<std::size_t>> versions_;
    std::vector<Tally> tallies_;
};

// Counts one answer; group is its test's: above 0 strong, below 0 weak, 0 neither.
void count(Tally& tally, const AnsweredQuestion& answer, int group) {
    QuestionStatistics& q = tally.figures;
    q.asked += 1;
    q.right += answer.isRight() ? 1 : 0;
    // A choice outside 1 to 4 is counted with the nearest option: 0 with the first, 7 with the
    // fourth.
    q.chosen[static_cast<std::size_t>(std::clamp(answer.chosen, 1, 4) - 1)] += 1;
    q.revealed += answer.revealed ? 1 : 0;
    // Title and date end up as those of the last answer counted. The order of the answers decides,
    // as the dates are not compared.
    if (q.title != answer.title) {
        q.title = answer.title;
    }
    if (q.lastDate != answer.date) {
        q.lastDate = answer.date;
    }
    tally.seconds.push_back(answer.seconds);
    if (group > 0) {
        tally.strongAsked += 1;
        tally.strongRight += answer.isRight() ? 1 : 0;
    } else if (group < 0) {
        tally.weakAsked += 1;
        tally.weakRight += answer.isRight() ? 1 : 0;
    }
}

// The shares, the discrimination, the median time and the flags of a tally counted whole.
QuestionStatistics finished(Tally& tally) {
    // To be called once for a tally: it appends flags and moves the figures out. asked can't be 0,
    // since a tally is created only for an answer that is then counted.
    QuestionStatistics& q = tally.figures;
    const double asked = static_cast<double>(q.asked);
    q.shareRight = static_cast<double>(q.right) / asked;
    std::size_t mostWrong = 0;
    for (int option = 1; option <= 4; ++option) {
        const std::size_t chosen = q.chosen[static_cast<std::size_t>(option - 1)];
        q.optionShare[static_cast<std::size_t>(option - 1)] = static_cast<double>(chosen) / asked;
        // On a tie the lower option number stays. When no wrong option was chosen, mostChosenWrong
        // is left unset.
        if (option != q.rightAnswer && chosen > mostWrong) {
            mostWrong = chosen;
            q.mostChosenWrong = option;
        }
    }
    // Needs answers from both groups, or one share would be divided by zero; otherwise it stays
    // unset. Strong tests right in 4 of 5 and weak ones in 2 of 5 give 0.8 - 0.4 = 0.4; the range
    // is -1 to 1.
    if (tally.strongAsked > 0 && tally.weakAsked > 0) {
        q.discrimination =
            static_cast<double>(tally.strongRight) / static_cast<double>(tally.strongAsked) -
            static_cast<double>(tally.weakRight) / static_cast<double>(tally.weakAsked);
    }
    q.medianSeconds = median(tally.seconds);
    addFlags(q);
    // q is a reference into the tally, so without the move its strings and flags would be copied.
    return std::move(q);
}

// testsOf comes first, since its numbers index the groups, and the groups must be complete before
// any answer is counted.
template <class Answers>
std::vector<QuestionStatistics> figuresOf(const Answers& answers) {
    std::size_t testCount = 0;
    const std::vector<std::size_t> testOf = testsOf(answers, testCount);
    const std::vector<int> group = testGroups(testOf, testCount, answers);
    Tallies tallies;
    for (std::size_t i = 0; i < answers.size(); ++i) {
        count(tallies.of(answers[i]), answers[i], group[testOf[i]]);
    }
    std::vector<QuestionStatistics> result;
    result.reserve(tallies.all().size());
    for (Tally& tally : tallies.all()) {
        result.push_back(finished(tally));
    }
    std::stable_sort(
        result.begin(), result.end(), [](const QuestionStatistics& a, const QuestionStatistics& b) {
            return a.picture != b.picture ? a.picture < b.picture : a.version < b.version;
        });
    return result;
}

}  // namespace

std::vector<QuestionStatistics> questionStatistics(const std::vector<AnsweredQuestion>& answers) {
    return figuresOf(answers);
}

std::vector<QuestionStatistics> questionStatistics(
    const std::vector<const AnsweredQuestion*>& answers) {
    return figuresOf(Pointed{answers});
}

std::string questionStatisticsCsv(const std::vector<QuestionStatistics>& questions) {
    // Joins the fields as they are, so a text that may hold a semicolon has to be made a CSV field
    // before it gets here.
    const auto row = [](const std::vector<std::string>& fields) {
        std::string line;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            line += (i > 0 ? ";" : "") + fields[i];
        }
        return line + "\r\n";
    };
    // The byte order mark lets spreadsheet programs recognise the text as UTF-8 and show the
    // Cyrillic correctly.
    std::string csv(kUtf8Bom);
    csv += row({"Рисунок", "Версия", "Хэш рисунка", "Набор", "Верный ответ", "Ответов", "Верно, %",
                "1 (А), %", "2 (Б), %", "3 (В), %", "4 (Г), %", "Чаще всего неверный",
                "Различающая способность", "Медиана времени, с", "«Верный ответ» нажат",
                "Последний ответ", "Замечания"});
    for (const QuestionStatistics& q : questions) {
        std::string flags;
        // The reasons are joined with the column separator itself, which is why the result goes
        // through csvField below.
        for (const QuestionFlag& flag : q.flags) {
            flags += (flags.empty() ? "" : "; ") + flag.reason;
        }
        // The fields must keep the order of the headings above. A missing wrong option or
        // discrimination gives an empty cell, which differs from a measured 0.
        csv += row({csvTextField(q.picture), std::to_string(q.version), csvField(q.pictureHash),
                    csvTextField(q.title), optionName(q.rightAnswer), std::to_string(q.asked),
                    csvDecimal(q.shareRight * 100, 1), csvDecimal(q.optionShare[0] * 100, 1),
                    csvDecimal(q.optionShare[1] * 100, 1), csvDecimal(q.optionShare[2] * 100, 1),
                    csvDecimal(q.optionShare[3] * 100, 1),
                    q.mostChosenWrong ? optionName(*q.mostChosenWrong) : "",
                    q.discrimination ? csvDecimal(*q.discrimination, 2) : "",
                    csvDecimal(q.medianSeconds, 1), std::to_string(q.revealed),
                    csvTextField(q.lastDate), csvField(flags)});
    }
    return csv;
}

}  // namespace quiz
