#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quiz {

// Files the teacher asks for (a CSV table, a PDF, a print to a file) written beside a set folder
// that every pupil may write to. Each export:
// - refuses a target that is one of the set's own files (setFileAt in quiz/questions/set_files.h);
// - refuses a target that exists and is no regular file (a folder, a device, a FIFO);
// - writes a new file beside the target, flushes it and renames it over the target, so that the
//   target is replaced at once and never written through: a symbolic link standing at the
//   target's name is replaced by the new file, and what it pointed to stays as it was.
// Every refusal and failure throws QuizError FileNotWritable with a Russian sentence naming the
// target and the reason.
class ExportRun {
  public:
    explicit ExportRun(std::filesystem::path setFolder);

    // Throws when target may not be written: a file of the set, no regular file, or a file this
    // run has already written with another export (two exports of one run never land in one
    // file; the same export written again, after a new filter, replaces its file). what names
    // the export in Russian: "таблица по ученикам", "PDF".
    void check(const std::filesystem::path& target, const std::string& what) const;
    // check, then the write; what ends the target's name (".csv", ".pdf") is the caller's.
    void write(const std::filesystem::path& target, const std::string& bytes,
               const std::string& what);

  private:
    struct Written {
        std::filesystem::path target;
        std::string what;
    };
    std::filesystem::path setFolder_;
    std::vector<Written> written_;
};

// One export in a run of its own: a table.
void writeExportFile(const std::filesystem::path& target, const std::string& bytes,
                     const std::filesystem::path& setFolder);

}  // namespace quiz
