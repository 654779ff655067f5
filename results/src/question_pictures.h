#pragma once

#include <QImage>
#include <QString>
#include <filesystem>
#include <string>

namespace testolet::results {

// A question's picture, read from the set folder as an untrusted file: a relative name that
// stays inside the folder, a regular file (no link, FIFO or device) of at most 64 MiB.
struct QuestionPicture {
    QImage image;      // null when it could not be read
    QString failure;   // why, in Russian, when image is null
    std::string hash;  // the content hash of the file as it is now; empty when unread
};

// Reads the picture; with maxSide > 0 scales it to fit a maxSide square (a thumbnail).
// Safe off the GUI thread.
QuestionPicture readQuestionPicture(const std::filesystem::path& folder, const std::string& name,
                                    int maxSide = 0);

}  // namespace testolet::results
