#pragma once

#include <filesystem>

namespace testolet {

// The demonstration set: the installed one is read-only, so the trainer opens the user's own
// copy of it, made once and then reused as it is (its journal and any change kept).
class DemoSet {
  public:
    DemoSet(std::filesystem::path installed, std::filesystem::path copy);

    // The installed set next to the program (<prefix>/share/testolet/demo, the program lying in
    // <prefix>/bin), else the one under the prefix the program was built for. A QApplication
    // must exist.
    static std::filesystem::path installedFolder();
    // <the user's data folder of the trainer>/demo.
    static std::filesystem::path copyFolder();

    // The copy, made now when there is none. Throws quiz::QuizError when the installed set is
    // missing or the copy cannot be made; a half-made copy is never left in its place.
    std::filesystem::path prepared() const;

  private:
    std::filesystem::path installed_;
    std::filesystem::path copy_;
};

}  // namespace testolet
