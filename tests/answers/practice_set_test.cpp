/*
 * Checks that the questions a class finds hardest can be picked and written out as a question set
 * of their own. The fixture builds a small set on disk and question statistics from made-up
 * answers; hardestQuestions joins the two, and writePracticeSet copies the chosen pictures to a
 * new folder. The result is judged by loading it with Quiz, and the source folder by comparing
 * snapshots taken before and after.
 */
#include "quiz/class_results/practice_set.h"

#include <filesystem>
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "quiz/questions/question_file_writer.h"
#include "quiz/session/quiz.h"
#include "quiz/text/error.h"
#include "quiz/text/file_path.h"
#include "scripted_dialogs.h"
#include "temp_folder.h"

namespace quiz {
namespace {

namespace fs = std::filesystem;
using testolet::testing::ScriptedDialogs;
using testolet::testing::TempFolder;

// Maps each path below the folder to its bytes, so two snapshots differ if a file was added,
// removed or changed. Folders get a fixed text, which makes a new empty one show too.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        if (item.is_directory()) {
            files[textOf(item.path())] = "<folder>";
            continue;
        }
        // Binary mode keeps line ends from being translated, so the comparison is of the exact
        // bytes.
        std::ifstream in(item.path(), std::ios::binary);
        files[textOf(item.path())] = {std::istreambuf_iterator<char>(in), {}};
    }
    return files;
}

// A set of four questions; the class misses «рис/q3.png» most, then «q1.png». The log holds
// key 3 for «q1.png», which the teacher has mended to 2 in «Коды.txt» since.
class PracticeSet : public ::testing::Test {
  protected:
    PracticeSet() {
        fs::create_directory(pathIn(source.path(), "рис"));
        // The keys here are the ones a practice set has to carry, whatever key the answers were
        // logged with.
        source.write(
            "Коды.txt",
            formatQuestionFile(
                {"Механика",
                 {{"q1.png", 2, 0}, {"q2.png", 1, 0}, {"рис/q3.png", 4, 0}, {"q4.png", 3, 0}}}));
        for (const char* name : {"q1.png", "q2.png", "рис/q3.png", "q4.png"}) {
            source.write(name, std::string("рисунок ") + name);
        }
        // A text beside the picture under the same base name, which must travel with it.
        source.write("рис/q3.txt", "Описание третьего рисунка");
        std::vector<AnsweredQuestion> answers;
        // Adds ten answers to one picture, the first rightCount of them right. The wrong ones take
        // the next option, right % 4 + 1: 3 gives 4 and 4 gives 1, so never the right one.
        const auto add = [&](const std::string& picture, int right, int rightCount) {
            for (int i = 0; i < 10; ++i) {
                answers.push_back({"1.12.2026", "9:00:00", "Ученик " + std::to_string(i), "Т", 1,
                                   picture, "h", right, i < rightCount ? right : right % 4 + 1});
            }
        };
        // Shares right are 3, 9, 1 and 6 of ten, which makes the order from the hardest q3, q1,
        // q4, q2.
        add("q1.png", 3, 3);
        add("q2.png", 1, 9);
        add("рис/q3.png", 4, 1);
        add("q4.png", 3, 6);
        // Nobody got it right, so it would lead the list if pictures missing from the set were not
        // left out.
        add("удалён.png", 1, 0);  // no longer in the set
        statistics = questionStatistics(answers);
    }

    TempFolder source;
    TempFolder elsewhere;
    std::vector<QuestionStatistics> statistics;
};

TEST_F(PracticeSet, TheHardestQuestionsMakeASetTheTrainerLoadsWithTheirRightKeys) {
    const std::vector<Question> hardest = hardestQuestions(source.path(), statistics, 2);
    ASSERT_EQ(hardest.size(), 2u);
    EXPECT_EQ(hardest[0].pictureFile, "рис/q3.png");
    EXPECT_EQ(hardest[1].pictureFile, "q1.png");
    EXPECT_EQ(hardest[1].rightAnswer, 2);  // the key as mended
    // Asking for more than there are gives the four questions of the set, and the deleted picture
    // is not among them.
    EXPECT_EQ(hardestQuestions(source.path(), statistics, 10).size(), 4u);

    const auto before = snapshot(source.path());
    // The target does not exist yet; writing the set has to create it, with the subfolder «рис».
    const fs::path target = pathIn(elsewhere.path(), "Тренировка");
    writePracticeSet(source.path(), target, "Тренировка: трудные вопросы", hardest);

    ScriptedDialogs dialogs;
    // Read back by the class that runs a test, so the question file must be in the form it
    // accepts. Questions are numbered from 1 here, in order of difficulty.
    Quiz trainer(dialogs, target);
    EXPECT_EQ(trainer.loadQuestionFile(), "Тренировка: трудные вопросы");
    ASSERT_EQ(trainer.questionTotal(), 2);
    EXPECT_EQ(trainer.pictureFile(1), "рис/q3.png");
    EXPECT_EQ(trainer.rightAnswer(1), 4);
    EXPECT_EQ(trainer.pictureFile(2), "q1.png");
    EXPECT_EQ(trainer.rightAnswer(2), 2);
    EXPECT_EQ(elsewhere.read("Тренировка/рис/q3.png"), "рисунок рис/q3.png");
    EXPECT_EQ(elsewhere.read("Тренировка/q1.png"), "рисунок q1.png");
    EXPECT_EQ(elsewhere.read("Тренировка/рис/q3.txt"), "Описание третьего рисунка");
    EXPECT_FALSE(fs::exists(pathIn(target, "q2.png")));
    // Writing a practice set must leave the set it came from as it was.
    EXPECT_EQ(snapshot(source.path()), before);
}

TEST_F(PracticeSet, ATargetThatIsTheSetOrHoldsFilesIsRefusedAndNothingIsWritten) {
    const std::vector<Question> hardest = hardestQuestions(source.path(), statistics, 2);
    fs::create_directory(pathIn(elsewhere.path(), "занята"));
    elsewhere.write("занята/старое.txt", "x");
    elsewhere.write("файл", "x");
    const auto before = snapshot(source.path());
    // Each case has one reason to be refused. A folder inside the set and the folder that contains
    // it are turned down like the set itself, and a picture path may not climb out of the set.
    const struct {
        fs::path target;
        std::vector<Question> questions;
        std::string reason;
    } cases[] = {
        {source.path(), hardest, "сама папка набора"},
        {pathIn(source.path(), "рис"), hardest, "сама папка набора"},
        {source.path().parent_path(), hardest, "сама папка набора"},
        {pathIn(elsewhere.path(), "занята"), hardest, "не пуста"},
        {pathIn(elsewhere.path(), "файл"), hardest, "не папка"},
        {pathIn(elsewhere.path(), "новая"), {}, "не выбрано ни одного вопроса"},
        {pathIn(elsewhere.path(), "новая"),
         {{"../../x.png", 1, 0}},
         "ведёт за пределы папки набора"},
        {pathIn(elsewhere.path(), "новая"), {{"нет.png", 1, 0}}, "картинки «нет.png» нет"},
    };
    for (const auto& c : cases) {
        try {
            writePracticeSet(source.path(), c.target, "Т", c.questions);
            ADD_FAILURE() << "no error for " << textOf(c.target);
        } catch (const QuizError& error) {
            // The kind is the same for all the cases, so the part of the message is what tells
            // whether the intended check refused it.
            EXPECT_EQ(error.kind(), ErrorKind::FileNotWritable);
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
    EXPECT_EQ(snapshot(source.path()), before);
    EXPECT_EQ(elsewhere.read("занята/старое.txt"), "x");
    // The three cases aimed at «новая» fail over their questions, and none may leave a question
    // file behind.
    EXPECT_FALSE(fs::exists(pathIn(elsewhere.path(), "новая/Коды.txt")));
}

}  // namespace
}  // namespace quiz
