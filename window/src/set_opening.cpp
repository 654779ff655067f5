#include "window/set_opening.h"

#include <exception>
#include <new>
#include <string>
#include <system_error>

#include "quiz/session/quiz.h"
#include "quiz/storage/system_error_text.h"
#include "start_texts.h"

namespace testolet {
namespace {

namespace fs = std::filesystem;

// One try at a folder: the window on its set, or why there is none.
struct Attempt {
    fs::path folder;
    std::unique_ptr<TrainerWindow> window;
    std::string failure;
};

fs::path absoluteFolder(const fs::path& folder, const fs::path& current) {
    fs::path normal = (folder.is_absolute() ? folder : current / folder).lexically_normal();
    if (!normal.has_filename() && normal.has_relative_path()) {
        normal = normal.parent_path();  // "set/" is "set"
    }
    return normal;
}

Attempt openSet(const fs::path& folder) {
    std::error_code ignored;  // a folder that cannot be examined is one that is not there
    if (!fs::exists(folder, ignored)) {
        return {folder, nullptr, start_texts::noSuchFolder(folder)};
    }
    if (!fs::is_directory(folder, ignored)) {
        return {folder, nullptr, start_texts::notAFolder(folder)};
    }
    try {
        return {folder, std::make_unique<TrainerWindow>(folder), {}};
    } catch (const std::bad_alloc&) {
        return {folder, nullptr, "Тест не загружен: " + quiz::outOfMemoryText() + "."};
    } catch (const std::exception& failure) {
        return {folder, nullptr, failure.what()};
    }
}

Attempt openDemo(const DemoSet& demo) {
    try {
        return openSet(demo.prepared());
    } catch (const quiz::QuizError& failure) {
        return {{}, nullptr, failure.what()};
    }
}

// The first folder to try, before any dialog: the one given, the current one when it holds a
// question file, the remembered one; the current one again when there is none, so that its
// loader message says why.
fs::path firstFolder(const StartPlaces& places, const fs::path& current,
                     const std::optional<fs::path>& kept) {
    std::error_code ignored;
    if (places.argument) {
        return absoluteFolder(*places.argument, current);
    }
    if (fs::exists(current / quiz::kQuestionFileName, ignored) || !kept) {
        return current;
    }
    return *kept;
}

}  // namespace

std::unique_ptr<TrainerWindow> openFirstSet(const StartPlaces& places, StartPrompt& prompt,
                                            RememberedSet& remembered, const DemoSet& demo) {
    const fs::path current = fs::absolute(places.current);
    const std::optional<fs::path> kept = remembered.folder();
    Attempt attempt = openSet(firstFolder(places, current, kept));
    fs::path chooserStart = kept.value_or(current);
    while (!attempt.window) {
        const StartChoice choice = prompt.ask(attempt.failure);
        if (choice == StartChoice::Exit) {
            return nullptr;
        }
        if (choice == StartChoice::DemoSet) {
            attempt = openDemo(demo);
            continue;
        }
        // A cancelled chooser brings the dialog back with the same reason.
        if (const std::optional<fs::path> chosen = prompt.chooseFolder(chooserStart)) {
            chooserStart = absoluteFolder(*chosen, current);
            attempt = openSet(chooserStart);
        }
    }
    remembered.remember(attempt.folder);
    return std::move(attempt.window);
}

}  // namespace testolet
