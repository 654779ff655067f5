// testolet-check [FOLDER]: checks the question set in FOLDER (the current folder by default) and
// prints every problem at once; exits 0 when the trainer can run the set, 1 when it cannot, 2
// for bad usage.
#include <QCoreApplication>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "qt_image_probe.h"
#include "quiz/error.h"
#include "quiz/set_check.h"
#include "report_text.h"

namespace {

constexpr int kUsable = 0;
constexpr int kNotUsable = 1;
constexpr int kBadUsage = 2;

const char* const kUsage =
    "Использование: testolet-check [ПАПКА]\n"
    "Проверяет набор вопросов тренажёра «Тестолёт»: файл «Коды.txt» в ПАПКЕ (по умолчанию —\n"
    "в текущей) и картинки, которые он называет. Выводит все найденные ошибки со строками и\n"
    "значениями, распределение верных ответов и итог.\n"
    "Код выхода: 0 — набор годится, 1 — не годится, 2 — неверный вызов.\n";

int run(const std::vector<std::string>& args) {
    if (args.size() == 1 && (args[0] == "-h" || args[0] == "--help")) {
        std::cout << kUsage;
        return kUsable;
    }
    if (args.size() > 1 || (args.size() == 1 && args[0].starts_with('-'))) {
        std::cerr << kUsage;
        return kBadUsage;
    }
    const std::filesystem::path folder = args.empty() ? "." : args[0];
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        std::cerr << "testolet-check: «" << folder.string() << "» — не папка.\n" << kUsage;
        return kBadUsage;
    }
    testolet::check::QtImageProbe probe;
    const quiz::SetCheck check =
        quiz::checkQuestionSet(std::filesystem::absolute(folder).lexically_normal(), probe);
    std::cout << testolet::check::reportText(check);
    return check.usable() ? kUsable : kNotUsable;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);  // image format plugins; no display needed
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const quiz::QuizError& error) {
        std::cerr << "testolet-check: " << error.what() << "\n";
        return kNotUsable;
    }
}
