#pragma once

#include <cstdint>
#include <string>

namespace quiz {

// Every system error the core and the programs meet, as Russian words that follow a colon:
// "Не удаётся записать журнал «Результаты.txt»: нет права на запись." One table for all.

// What is done with the file when the error comes: EACCES reads "нет права на чтение" on a
// read and "нет права на запись" on a write.
enum class FileAccess { Read, Write };

// Values of the file layer besides errno: what stands in the place of a file that must be a
// regular one, and a file longer than the reader takes.
inline constexpr int kFifoInPlace = -1001;
inline constexpr int kDeviceInPlace = -1002;
inline constexpr int kSocketInPlace = -1003;
inline constexpr int kOtherInPlace = -1004;     // none of the above, not a regular file either
inline constexpr int kLinkOutOfFolder = -1005;  // a symbolic link leading out of the set folder
inline constexpr int kOverLimit = -1006;        // larger than the cap of the reader

// The reason, in Russian, never an English text of the system.
std::string systemErrorText(int error, FileAccess access = FileAccess::Write);

// What a failed allocation means for the user.
std::string outOfMemoryText();

// "1 МиБ", "256 МиБ", "4 КиБ": a cap as the messages name it.
std::string byteCountText(std::uint64_t bytes);

}  // namespace quiz
