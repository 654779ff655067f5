// The ways pupils type their names that need no teacher's decision: each is one pupil.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quiz/class_results/pupil_name.h"

namespace quiz {
namespace {

TEST(PupilVariants, TypingsThatNeedNoDecisionAreOnePupil) {
    struct Case {
        std::string typed;
        std::string key;
        std::string className;
    };
    const std::vector<Case> cases = {
        {"петров Илья11a", "илья петров 11а", "11А"},
        {"Петров Илья 11-а", "илья петров 11а", "11А"},
        {"Петров Илья 11 - А", "илья петров 11а", "11А"},
        {"Петров Илья 11- А", "илья петров 11а", "11А"},
        {"гусев глеб 10\"в\"", "глеб гусев 10в", "10В"},
        {"Гусев Глеб 10 \"В\"", "глеб гусев 10в", "10В"},
        {"Гусев Глеб 10«в»", "глеб гусев 10в", "10В"},
        {"Гусев Глеб 10в.", "глеб гусев 10в", "10В"},
        {"Гусев Глеб 10В,", "глеб гусев 10в", "10В"},
        {"Гусев Глеб 10 в класс", "глеб гусев 10в", "10В"},
        {"Гусев Глеб 10в кл.", "глеб гусев 10в", "10В"},
        {"11б новиков федор", "новиков федор 11б", "11Б"},
        {"11 Б Новиков Фёдор", "новиков федор 11б", "11Б"},
        {"Фёдор Новиков 11Б", "новиков федор 11б", "11Б"},
        {"Новиков Фёдор", "новиков федор", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pupilWordsKey(c.typed), c.key) << c.typed;
        EXPECT_EQ(classOf(c.typed), c.className) << c.typed;
    }
    // Still apart: another class, another letter, a name with a letter more.
    EXPECT_NE(pupilWordsKey("Петров Илья 11А"), pupilWordsKey("Петров Илья 10А"));
    EXPECT_NE(pupilWordsKey("Петров Илья 11А"), pupilWordsKey("Петров Илья 11Б"));
    EXPECT_NE(pupilWordsKey("Петров Илья 11А"), pupilWordsKey("Петрова Илья 11А"));
    EXPECT_NE(pupilWordsKey("Петров Илья 11А"), pupilWordsKey("Петров Илья"));
    // A word glued to digits that form no class stays as typed.
    EXPECT_EQ(pupilKey("Агент007"), "агент007");
    EXPECT_EQ(pupilKey("Ким 2024"), "ким 2024");
}

}  // namespace
}  // namespace quiz
