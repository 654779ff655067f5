/*
 * Picks the questions with the lowest share of right answers and copies chosen questions into a
 * separate folder as a smaller set. hardestQuestions ranks the statistics and looks each picture
 * up in the set's question file. writePracticeSet takes a list of questions, checks the target,
 * builds the question file text, copies the pictures with their descriptions and writes the
 * question file last. Trouble goes through fail, which throws, so the first problem ends the work
 * and whatever was copied before it stays in the target.
 */
#include "quiz/class_results/practice_set.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <system_error>

#include "quiz/questions/picture_description.h"
#include "quiz/questions/question_file_writer.h"
#include "quiz/storage/file_system.h"
#include "quiz/storage/text_file.h"
#include "quiz/text/error.h"
#include "quiz/text/file_path.h"

namespace quiz {
namespace {

namespace fs = std::filesystem;

// A file of exactly this size still passes, as only a greater one is refused. The message in
// setFileBytes spells the limit out, so the two change together.
constexpr std::uintmax_t kPictureCap = 64ull * 1024 * 1024;

// Adds the opening words and the closing full stop itself, so callers pass a clause without a
// final stop.
[[noreturn]] void fail(const std::string& message) {
    throw QuizError(ErrorKind::FileNotWritable, "Набор для тренировки не создан: " + message + ".");
}

// A picture name of the set as a relative path that stays inside its folder.
fs::path insideName(const std::string& name) {
    fs::path relative = pathOf(name);
    // Joining a rooted path to a folder with / drops the folder, so «/a.png» would no longer point
    // into the set.
    if (relative.empty() || relative.has_root_path()) {
        fail("имя картинки " + inQuotes(name) + " ведёт за пределы папки набора");
    }
    // Whole parts are compared: «a/../b.png» is refused although it ends up inside, while
    // «a..b.png» passes.
    for (const fs::path& part : relative) {
        if (part == "..") {
            fail("имя картинки " + inQuotes(name) + " ведёт за пределы папки набора");
        }
    }
    return relative;
}

// The bytes of a file of the set: a regular file, no link, within the cap; none when missing.
std::optional<std::string> setFileBytes(const fs::path& file, const std::string& shown,
                                        bool required) {
    std::error_code error;
    // symlink_status does not follow a link, so a link to a picture has its own type and fails the
    // test for a regular file.
    const fs::file_type type = fs::symlink_status(file, error).type();
    if (type == fs::file_type::not_found && !required) {
        return std::nullopt;
    }
    if (type == fs::file_type::not_found) {
        fail("картинки " + inQuotes(shown) + " нет в папке набора");
    }
    if (type != fs::file_type::regular) {
        fail(inQuotes(shown) + " — не обычный файл");
    }
    // When the size cannot be read, file_size returns the greatest uintmax_t, so that case is
    // refused here too.
    if (fs::file_size(file, error) > kPictureCap) {
        fail("файл " + inQuotes(shown) + " больше 64 МиБ");
    }
    std::string bytes;
    const int code = readRegularFile(file, bytes, kPictureCap);
    if (code != 0) {
        fail("не удаётся прочитать " + inQuotes(shown) + ": " + reasonOf(code));
    }
    return bytes;
}

void writeFile(const fs::path& file, const std::string& bytes, const std::string& shown) {
    const int code = writeNewFile(file, bytes);
    if (code != 0) {
        fail("не удаётся записать " + inQuotes(shown) + ": " + reasonOf(code));
    }
}

// True when the parts of outer run out first, so a folder is inside itself, and «/a/bc» is not
// inside «/a/b». weakly_canonical accepts a path whose end does not exist yet, which a new target
// needs.
bool isInside(const fs::path& inner, const fs::path& outer) {
    std::error_code error;
    const fs::path a = fs::weakly_canonical(inner, error);
    const fs::path b = fs::weakly_canonical(outer, error);
    const auto [end, rest] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
    return end == b.end();
}

}  // namespace

std::vector<Question> hardestQuestions(const fs::path& folder,
                                       const std::vector<QuestionStatistics>& questions,
                                       std::size_t count) {
    const QuestionSet set = parseQuestionFile(
        readFileBytes(pathIn(folder, kQuestionFileName), kQuestionFileName), kQuestionFileName);
    std::vector<const QuestionStatistics*> ranked;
    ranked.reserve(questions.size());
    for (const QuestionStatistics& q : questions) {
        ranked.push_back(&q);
    }
    // At equal shares the question asked more often goes first: 0.5, 0.2 asked 5 times and 0.2
    // asked 9 times come out as 0.2 (9), 0.2 (5), 0.5. Full ties keep the order of the statistics.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const QuestionStatistics* a, const QuestionStatistics* b) {
                         return a->shareRight != b->shareRight ? a->shareRight < b->shareRight
                                                               : a->asked > b->asked;
                     });
    std::vector<Question> chosen;
    std::set<std::string> taken;
    for (const QuestionStatistics* q : ranked) {
        if (chosen.size() == count) {
            break;
        }
        const auto inSet =
            std::find_if(set.questions.begin(), set.questions.end(),
                         [&](const Question& s) { return s.pictureFile == q->picture; });
        // A picture no longer in the question file takes up no place, and a repeated one is taken
        // once, so the result can be shorter than count.
        if (inSet != set.questions.end() && taken.insert(q->picture).second) {
            chosen.push_back({inSet->pictureFile, inSet->rightAnswer, 0});
        }
    }
    return chosen;
}

void writePracticeSet(const fs::path& folder, const fs::path& target, const std::string& title,
                      const std::vector<Question>& questions) {
    if (questions.empty()) {
        fail("не выбрано ни одного вопроса");
    }
    if (isInside(target, folder) || isInside(folder, target)) {
        fail("папка " + inQuotes(textOf(target)) +
             " — сама папка набора, внутри неё или вокруг неё; выберите другую");
    }
    std::error_code error;
    // A link to a folder is refused as well, because its own type is looked at. A folder whose
    // contents cannot be listed counts as not empty.
    const fs::file_type type = fs::symlink_status(target, error).type();
    if (type == fs::file_type::not_found) {
        const int made = makeFolder(target);
        if (made != 0) {
            fail("не удаётся создать папку " + inQuotes(textOf(target)) + ": " + reasonOf(made));
        }
    } else if (type != fs::file_type::directory) {
        fail(inQuotes(textOf(target)) + " — не папка");
    } else if (!fs::is_empty(target, error)) {
        fail("папка " + inQuotes(textOf(target)) + " не пуста; выберите пустую или новую");
    }
    QuestionSet set{title, {}};
    for (const Question& question : questions) {
        set.questions.push_back({question.pictureFile, question.rightAnswer, 0});
    }
    const std::string questionFile = formatQuestionFile(set);  // refuses what cannot be read back
    for (const Question& question : questions) {
        const fs::path relative = insideName(question.pictureFile);
        const fs::path from = folder / relative;
        const fs::path to = target / relative;
        // The target started empty, so a file already here was copied earlier in this loop.
        if (fs::exists(fs::symlink_status(to, error))) {
            continue;  // one picture for two questions
        }
        // insideName looks only at the text of the name. This resolves the folders on the way, so
        // «a/b.png» is refused when «a» is a link leading out of the set.
        if (!isInside(from.parent_path(), folder)) {
            fail("имя картинки " + inQuotes(question.pictureFile) +
                 " ведёт за пределы папки набора");
        }
        fs::create_directories(to.parent_path(), error);
        // With required set, a missing picture ends in fail, so there is a value to dereference.
        // The description below may be missing and is then skipped.
        writeFile(to, *setFileBytes(from, question.pictureFile, true), question.pictureFile);
        const fs::path description = pictureDescriptionPath(from);
        if (const auto bytes = setFileBytes(description, textOf(description.filename()), false)) {
            writeFile(pictureDescriptionPath(to), *bytes, textOf(description.filename()));
        }
    }
    // Written after all pictures, so a copy that stopped halfway has no question file naming
    // pictures that are not there.
    writeFile(pathIn(target, kQuestionFileName), questionFile, kQuestionFileName);
    flushFolder(target);
}

}  // namespace quiz
