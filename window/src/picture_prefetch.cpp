/*
 * Decodes one picture ahead on a worker thread and hands it over only if the file still has the
 * stamp taken before it was read. start queues the job and take collects its result; an empty
 * result from take leaves the caller to read the file. Whichever thread first moves the shared
 * atomic stage away from Waiting decides whether the picture is decoded or cancelled. path_,
 * stage_ and decoding_ have no lock, so start, take, drop and ready need to be called from one
 * thread.
 */
#include "picture_prefetch.h"

#include <QFile>
#include <QImageReader>
#include <chrono>
#include <memory>
#include <utility>

#include "quiz/session/answer_recorder.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#else
#include <filesystem>
#include <system_error>

#include "qt_bridge/qt_path.h"
#endif

namespace testolet {
namespace {

// An opaque picture becomes RGB32, one with transparent pixels premultiplied ARGB32: the two
// formats a raster pixmap keeps as they are, so that showing the picture converts nothing.
QImage inDrawingFormat(QImage image) {
    // A null image, left by a failed read, has no alpha channel and stays null through the
    // conversion.
    if (!image.hasAlphaChannel()) {
        return std::move(image).convertToFormat(QImage::Format_RGB32);
    }
    image = std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 255) {
                return image;
            }
        }
    }
    // Each alpha is 255 here, and premultiplying by 255 changes no colour, so the pixels are
    // relabelled without being converted.
    image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
}

}  // namespace

#ifdef Q_OS_UNIX
std::optional<FileStamp> stampOf(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    constexpr std::int64_t kNs = 1'000'000'000;
    // Times become whole nanoseconds: 2 s and 5 ns give 2,000,000,005. The change time moves even
    // when the modification time is set back to its old value.
    return FileStamp{static_cast<std::uint64_t>(status.st_dev),
                     static_cast<std::uint64_t>(status.st_ino),
                     static_cast<std::int64_t>(status.st_size),
                     status.st_mtim.tv_sec * kNs + status.st_mtim.tv_nsec,
                     status.st_ctim.tv_sec * kNs + status.st_ctim.tv_nsec};
}
#else
std::optional<FileStamp> stampOf(const QString& path) {
    const std::filesystem::path file = fsPath(path);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(file, error);
    if (error) {
        return std::nullopt;
    }
    const auto modified = std::filesystem::last_write_time(file, error);
    if (error) {
        return std::nullopt;
    }
    using std::chrono::nanoseconds;
    const auto sinceEpoch = modified.time_since_epoch();
    // Device, inode and change time are 0 here, so only the size and the modification time tell
    // two stamps apart.
    return FileStamp{0, 0, static_cast<std::int64_t>(size),
                     std::chrono::duration_cast<nanoseconds>(sinceEpoch).count(), 0};
}
#endif

PicturePrefetch::PicturePrefetch(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("picturePrefetch"));
    worker_.setMaxThreadCount(1);
}

PicturePrefetch::~PicturePrefetch() {
    drop();
}

PicturePrefetch::Decoded PicturePrefetch::decode(const QString& path,
                                                 const std::filesystem::path& folder,
                                                 const std::string& picture) {
    // The stamp is taken first: a file replaced while it is read then no longer matches it.
    Decoded decoded{stampOf(path), {}, {}};
    if (decoded.stamp) {
        // The hash is worked out apart from the pixels; the stamp compared again in take covers
        // both.
        decoded.pictureHash = quiz::shownPictureHash(folder, picture);
        decoded.image = inDrawingFormat(QImageReader(path).read());
    }
    return decoded;
}

void PicturePrefetch::start(const QString& path, std::filesystem::path folder,
                            std::string picture) {
    drop();
    path_ = path;
    stage_ = std::make_shared<std::atomic<Stage>>(Stage::Waiting);
    // std::promise cannot be copied, so the job shares it by pointer. It holds the stage the same
    // way, which keeps the stage alive after drop resets stage_.
    auto promise = std::make_shared<std::promise<Decoded>>();
    decoding_ = promise->get_future();
    worker_.start(
        [path, folder = std::move(folder), picture = std::move(picture), stage = stage_, promise] {
            Stage waiting = Stage::Waiting;
            if (stage->compare_exchange_strong(waiting, Stage::Decoding)) {
                promise->set_value(decode(path, folder, picture));
            } else {
                promise->set_value({});
            }
        });
}

bool PicturePrefetch::cancelWaiting() {
    Stage waiting = Stage::Waiting;
    // True only if this call stopped the job; false when there is none, or it has begun or was
    // cancelled before.
    return stage_ && stage_->compare_exchange_strong(waiting, Stage::Cancelled);
}

PrefetchedPicture PicturePrefetch::take(const QString& path) {
    if (!decoding_.valid()) {
        return {};
    }
    if (cancelWaiting()) {
        drop();  // the worker has not got to it: reading the file now is as quick
        return {};
    }
    // Compared before drop clears path_. get then waits for a decode still running and leaves the
    // future invalid, so that drop does not wait again.
    const bool same = path == path_;
    Decoded decoded = decoding_.get();
    drop();
    if (!same || decoded.image.isNull() || !decoded.stamp || stampOf(path) != decoded.stamp) {
        return {};
    }
    return {std::move(decoded.image), std::move(decoded.pictureHash)};
}

void PicturePrefetch::drop() {
    // A decode under way is waited for, so that no more than one picture is ever decoded ahead;
    // one not begun is cancelled and its worker's turn ends at once.
    if (decoding_.valid()) {
        cancelWaiting();
        // The stage stays at Decoding once the work is finished; get then returns at once.
        if (stage_->load() == Stage::Decoding) {
            decoding_.get();
        }
    }
    decoding_ = {};
    stage_.reset();
    path_.clear();
}

bool PicturePrefetch::ready() const {
    using namespace std::chrono_literals;
    // True also when nothing was started; false while the job is still queued.
    return !decoding_.valid() || decoding_.wait_for(0s) == std::future_status::ready;
}

}  // namespace testolet
