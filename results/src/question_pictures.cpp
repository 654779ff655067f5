/*
 * Turns a picture name from a question set into a decoded image plus a hash of the file's bytes.
 * The name is first resolved against the folder and refused if it leads outside; then the file's
 * type and size are checked, its bytes are read into memory, and hash and image both come from
 * that one copy. Each refusal ends the call early with a Russian reason in the failure field.
 */
#include "question_pictures.h"

#include <QBuffer>
#include <QImageReader>
#include <system_error>

#include "quiz/journal/answer_log.h"
#include "quiz/text/file_path.h"

namespace testolet::results {
namespace {

namespace fs = std::filesystem;

// 64 MiB, that is 67,108,864 bytes; a file of exactly this size is still accepted.
constexpr std::uintmax_t kPictureCap = 64ull * 1024 * 1024;

// The file a picture name leads to, or none when the name leaves the folder.
std::optional<fs::path> insideFolder(const fs::path& folder, const std::string& name) {
    fs::path relative;
    try {
        relative = quiz::pathOf(name);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // A name such as "C:x.png" on Windows is not absolute yet has a root name, and joining it to
    // the base could replace the base.
    if (relative.empty() || relative.is_absolute() || relative.has_root_name()) {
        return std::nullopt;
    }
    // Whole path components are compared, so "a..b.png" passes while "a/../b.png" is refused even
    // though it would stay inside.
    for (const fs::path& part : relative) {
        if (part == "..") {
            return std::nullopt;
        }
    }
    std::error_code error;
    const fs::path base = fs::canonical(folder, error);
    if (error) {
        return std::nullopt;
    }
    const fs::path file = base / relative;
    // A linked folder on the way could lead out: the folder holding the file must be inside.
    const fs::path parent = fs::weakly_canonical(file.parent_path(), error);
    if (error) {
        return std::nullopt;
    }
    // The comparison goes component by component: with base /set, a parent of /set/img uses up the
    // whole base, while /set2 stops at its last component and is refused.
    const auto [end, rest] = std::mismatch(base.begin(), base.end(), parent.begin(), parent.end());
    if (end != base.end()) {
        return std::nullopt;
    }
    return file;
}

}  // namespace

QuestionPicture readQuestionPicture(const fs::path& folder, const std::string& name, int maxSide) {
    QuestionPicture picture;
    const std::optional<fs::path> file = insideFolder(folder, name);
    if (!file) {
        picture.failure = QStringLiteral("имя рисунка ведёт за пределы папки набора");
        return picture;
    }
    std::error_code error;
    // The status of the name itself is taken without following a link, so a link counts as not
    // regular below.
    const fs::file_status status = fs::symlink_status(*file, error);
    if (status.type() == fs::file_type::not_found) {
        picture.failure = QStringLiteral("рисунка нет в папке набора");
        return picture;
    }
    if (status.type() != fs::file_type::regular) {
        picture.failure = QStringLiteral("рисунок — не обычный файл");
        return picture;
    }
    if (fs::file_size(*file, error) > kPictureCap || error) {
        picture.failure = QStringLiteral("файл рисунка слишком велик (больше 64 МиБ)");
        return picture;
    }
    // The bytes are read once, for the hash and for the image alike.
    std::string bytes;
    {
        quiz::File in = quiz::openFile(*file, quiz::OpenMode::Read);
        if (!in) {
            picture.failure = QStringLiteral("рисунок не читается");
            return picture;
        }
        char buffer[65536];
        std::size_t got = 0;
        // The size checked above may be out of date by now, so the loop also stops once the cap is
        // passed, by one buffer at most.
        while ((got = std::fread(buffer, 1, sizeof buffer, in.get())) > 0 &&
               bytes.size() <= kPictureCap) {
            bytes.append(buffer, got);
        }
    }
    if (bytes.size() > kPictureCap) {
        picture.failure = QStringLiteral("файл рисунка слишком велик (больше 64 МиБ)");
        return picture;
    }
    picture.hash = quiz::contentHash(bytes);
    // This wraps the string without copying it, so bytes must stay alive and unchanged while the
    // reader works.
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer device(&data);
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device);
    if (maxSide > 0) {
        const QSize size = reader.size();
        // Asking the reader for the smaller size can spare a full decode: 4000x3000 with maxSide
        // 48 becomes 48x36. A format that can't tell its size beforehand is scaled after reading.
        if (size.isValid() && (size.width() > maxSide || size.height() > maxSide)) {
            reader.setScaledSize(size.scaled(maxSide, maxSide, Qt::KeepAspectRatio));
        }
    }
    picture.image = reader.read();
    // The hash stays set here, so a file that was read but not decoded can still be compared with
    // a recorded hash.
    if (picture.image.isNull()) {
        picture.failure = QStringLiteral("рисунок повреждён или в неизвестном формате");
    } else if (maxSide > 0 &&
               (picture.image.width() > maxSide || picture.image.height() > maxSide)) {
        picture.image =
            picture.image.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return picture;
}

}  // namespace testolet::results
