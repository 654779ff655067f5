/*
 * Finds the installed demo question set and gives the user a writable copy of it. A DemoSet holds
 * the two paths, which installedFolder() and copyFolder() can supply, and prepared() returns the
 * copy, making it when there is none. The copy is built in a sibling folder and renamed into place
 * as the last step. When a step reports an error, the partial folder is removed and a QuizError
 * carries the reason.
 */
#include "window/demo_set.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

#include "qt_bridge/qt_path.h"
#include "quiz/session/quiz.h"
#include "quiz/storage/system_error_text.h"
#include "quiz/text/error.h"
#include "start_texts.h"

namespace testolet {
namespace {

namespace fs = std::filesystem;

const fs::path kDemoUnderPrefix = fs::path("share") / "testolet" / "demo";

// Lack of rights and a read-only disk share one phrase. Other codes are first mapped to their
// portable condition; one that has no generic errno value is described as EIO.
std::string reasonOf(const std::error_code& error) {
    if (error == std::errc::permission_denied || error == std::errc::read_only_file_system) {
        return "нет права на запись.";
    }
    const std::error_condition meaning = error.default_error_condition();
    return quiz::systemErrorText(meaning.category() == std::generic_category() ? meaning.value()
                                                                               : EIO) +
           ".";
}

bool holdsQuestionFile(const fs::path& folder) {
    std::error_code ignored;
    // With the error argument a missing or unreadable folder counts as false instead of throwing.
    return fs::is_regular_file(folder / quiz::kQuestionFileName, ignored);
}

// The user can write the journal into the copy, however the installed files are protected.
void makeWritable(const fs::path& folder, std::error_code& error) {
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, error);
    for (auto entry = fs::recursive_directory_iterator(folder, error);
         !error && entry != fs::recursive_directory_iterator(); entry.increment(error)) {
        fs::permissions(entry->path(), fs::perms::owner_read | fs::perms::owner_write,
                        fs::perm_options::add, error);
    }
}

}  // namespace

DemoSet::DemoSet(fs::path installed, fs::path copy)
    : installed_(std::move(installed)), copy_(std::move(copy)) {}

fs::path DemoSet::installedFolder() {
    const fs::path besideProgram =
        (fsPath(QCoreApplication::applicationDirPath()) / ".." / kDemoUnderPrefix)
            .lexically_normal();
    const fs::path underPrefix = fs::path(TESTOLET_INSTALL_PREFIX) / kDemoUnderPrefix;
    // The folder beside the program is also the answer when neither place holds the question file;
    // the prefix is used only when it alone does.
    return holdsQuestionFile(besideProgram) || !holdsQuestionFile(underPrefix) ? besideProgram
                                                                               : underPrefix;
}

fs::path DemoSet::copyFolder() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // An empty path stands for no user data folder; prepared() refuses it by its is_absolute()
    // test.
    return data.isEmpty() ? fs::path() : fsPath(data) / "demo";
}

fs::path DemoSet::prepared() const {
    std::error_code error;
    if (fs::exists(copy_, error)) {
        return copy_;  // reused as it is, never overwritten
    }
    if (!holdsQuestionFile(installed_)) {
        throw quiz::QuizError(quiz::ErrorKind::FileNotFound,
                              start_texts::demoNotInstalled(installed_));
    }
    if (!copy_.is_absolute()) {
        throw quiz::QuizError(quiz::ErrorKind::FileNotFound,
                              start_texts::demoNotCopied(copy_, "нет папки данных пользователя."));
    }
    // Copied beside its place and moved there whole, so an interrupted copy is never taken for
    // the copy.
    const fs::path staging = copy_.parent_path() / (copy_.filename().string() + ".part");
    fs::create_directories(copy_.parent_path(), error);
    if (!error) {
        // Leftovers of an interrupted copy go first, because fs::copy reports an error for a file
        // that already exists.
        fs::remove_all(staging, error);
    }
    if (!error) {
        fs::copy(installed_, staging, fs::copy_options::recursive, error);
    }
    if (!error) {
        makeWritable(staging, error);
    }
    if (!error) {
        // The rights are set before this step: once copy_ exists, prepared() returns it without
        // looking inside.
        fs::rename(staging, copy_, error);
    }
    if (error) {
        // A separate code, so that the removal does not overwrite the error the message still
        // needs.
        std::error_code ignored;
        fs::remove_all(staging, ignored);
        throw quiz::QuizError(quiz::ErrorKind::FileNotWritable,
                              start_texts::demoNotCopied(copy_, reasonOf(error)));
    }
    return copy_;
}

}  // namespace testolet
