#pragma once

#include "quiz/questions/set_check.h"

namespace testolet::check {

// Reads a picture the way the trainer's window does (QImageReader), so that what it cannot
// show is found here too. Needs no display.
class QtImageProbe : public quiz::ImageProbe {
  public:
    // The image plugins' warnings about broken files are not printed: the report says it.
    QtImageProbe();

    std::optional<quiz::PictureSize> sizeOf(const std::filesystem::path& file) override;
};

}  // namespace testolet::check
