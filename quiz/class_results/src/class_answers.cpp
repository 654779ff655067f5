/*
 * Gathers the logged answers of a set folder into one list, the archived logs before the current
 * one, and picks answers out of that list by pupil and date. Reading goes file by file through
 * readSource, and a log that fails is noted beside the answers instead of ending the reading. The
 * selecting functions leave their input unchanged and compare names by key, not as typed. The
 * list's order matters after reading too: wrongAnswersOf falls back on it where date and time tie.
 */
#include "quiz/class_results/class_answers.h"

#include <algorithm>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "quiz/class_results/pupil_name.h"
#include "quiz/journal/journal.h"
#include "quiz/storage/text_file.h"
#include "quiz/text/calendar_date.h"
#include "quiz/text/error.h"
#include "quiz/text/file_path.h"

namespace quiz {
namespace {

namespace fs = std::filesystem;

// The source is listed only once its log has been read, so a name stands either in sources or in
// failures. Only QuizError is held back here; any other exception ends the whole reading.
void readSource(const fs::path& path, const std::string& source, ClassAnswers& into) {
    AnswerLog log;
    try {
        log = readAnswerLogFile(path);
    } catch (const QuizError& error) {
        into.failures.push_back({source, error.what()});
        return;
    }
    into.sources.push_back(source);
    if (into.answers.empty()) {
        into.answers = std::move(log.answers);
    } else {
        into.answers.insert(into.answers.end(), std::make_move_iterator(log.answers.begin()),
                            std::make_move_iterator(log.answers.end()));
    }
    for (SkippedLogLine& line : log.skipped) {
        into.skipped.push_back({source, std::move(line)});
    }
}

// pupilKey is worth computing once per name typed, not once per answer.
class KeyCache {
  public:
    // The reference stays good while more names are added, since an unordered_map does not move
    // its elements when it grows.
    const std::string& of(const std::string& name) {
        auto found = keys_.find(name);
        if (found == keys_.end()) {
            found = keys_.emplace(name, pupilKey(name)).first;
        }
        return found->second;
    }

  private:
    std::unordered_map<std::string, std::string> keys_;
};

}  // namespace

ClassAnswers readClassAnswers(const fs::path& folder) {
    std::error_code error;
    // With the error code passed, a folder that cannot be examined ends in the same QuizError as a
    // missing one, not in a filesystem exception.
    if (!fs::is_directory(folder, error)) {
        throw QuizError(ErrorKind::FileNotFound,
                        "Не найдена папка набора " + inQuotes(textOf(folder)) + ".");
    }
    ClassAnswers answers;
    for (const fs::path& file : archivedAnswerLogs(folder)) {
        readSource(file, kJournalArchiveFolderName + "/" + textOf(file.filename()), answers);
    }
    const fs::path current = pathIn(folder, kAnswerLogFileName);
    // symlink_status looks at the link itself, so a link whose target is gone still goes to
    // readSource and is not passed over as a missing log.
    if (fs::exists(fs::symlink_status(current, error))) {
        readSource(current, kAnswerLogFileName, answers);
    }
    return answers;
}

std::vector<AnsweredQuestion> filteredAnswers(const std::vector<AnsweredQuestion>& answers,
                                              const RecordFilter& filter) {
    std::vector<AnsweredQuestion> kept;
    for (const AnsweredQuestion* answer : answersPassing(answers, filter)) {
        kept.push_back(*answer);
    }
    return kept;
}

// The pointers lead into answers: they hold only while that vector lives and is not resized.
std::vector<const AnsweredQuestion*> answersPassing(const std::vector<AnsweredQuestion>& answers,
                                                    const RecordFilter& filter) {
    KeyCache keys;
    const std::string wanted = pupilKey(filter.text);
    const bool dated = filter.from || filter.to;
    std::vector<const AnsweredQuestion*> kept;
    for (const AnsweredQuestion& answer : answers) {
        if (!holdsEveryWord(keys.of(answer.pupil), wanted)) {
            continue;
        }
        if (dated) {
            const auto date = parseDateText(answer.date);
            // Both bounds are included: from 1 March to 3 March keeps answers of either day. An
            // unreadable date fails as soon as one bound is set.
            if (!date || (filter.from && *date < *filter.from) ||
                (filter.to && *filter.to < *date)) {
                continue;
            }
        }
        kept.push_back(&answer);
    }
    return kept;
}

std::vector<AnsweredQuestion> wrongAnswersOf(const std::vector<AnsweredQuestion>& answers,
                                             const std::vector<std::string>& pupilNames) {
    std::unordered_set<std::string> pupilKeys;
    for (const std::string& name : pupilNames) {
        pupilKeys.insert(pupilWordsKey(name));
    }
    std::unordered_map<std::string, bool> ofPupil;  // by the name as typed
    struct Dated {
        const AnsweredQuestion* answer;
        CalendarDate date;
        int seconds;
    };
    std::vector<Dated> wrong;
    for (const AnsweredQuestion& answer : answers) {
        auto known = ofPupil.find(answer.pupil);
        if (known == ofPupil.end()) {
            known = ofPupil.emplace(answer.pupil, pupilKeys.contains(pupilWordsKey(answer.pupil)))
                        .first;
        }
        if (!answer.isRight() && known->second) {
            wrong.push_back({&answer, parseDateText(answer.date).value_or(CalendarDate{}),
                             parseTimeText(answer.time).value_or(0)});
        }
    }
    // Latest test first; within a test, and for undated lines, the later line first.
    std::reverse(wrong.begin(), wrong.end());
    // The sort must be stable to keep the reversal above: two mistakes of one moment, logged first
    // and second, come out second, first.
    std::stable_sort(wrong.begin(), wrong.end(), [](const Dated& a, const Dated& b) {
        return a.date != b.date ? b.date < a.date : b.seconds < a.seconds;
    });
    std::vector<AnsweredQuestion> result;
    result.reserve(wrong.size());
    for (const Dated& item : wrong) {
        result.push_back(*item.answer);
    }
    return result;
}

}  // namespace quiz
