/*
 * Builds a whole question file as UTF-8 text in memory, converts it to Windows-1251 in one step
 * and writes the bytes in binary mode, so that the CR LF ends reach the disk unchanged.
 */
#include "question_set.h"

#include <fstream>
#include <stdexcept>

#include "quiz/questions/question_file.h"
#include "quiz/text/text_codec.h"

namespace testolet::bench {

void writeQuestionFile(const std::filesystem::path& folder, int count,
                       const std::string& pictureFile) {
    std::string text = "\"Физика: механика, молекулярная физика, электродинамика\"\r\n";
    for (int k = 1; k <= count; ++k) {
        // The answer cycles with k: k = 4 gives 4, k = 5 gives 1 again.
        text += "\"" + pictureFile + "\"," + std::to_string(1 + (k - 1) % 4) + "\r\n";
    }
    const quiz::Windows1251Result encoded = quiz::encodeWindows1251(text);
    std::ofstream out(folder / std::filesystem::path(quiz::kQuestionFileName), std::ios::binary);
    out << encoded.bytes;
    // The explicit flush brings a failed open or write to light here; left to the destructor, it
    // would go unnoticed.
    if (!encoded.ok() || !out.flush()) {
        throw std::runtime_error("cannot write the question file in " + folder.string());
    }
}

}  // namespace testolet::bench
