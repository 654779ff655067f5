/*
 * Writes exported tables so that a target is replaced in one step and files of the question set
 * are not overwritten. An ExportRun remembers what it has written, which lets check refuse a
 * target already taken by a different export of the same run. write calls check itself, so calling
 * check beforehand only serves to learn of a refusal early. Refusals and failed writes leave as a
 * QuizError.
 */
#include "quiz/class_results/export_file.h"

#include "quiz/questions/set_files.h"
#include "quiz/storage/file_system.h"
#include "quiz/storage/text_file.h"
#include "quiz/text/error.h"
#include "quiz/text/file_path.h"

namespace quiz {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void refuse(const std::string& message) {
    throw QuizError(ErrorKind::FileNotWritable, message);
}

}  // namespace

ExportRun::ExportRun(fs::path setFolder) : setFolder_(std::move(setFolder)) {}

void ExportRun::check(const fs::path& target, const std::string& what) const {
    const std::string name = inQuotes(textOf(target));
    if (target.filename().empty() || target.filename() == "." || target.filename() == "..") {
        refuse(name + " — не имя файла; выберите имя файла для таблицы.");
    }
    if (const std::optional<std::string> own = setFileAt(setFolder_, target)) {
        refuse("Файл " + name + " — это " + *own + "; " + what +
               " в него не пишется, выберите другое имя.");
    }
    // A target that does not exist yet passes the checks below on folders and special files.
    const FileState state = fileState(target);
    for (const Written& earlier : written_) {
        // Earlier targets are looked up afresh because each write puts a new file in place by
        // renaming. An export with the same what may replace its own earlier file.
        if (earlier.what != what && sameFile(state, fileState(earlier.target))) {
            refuse("Файл " + name + " уже занят другой выгрузкой этого запуска (" + earlier.what +
                   ", " + inQuotes(textOf(earlier.target)) + "); " + what +
                   " в него не пишется, выберите другое имя.");
        }
    }
    if (state.exists && state.folder) {
        refuse("Не удаётся записать файл " + name + ": на его месте находится папка.");
    }
    if (state.exists && !state.regular) {
        refuse("Файл " + name + " не обычный файл (устройство, канал или сокет); " + what +
               " в него не пишется, выберите другое имя.");
    }
}

void ExportRun::write(const fs::path& target, const std::string& bytes, const std::string& what) {
    check(target, what);
    const std::string name = inQuotes(textOf(target));
    // A bare file name has no parent path, so the current folder is used. The temporary file must
    // share the target's folder for the rename to stay within one file system.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // Written beside the target under a name nobody else uses (and short, whatever the
    // target's length), then put in its place at once.
    const fs::path temporary = pathIn(folder, ".testolet-export-" + uniqueWord() + ".tmp");
    int error = writeNewFile(temporary, bytes);
    if (error == 0) {
        error = renameOver(temporary, target);
        if (error != 0) {
            removeFile(temporary);
        }
    }
    if (error != 0) {
        refuse("Не удаётся записать файл " + name + ": " + reasonOf(error) + ".");
    }
    flushFolder(folder);
    // Recorded only after success, so a failed write does not reserve the name.
    written_.push_back({target, what});
}

// The run lasts for this one call, so separate calls do not know of each other's targets.
void writeExportFile(const fs::path& target, const std::string& bytes, const fs::path& setFolder) {
    ExportRun(setFolder).write(target, bytes, "таблица");
}

}  // namespace quiz
