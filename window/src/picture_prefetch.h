#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>

namespace testolet {

// What identifies one version of a file on disk: a file replaced, rewritten or touched after it
// was read gets a different stamp.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t node = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of the file at path, following links as the picture's reader does; none when the
// file cannot be looked at or is no regular file (a folder, a pipe, a device), which is then
// never read ahead: a pipe could keep the worker waiting for ever.
std::optional<FileStamp> stampOf(const QString& path);

// A picture read ahead: its pixels, and the hash of its file that the answer log records.
struct PrefetchedPicture {
    QImage image;
    std::optional<std::string> pictureHash;  // none when the picture was not read ahead
};

// The picture of the next question, decoded on a worker thread while the pupil answers the
// current one, in the pixel format the screen draws without a further conversion, and its
// file's hash worked out there too: hashing a photo of 10 MB takes longer than a frame. One
// picture at a time is decoded and held.
class PicturePrefetch : public QObject {
    Q_OBJECT
    // True once the picture being decoded ahead is ready to be taken (or nothing is decoded).
    Q_PROPERTY(bool ready READ ready)
  public:
    explicit PicturePrefetch(QObject* parent);
    ~PicturePrefetch() override;

    // Starts decoding the picture at path, the file picture of the set's folder, and hashing
    // it for the answer log. A decode still running is waited for and dropped.
    void start(const QString& path, std::filesystem::path folder, std::string picture);
    // The picture decoded ahead for path, waiting for its decode when it is under way. Nothing
    // (a null image, no hash) when the decode has not begun yet (it then never does), another
    // file was decoded, its decode failed or the file on disk is no longer the one decoded: the
    // caller then reads and hashes the file itself, as it would without a prefetch.
    PrefetchedPicture take(const QString& path);
    // Forgets the picture decoded ahead.
    void drop();
    bool ready() const;

  private:
    struct Decoded {
        std::optional<FileStamp> stamp;
        QImage image;
        std::string pictureHash;
    };
    enum class Stage { Waiting, Decoding, Cancelled };
    static Decoded decode(const QString& path, const std::filesystem::path& folder,
                          const std::string& picture);
    // Cancels the decode if it has not begun; false when it has.
    bool cancelWaiting();

    QThreadPool worker_;  // one thread, so that one picture at a time is decoded
    QString path_;
    std::shared_ptr<std::atomic<Stage>> stage_;
    std::future<Decoded> decoding_;
};

}  // namespace testolet
