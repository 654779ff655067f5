/*
 * Keeps the teacher's decisions about pupils' names in a text file of the set folder, one decision
 * a line. Reading checks the file, decodes it and hands each line to readDecision, which sorts it
 * into one of four lists; what it can't use becomes a problem message instead of stopping the
 * rest. Writing turns the four lists back into text and replaces the whole file. Both directions
 * share the same prefixes and quote marks, so text written here can be parsed again.
 */
#include "quiz/class_results/pupil_decisions.h"

#include <algorithm>
#include <system_error>

#include "quiz/storage/file_system.h"
#include "quiz/storage/text_file.h"
#include "quiz/text/error.h"
#include "quiz/text/file_path.h"
#include "quiz/text/text_codec.h"

namespace quiz {
namespace {

namespace fs = std::filesystem;

// 1048576 bytes; a file of exactly this size is still read.
constexpr std::uintmax_t kMaxDecisionsSize = 1 << 20;
// These words are the file format for both reading and writing: changing one makes lines already
// saved under the old word come back as problems.
const std::string kSame = "Один ученик:";
const std::string kDifferent = "Разные ученики:";
const std::string kApart = "Отдельно:";
const std::string kListed = "В списке:";
const std::string kOpen = "«";
const std::string kClose = "»";
const std::string kBetween = "» и «";

// Dropping '\r' lets files with Windows line ends parse the same way.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// «A»: A; none when the text is not one quoted name.
std::optional<std::string> quotedName(std::string_view text) {
    text = trimmed(text);
    // The size test refuses «» with nothing between the quotes. Sizes are taken from the constants
    // because a quote mark takes more than one byte in UTF-8.
    if (!text.starts_with(kOpen) || !text.ends_with(kClose) ||
        text.size() <= kOpen.size() + kClose.size()) {
        return std::nullopt;
    }
    // Only the outer quotes come off, so «Ким «Ян»» gives Ким «Ян».
    return std::string(text.substr(kOpen.size(), text.size() - kOpen.size() - kClose.size()));
}

std::optional<std::pair<std::string, std::string>> namePair(std::string_view text) {
    text = trimmed(text);
    const std::size_t between = text.find(kBetween);
    if (between == std::string_view::npos) {
        return std::nullopt;
    }
    // The separator holds the closing quote of the first name and the opening quote of the second,
    // and each half takes its own back: «Ким» и «Ли» is cut into «Ким» and «Ли». The first
    // separator found decides the cut.
    const auto first = quotedName(text.substr(0, between + kClose.size()));
    const auto second = quotedName(text.substr(between + kBetween.size() - kOpen.size()));
    if (!first || !second) {
        return std::nullopt;
    }
    return std::pair(*first, *second);
}

std::string inName(const std::string& name) {
    return kOpen + name + kClose;
}

// Takes one decision line into decisions; false when it is none of the four kinds.
bool readDecision(std::string_view line, PupilDecisions& decisions) {
    if (line.starts_with(kSame) || line.starts_with(kDifferent)) {
        // Which prefix matched picks both the length to skip and the list to fill. A known prefix
        // with badly quoted names adds nothing and returns false, so the line is reported.
        const bool same = line.starts_with(kSame);
        auto pair = namePair(line.substr((same ? kSame : kDifferent).size()));
        if (pair) {
            (same ? decisions.same : decisions.different).push_back(std::move(*pair));
        }
        return pair.has_value();
    }
    if (line.starts_with(kApart) || line.starts_with(kListed)) {
        const bool apart = line.starts_with(kApart);
        auto name = quotedName(line.substr((apart ? kApart : kListed).size()));
        if (name) {
            (apart ? decisions.apart : decisions.listed).push_back(std::move(*name));
        }
        return name.has_value();
    }
    return false;
}

}  // namespace

PupilDecisionsReading parsePupilDecisions(const std::string& text) {
    PupilDecisionsReading reading;
    std::size_t start = 0;
    int number = 0;
    while (start < text.size()) {
        // Without a final line break find gives npos, and min turns that into the end of the text,
        // so the last line is read too.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        // Blank lines and remarks are counted as well, so the number in a message matches what a
        // text editor shows.
        ++number;
        const std::string_view line = trimmed(std::string_view(text).substr(start, end - start));
        start = end + 1;
        if (line.empty() || line.starts_with('#') || readDecision(line, reading.decisions)) {
            continue;
        }
        reading.problems.push_back(
            inQuotes(kPupilDecisionsFileName) + ", строка " + std::to_string(number) +
            ": непонятная строка " + inQuotes(shortened(line, 80)) +
            " — ожидается «Один ученик: «…» и «…»», «Разные ученики: «…» и «…»», "
            "«Отдельно: «…»» или «В списке: «…»»; строка не учтена.");
    }
    return reading;
}

// Lines are grouped by kind, in list order within each. The heading starts with '#', which the
// parser skips. Only decisions are written, so remarks and unclear lines of an earlier file are
// not carried over.
std::string pupilDecisionsText(const PupilDecisions& decisions) {
    std::string text =
        "# Тестолёт: решения учителя о том, кто есть кто среди имён в журнале.\n"
        "# «Один ученик» — две строки таблицы объединены, «Разные ученики» — это разные\n"
        "# ученики, «Отдельно» — это написание имени стоит отдельной строкой, «В списке» —\n"
        "# ученик из списка класса, так его имя и показывается.\n";
    for (const auto& [a, b] : decisions.same) {
        text += kSame + " " + inName(a) + " и " + inName(b) + "\n";
    }
    for (const auto& [a, b] : decisions.different) {
        text += kDifferent + " " + inName(a) + " и " + inName(b) + "\n";
    }
    for (const std::string& name : decisions.apart) {
        text += kApart + " " + inName(name) + "\n";
    }
    for (const std::string& name : decisions.listed) {
        text += kListed + " " + inName(name) + "\n";
    }
    return text;
}

PupilDecisionsReading readPupilDecisions(const fs::path& folder) {
    const fs::path path = pathIn(folder, kPupilDecisionsFileName);
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    // No file means no decisions yet and is no problem to report; a failed status query gives the
    // same empty result.
    if (error || !fs::exists(status)) {
        return {};
    }
    const std::string name = inQuotes(kPupilDecisionsFileName);
    // symlink_status describes the link itself, so a link is reported here and not followed.
    if (fs::is_symlink(status)) {
        return {{}, {name + " — ссылка; решения о написаниях имён не прочитаны."}};
    }
    if (!fs::is_regular_file(status)) {
        return {{}, {name + " — не обычный файл; решения о написаниях имён не прочитаны."}};
    }
    // file_size returns the greatest value on failure, so a file whose size can't be read is left
    // unread too.
    if (fs::file_size(path, error) > kMaxDecisionsSize) {
        return {{}, {name + " больше 1 МБ; решения о написаниях имён не прочитаны."}};
    }
    try {
        return parsePupilDecisions(decodeText(readFileBytes(path, kPupilDecisionsFileName)));
    } catch (const QuizError& failure) {
        // A failure to read or decode turns into a message with no decisions, so the caller gets a
        // result instead of this exception.
        return {{}, {failure.what()}};
    }
}

void writePupilDecisions(const fs::path& folder, const PupilDecisions& decisions) {
    const fs::path path = pathIn(folder, kPupilDecisionsFileName);
    // The temporary file lies in the same folder so that the rename stays within one file system;
    // the old decisions remain in place until the new text is completely written.
    const fs::path temporary =
        pathIn(folder, "." + kPupilDecisionsFileName + "." + uniqueWord() + ".tmp");
    int error = writeNewFile(temporary, pupilDecisionsText(decisions));
    if (error == 0) {
        error = renameOver(temporary, path);
        if (error != 0) {
            // The result of the removal is not kept: the message below has to give the reason the
            // rename failed.
            removeFile(temporary);
        }
    }
    if (error != 0) {
        throw QuizError(ErrorKind::FileNotWritable,
                        "Не удаётся записать " + inQuotes(kPupilDecisionsFileName) +
                            " в папку набора: " + reasonOf(error) + ".");
    }
    // Comes after the rename, since it is the folder's entry that has just changed.
    flushFolder(folder);
}

}  // namespace quiz
