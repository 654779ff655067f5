/*
 * Runs the check of a question set twice on the same question file and pictures, once over a real
 * folder with a fake image probe and once over files held in memory, and demands equal results.
 * Each table case goes through onDisk and fromMemory, and expectSameCheck compares the outcomes,
 * with problems turned into text. The folder's result is also held against the kinds the case
 * lists, so two sources that agree on a wrong answer still fail. A random test then puts odd names
 * together from pieces and compares the sources without listed kinds. The last test looks at the
 * memory source alone, when two spellings mean one file.
 */
#include "quiz/questions/picture_source.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "fake_probe.h"
#include "quiz/text/file_path.h"
#include "temp_folder.h"

namespace quiz {
namespace {

using testing::fakeImage;
using testing::fakeImageSize;
using testolet::testing::TempFolder;

using Files = std::vector<std::pair<std::string, std::string>>;  // name, content

// A problem with every field it has, so that two checks compare in full.
std::string shown(const Problem& p) {
    // Comparing text lets a failure show what differs, but a field left out here would differ
    // unnoticed: one added to Problem has to be added to this line too.
    std::ostringstream out;
    out << "kind " << static_cast<int>(p.kind) << " line " << p.line << " question " << p.question
        << " value «" << p.value << "» reason «" << p.reason << "» on disk «" << p.nameOnDisk
        << "» corrected «" << p.corrected << "» stand-in " << static_cast<int>(p.standIn)
        << " next «" << p.nextPicture << "» description «" << p.descriptionFile << "» count "
        << p.count << " size " << p.size.width << "x" << p.size.height << " earlier "
        << p.earlierLine << "/" << p.earlierQuestion << (p.sameAnswer ? " same" : " other");
    // The encoding part is optional and is written only when set, so a problem with it never reads
    // the same as one without. The cast makes the byte come out as a number.
    if (p.encoding) {
        out << " encoding " << static_cast<int>(p.encoding->fault) << " line " << p.encoding->line
            << " byte " << static_cast<int>(p.encoding->byte);
    }
    return out.str();
}

// The order of the list is kept, so two checks must report their problems in the same order and
// not merely the same ones.
std::vector<std::string> shown(const std::vector<Problem>& problems) {
    std::vector<std::string> out;
    for (const Problem& p : problems) {
        out.push_back(shown(p));
    }
    return out;
}

// The set on disk: every file written into a fresh folder, the pictures read by the probe.
SetCheck onDisk(const std::string& questionFile, const Files& files) {
    // The folder object lives only until the return, so the check has to be finished by then.
    TempFolder folder;
    for (const auto& [name, content] : files) {
        // A name may carry folders, as «рис/b.png» does, and they must exist before the write. For
        // a plain name the parent is the temporary folder itself, which create_directories accepts
        // as already there.
        std::filesystem::create_directories(pathIn(folder.path(), name).parent_path());
        folder.write(name, content);
    }
    // checkQuestionSet is given just the folder, so the question file has to lie in it under the
    // name the check looks for; the memory side is handed the bytes directly.
    folder.write("Коды.txt", questionFile);
    testing::FakeImageProbe probe;
    return checkQuestionSet(folder.path(), probe);
}

// No probe takes part on this side: each file's size is worked out here from its content and
// stored with it. Text files go in the same way as pictures, or their descriptions could not be
// found.
MemoryPictures inMemory(const Files& files) {
    MemoryPictures pictures;
    for (const auto& [name, content] : files) {
        pictures.add(name, content, fakeImageSize(content));
    }
    return pictures;
}

// The same set held in memory, as the editor holds a draft.
SetCheck fromMemory(const std::string& questionFile, const Files& files) {
    MemoryPictures pictures = inMemory(files);
    return checkQuestionBytes(questionFile, pictures);
}

// The expectations are not fatal, so one run reports every part in which the two checks differ.
void expectSameCheck(const SetCheck& disk, const SetCheck& memory) {
    EXPECT_EQ(shown(memory.problems), shown(disk.problems));
    EXPECT_EQ(shown(memory.notices), shown(disk.notices));
    EXPECT_EQ(memory.title, disk.title);
    EXPECT_EQ(memory.encoding, disk.encoding);
    EXPECT_EQ(memory.questionCount, disk.questionCount);
    EXPECT_EQ(memory.answerSpread, disk.answerSpread);
    // Turns a run into a vector of its five numbers, which GoogleTest can compare and print. The
    // element type is deduced, so the five fields must share one type.
    const auto run = [](const AnswerRun& r) {
        return std::vector{r.answer, r.length, r.firstQuestion, r.firstLine, r.lastLine};
    };
    EXPECT_EQ(run(memory.longestRun), run(disk.longestRun));
}

// The kinds by their numbers, which a failure prints.
std::vector<int> numbers(const std::vector<ProblemKind>& kinds) {
    std::vector<int> out;
    for (const ProblemKind kind : kinds) {
        out.push_back(static_cast<int>(kind));
    }
    return out;
}

// Puts problems and notices into one list, problems first, which is the order Case::kinds is
// written in. A kind that moved from one list to the other could therefore change its place in the
// result.
std::vector<int> kindsOf(const SetCheck& check) {
    std::vector<ProblemKind> kinds;
    // Pointers, because a braced list of the vectors themselves would copy both.
    for (const std::vector<Problem>* list : {&check.problems, &check.notices}) {
        for (const Problem& p : *list) {
            kinds.push_back(p.kind);
        }
    }
    return numbers(kinds);
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores. The question file is a std::string so that it can hold a zero byte.
struct Case {
    const char* name;
    std::string questionFile;
    Files files;
    std::vector<ProblemKind> kinds;  // of the problems, then of the notices, as found on disk
};

// GoogleTest finds this by argument lookup when it prints a parameter, so it has to stay in the
// namespace of Case. Without it a failure would print the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class BothSources : public ::testing::TestWithParam<Case> {};

TEST_P(BothSources, GiveTheSameCheck) {
    const Case& c = GetParam();
    const SetCheck disk = onDisk(c.questionFile, c.files);
    EXPECT_EQ(kindsOf(disk), numbers(c.kinds));  // the case shows what it is meant to
    expectSameCheck(disk, fromMemory(c.questionFile, c.files));
}

// A picture of 400 by 200 that the check accepts, unlike the one of 650 by 257 below, which is too
// large. Where a case expects no kinds, its pictures are this one.
const std::string kImage = fakeImage(400, 200);

// A literal's bytes, zero bytes included.
template <std::size_t N>
std::string bytes(const char (&literal)[N]) {
    // N counts the zero the compiler puts after a literal, so N - 1 leaves it out: "a\0b" has N =
    // 4 and gives 3 bytes. Building the string from a plain pointer would stop at the first zero
    // byte.
    return std::string(literal, N - 1);
}

using K = ProblemKind;

// Each case a way a name finds a file, or the file a picture or a description turns out to be.
INSTANTIATE_TEST_SUITE_P(
    Pictures, BothSources,
    ::testing::Values(
        Case{"described_in_the_folder_and_below",
             "Тест\na.png,1\nрис/b.png,2\n",
             {{"a.png", kImage}, {"a.txt", "Сила"}, {"рис/b.png", kImage}, {"рис/b.txt", "Масса"}},
             {}},
        Case{"missing", "Тест\nнет.png,1\n", {{"a.png", kImage}}, {K::PictureMissing}},
        Case{"latin_and_cyrillic_case",
             "Тест\nA.PNG,1\nрисунок-Ё.png,2\n",
             {{"a.png", kImage}, {"a.txt", "x"}, {"Рисунок-ё.png", kImage}},
             {K::PictureNameCase, K::PictureNameCase, K::DescriptionMissing}},
        Case{"backslash_and_case_in_folder",
             "Тест\nРис\\a.png,1\n",
             {{"рис/a.png", kImage}, {"рис/a.txt", "x"}},
             {K::PictureNameCase}},
        Case{"dots_and_double_slashes",
             "Тест\n./рис//a.png,1\n",
             {{"рис/a.png", kImage}, {"рис/a.txt", "x"}},
             {}},
        Case{"a_folder_in_the_pictures_place",
             "Тест\nрис/,1\nрис,2\n",
             {{"рис/a.png", kImage}, {"рис/.txt", "x"}},
             {K::PictureUnreadable, K::PictureUnreadable, K::PictureRepeated}},
        Case{"a_file_on_the_way_to_a_picture",
             "Тест\na.png/b.png,1\n",
             {{"a.png", kImage}},
             {K::PictureMissing}},
        Case{"not_an_image_and_too_large",
             "Тест\na.png,1\nb.png,2\nc.png,3\n",
             {{"a.png", "не картинка"}, {"b.png", fakeImage(650, 257)}, {"c.png", kImage}},
             {K::PictureUnreadable, K::PictureTooLarge, K::DescriptionMissing,
              K::DescriptionMissing, K::DescriptionMissing}},
        Case{"used_again_under_other_spellings",
             "Тест\na.png,1\nA.png,2\n./a.png,1\n",
             {{"a.png", kImage}, {"a.txt", "x"}},
             {K::PictureNameCase, K::PictureRepeated, K::PictureRepeated}},
        Case{"missing_twice",
             "Тест\nx.png,1\nx.png,1\n",
             {},
             {K::PictureMissing, K::PictureMissing, K::PictureRepeated}},
        Case{"out_of_the_folder_or_the_sets_own",
             "Тест\n/a.png,1\n../a.png,2\nРезультаты.txt,3\nПрежние версии/a.png,4\n"
             "коды.TXT,1\nC:\\a.png,2\n,3\n",
             {{"a.png", kImage}, {"Прежние версии/a.png", kImage}},
             {K::PictureOutsideFolder, K::PictureOutsideFolder, K::PictureOutsideFolder,
              K::PictureOutsideFolder, K::PictureOutsideFolder, K::PictureOutsideFolder,
              K::EmptyPictureName}},
        Case{"a_zero_byte_in_the_name",
             bytes("Тест\na.png\0,1\n"),
             {{"a.png", kImage}, {"a.txt", "x"}},
             {K::Encoding, K::PictureMissing}},
        Case{"faults_of_the_file_beside_the_pictures",
             "Тест\na.png,7\nb.png 2\n\n \nc.png\n",
             {{"a.png", kImage}, {"b.png", kImage}, {"c.png", kImage}},
             {K::BadAnswer, K::MissingComma, K::MissingAnswer, K::DescriptionMissing,
              K::DescriptionMissing, K::BlankLineSkipped, K::BlankLineSkipped,
              K::DescriptionMissing}}),
    [](const auto& info) { return std::string(info.param.name); });

// In the first case a.png has no text, b.txt holds blanks only, c.txt is one byte over the limit,
// and «d.txt/e.png» makes d.txt a folder: four pictures, four kinds. A name such as «.png» counts
// as having no extension, so its description is «.png.txt». In the last case the question file
// writes «РИС/A.PNG», but the description is looked for beside the file as found, «рис/a.png», so
// only the letter case is reported.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, BothSources,
    ::testing::Values(Case{"missing_empty_too_long_or_a_folder",
                           "Тест\na.png,1\nb.png,2\nc.png,3\nd.png,4\n",
                           {{"a.png", kImage},
                            {"b.png", kImage},
                            {"b.txt", " \r\n\t"},
                            {"c.png", kImage},
                            {"c.txt", std::string(kMaxDescriptionBytes + 1, 'x')},
                            {"d.png", kImage},
                            {"d.txt/e.png", kImage}},
                           {K::DescriptionMissing, K::DescriptionEmpty, K::DescriptionTooLong,
                            K::DescriptionUnreadable}},
                      // Windows-1251, and UTF-8 cut by the limit in the middle of a letter.
                      Case{"read_in_either_encoding",
                           "Тест\na.png,1\nb.png,2\n",
                           {{"a.png", kImage},
                            {"a.txt", "\xD1\xE8\xEB\xE0"},
                            {"b.png", kImage},
                            {"b.txt", "x" + std::string(kMaxDescriptionBytes, '\xD0')}},
                           {K::DescriptionTooLong}},
                      Case{"a_text_file_as_the_picture_describes_nothing",
                           "Тест\nq.txt,1\n",
                           {{"q.txt", "Текст вопроса"}},
                           {K::PictureUnreadable, K::DescriptionMissing}},
                      Case{"names_without_an_extension_or_with_a_dot_first",
                           "Тест\nq1,1\n.png,2\n",
                           {{"q1", kImage}, {"q1.txt", "x"}, {".png", kImage}, {".png.txt", "x"}},
                           {}},
                      Case{"beside_the_picture_as_the_folder_spells_it",
                           "Тест\nРИС/A.PNG,1\n",
                           {{"рис/a.png", kImage}, {"рис/a.txt", "x"}},
                           {K::PictureNameCase}}),
    [](const auto& info) { return std::string(info.param.name); });

// What the file systems of Windows read otherwise: names told apart only by letter case, which
// a folder there cannot hold side by side, and a slash after a file's name.
INSTANTIATE_TEST_SUITE_P(PosixFileSystems, BothSources,
                         ::testing::Values(Case{"a_slash_after_a_files_name",
                                                "Тест\na.png/,1\n",
                                                {{"a.png", kImage}, {"a.txt", "x"}},
                                                {K::PictureNameCase}},
                                           Case{"the_first_by_name_of_several_spellings",
                                                "Тест\nа.png,1\nб.png,2\n",
                                                {{"А.png", kImage},
                                                 {"А.txt", "x"},
                                                 {"а.PNG", kImage},
                                                 {"Б.png", kImage},
                                                 {"б.PNG", kImage},
                                                 {"б.PNG.txt", "x"},
                                                 {"Б.txt", "x"}},
                                                {K::PictureNameCase, K::PictureNameCase}},
                                           Case{"as_written_among_spellings",
                                                "Тест\nA.png,1\nрис/a.png,2\n",
                                                {{"a.png", kImage},
                                                 {"A.png", kImage},
                                                 {"A.txt", "x"},
                                                 {"Рис/a.png", kImage},
                                                 {"рис/a.png", kImage},
                                                 {"рис/a.txt", "x"}},
                                                {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Question files of random names, a set of files in many folders and spellings: whatever the
// name, both sources find the same thing.
TEST(BothSources, FindTheSameForAnyName) {
    // The set holds near misses on purpose: «Рис/Вн» is a folder with «Рис/Вн.png» next to it,
    // d.txt and e/f.txt have no picture, Рис/b.txt is empty and Рис/b.png is 700 wide.
    const Files files = {
        {"a.png", kImage},      {"a.txt", "описание"},    {"Рис/b.png", fakeImage(700, 10)},
        {"Рис/b.txt", ""},      {"Рис/Вн/c.png", kImage}, {"d.txt", "не картинка"},
        {"Рис/Вн.png", kImage}, {"e/f.txt", "x"},
    };
    // Both kinds of slash, dots, blanks and letter cases are mixed, so names can leave the folder,
    // change spelling or, with «Коды» and «.txt», become the question file's own.
    const std::vector<std::string> pieces = {"a",  "A",  "b", "c",  "Рис",  "рИС",  "вн",
                                             "Вн", "d",  "e", "f",  ".png", ".PNG", ".txt",
                                             "/",  "\\", ".", "..", " ",    "Коды"};
    TempFolder folder;
    for (const auto& [name, content] : files) {
        std::filesystem::create_directories(pathIn(folder.path(), name).parent_path());
        folder.write(name, content);
    }
    testing::FakeImageProbe probe;
    // Folder and memory are filled once and serve all 400 rounds; only the question file changes
    // between them.
    MemoryPictures memory = inMemory(files);
    // The seed is fixed and the standard defines what mt19937 yields, so every run tries the same
    // names and a failure can be repeated. Taking remainders keeps this true across libraries,
    // which a standard distribution would not.
    std::mt19937 random(20261220);
    for (int round = 0; round < 400; ++round) {
        std::string questionFile = "Тест\n";
        for (int question = 0; question < 3; ++question) {
            std::string name;
            // One to six pieces. The count is unsigned, and the loop stops at zero before it could
            // wrap.
            for (auto length = random() % 6 + 1; length > 0; --length) {
                name += pieces[random() % pieces.size()];
            }
            // The name is quoted and no piece holds a quote, so it cannot end its field early. The
            // pieces «Рис», «/», «a», «.png» with a remainder of 2 give the line "Рис/a.png",3.
            questionFile += "\"" + name + "\"," + std::to_string(random() % 4 + 1) + "\n";
        }
        // The comparison is the same call in each round, so without this trace a failure would not
        // tell which names caused it.
        SCOPED_TRACE(questionFile);
        // This form takes the question file as bytes and the folder for the pictures alone, so
        // nothing is written to disk between rounds.
        expectSameCheck(checkQuestionBytes(questionFile, folder.path(), probe),
                        checkQuestionBytes(questionFile, memory));
    }
}

// Both spellings reduce to «рис/a.png», the name the question uses. The sizes tell which file was
// kept: the cases above already refuse 650 by 257 as too large, so the set is usable only if the
// later one, 10 by 10, replaced the first. There is no description either, and that alone must not
// make a set unusable.
TEST(MemoryPictures, KeepsTheLaterFileOfOneName) {
    MemoryPictures pictures;
    pictures.add("рис//a.png", "", PictureSize{900, 900});
    pictures.add("./рис/a.png", "", PictureSize{10, 10});
    const SetCheck check = checkQuestionBytes("Тест\nрис/a.png,1\n", pictures);
    // The text after << is evaluated only on failure, so front() is not called on the empty list
    // of a good set.
    EXPECT_TRUE(check.usable()) << shown(check.problems).front();
}

}  // namespace
}  // namespace quiz
