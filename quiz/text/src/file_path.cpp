#include "quiz/text/file_path.h"

#include <cerrno>
#include <system_error>
#include <type_traits>

#include "quiz/text/error.h"
#include "quiz/text/text_codec.h"

namespace quiz {
namespace {

namespace fs = std::filesystem;

// The UTF-16 units of a Windows path as UTF-8, a lone surrogate as U+FFFD.
template <typename Unit>
std::string utf8OfUtf16(const std::basic_string<Unit>& units) {
    std::string text;
    text.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const auto unit = static_cast<char32_t>(units[i]);
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (high && i + 1 < units.size()) {
            const auto next = static_cast<char32_t>(units[i + 1]);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                text += utf8Of(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                ++i;
                continue;
            }
        }
        text += utf8Of(high || low ? 0xFFFD : unit);
    }
    return text;
}

}  // namespace

fs::path pathOf(std::string_view utf8) {
    try {
        return fs::path(std::u8string(utf8.begin(), utf8.end()));
    } catch (const std::system_error&) {  // a malformed sequence, on Windows only
        throw QuizError(ErrorKind::FileNotFound,
                        "Имя файла «" + std::string(utf8) +
                            "» нельзя передать системе: в нём есть байты, которые не являются "
                            "текстом UTF-8.");
    }
}

fs::path pathIn(const fs::path& folder, std::string_view utf8Name) {
    return folder / pathOf(utf8Name);
}

std::string textOf(const fs::path& path) {
    if constexpr (std::is_same_v<fs::path::value_type, wchar_t>) {
        // By hand, since u8string() would throw on a lone surrogate.
        return utf8OfUtf16(path.native());
    } else {
        const std::u8string text = path.u8string();
        return std::string(text.begin(), text.end());
    }
}

File openFile(const fs::path& path, OpenMode mode) {
    errno = 0;
#ifdef _WIN32
    // fopen would read the name in the ANSI code page; the wide call takes the path as it is.
    const wchar_t* flags = mode == OpenMode::Read       ? L"rb"
                           : mode == OpenMode::Truncate ? L"wb"
                                                        : L"ab";
    return File(_wfopen(path.c_str(), flags));
#else
    const char* flags = mode == OpenMode::Read ? "rb" : mode == OpenMode::Truncate ? "wb" : "ab";
    return File(std::fopen(path.c_str(), flags));
#endif
}

}  // namespace quiz
