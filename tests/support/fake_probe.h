#pragma once

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "quiz/questions/set_check.h"

namespace quiz::testing {

// A picture file for the stand-in probe: its content names its size.
inline std::string fakeImage(int width, int height) {
    return "image " + std::to_string(width) + "x" + std::to_string(height);
}

// The size that content written by fakeImage names; nothing for any other content.
inline std::optional<PictureSize> fakeImageSize(const std::string& content) {
    PictureSize size;
    if (std::sscanf(content.c_str(), "image %dx%d", &size.width, &size.height) != 2) {
        return std::nullopt;
    }
    return size;
}

// Reads files written by fakeImage; anything else is not a readable image.
class FakeImageProbe : public ImageProbe {
  public:
    std::optional<PictureSize> sizeOf(const std::filesystem::path& file) override {
        std::ifstream in(file, std::ios::binary);
        return fakeImageSize(
            {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    }
};

}  // namespace quiz::testing
