#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "quiz/journal/answer_log.h"
#include "quiz/storage/lock_timing.h"

namespace quiz {

// The outbox of a set, on the pupil's own computer: each result goes there first and leaves
// once it is written to the set's files, so that one the set cannot take now (the journal
// locked past its wait, the share gone, the folder unwritable) waits there until it can, and
// one whose trainer died on the way is not lost either.
//
// One file per set in the outbox folder, named after the set folder's identity (its full path
// with links resolved). Its lines, UTF-8, LF:
//   «Тестолёт: ожидают записи» TAB <set folder>      the first line
//   entry TAB <id> TAB <number of lines>             an entry begins
//   line TAB <file of the set> TAB <text>            one line for that file, in order
//   end TAB <id>                                     the entry is complete
//   written TAB <id>                                 the entry no longer waits
// In a text, a backslash, TAB, CR and LF are written \\, \t, \r and \n. An entry is appended and
// flushed in one write; one cut short by a crash (no «end» line) was never kept and is skipped.
// Changes to the file take turns through a lock file beside it.

// One line an entry holds for one file of the set, the journal «Результаты.txt» or another.
struct OutboxLine {
    std::string file;
    std::string text;
};

struct OutboxEntry {
    std::string id;                 // unique to the entry on this computer
    std::vector<OutboxLine> lines;  // the journal's line first

    // The text of the line for the journal, empty when the entry has none.
    std::string journalLine() const;
    // Whether it holds a line for the journal: an entry may hold only answers, those of a test
    // whose journal entry went in while its answer log could not be written.
    bool holdsJournalLine() const;
    // The answers it holds for the answer log, in order.
    std::vector<AnsweredQuestion> answers() const;
};

// A new entry, with an id of its own, holding the line for the journal and the test's answers
// for the answer log.
OutboxEntry outboxEntryFor(const std::string& journalLine,
                           const std::vector<AnsweredQuestion>& answers = {});
// A new entry holding only answers.
OutboxEntry outboxEntryForAnswers(const std::vector<AnsweredQuestion>& answers);

class Outbox {
  public:
    // The outbox of the set in folder, kept in outboxFolder (created when first needed).
    Outbox(const std::filesystem::path& outboxFolder, const std::filesystem::path& setFolder);

    const std::filesystem::path& setFolder() const { return setFolder_; }
    const std::filesystem::path& file() const { return file_; }

    // Appends the entry and flushes it to the disk. Throws QuizError FileNotWritable with the
    // reason («Результат не сохранён на этом компьютере: …»).
    void add(const OutboxEntry& entry) const;
    // The entries still waiting, oldest first; none when the file is missing or unreadable.
    std::vector<OutboxEntry> waiting() const;
    // Notes the entry as written; once none waits, the file is removed. Throws QuizError
    // FileNotWritable.
    void markWritten(const std::string& id) const;

  private:
    std::filesystem::path setFolder_;
    std::filesystem::path file_;
};

// What one delivery did.
struct OutboxDelivery {
    int written = 0;            // entries written to the set's files now
    int alreadyThere = 0;       // entries found already in the journal or an archive
    int waiting = 0;            // entries with a journal line still waiting
    int answersWaiting = 0;     // entries of answers alone still waiting, which hold back none
    bool freshWritten = false;  // the entry named fresh was written
    std::string failure;        // why the first entry left waiting could not be written
    std::string freshAnswersFailure;  // why the answers of fresh, written, wait apart
};

// Writes one entry to the set's files; throws QuizError on failure, having written nothing.
using OutboxWriter =
    std::function<void(const OutboxEntry&, const std::filesystem::path& setFolder)>;

// The default writer: the entry's journal line appended to the set's journal and its answers to
// the answer log, under one lock, only while the folder still holds the set's question file (a
// share that is gone may leave its empty mount folder behind). A journal line written while
// the answer log could not take the answers throws AnswerLogNotWritable; the delivery then keeps
// the answers alone in the outbox.
void writeToJournal(const OutboxEntry& entry, const std::filesystem::path& setFolder,
                    const LockTiming& timing = {});

// Writes the waiting entries of the outbox, oldest first, each exactly once: an entry whose
// journal line is found already in the journal or an archive of it is not written again (a
// trainer that died after writing it, before noting it); an entry of answers alone has no such
// look. The entry fresh (just added, so in no
// journal yet) is written without that look. Stops at the first entry that cannot be written,
// so the order is kept; an entry of answers alone that cannot be written holds back nothing.
OutboxDelivery deliverOutbox(const Outbox& outbox, const std::string& fresh = {},
                             const OutboxWriter& writer = {});

}  // namespace quiz
