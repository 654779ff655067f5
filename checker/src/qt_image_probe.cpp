#include "checker/qt_image_probe.h"

#include <fcntl.h>
#include <unistd.h>

#include <QImage>
#include <QImageReader>
#include <QLoggingCategory>
#include <QString>
#include <cstdio>

#include "qt_bridge/qt_path.h"
#include "quiz/text/file_path.h"

namespace testolet::check {
namespace {

// libpng writes its own "libpng error: …" for a broken file straight to standard error; the
// report says the same in Russian with line and name, so standard error is parked meanwhile.
class QuietStandardError {
  public:
    QuietStandardError() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) {
            dup2(null, STDERR_FILENO);
        }
        if (null >= 0) {
            close(null);
        }
    }
    ~QuietStandardError() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

  private:
    int saved_ = -1;
};

}  // namespace

QtImageProbe::QtImageProbe() {
    // Qt's own warnings about image files, for the same reason.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio*=false"));
}

std::optional<quiz::PictureSize> QtImageProbe::sizeOf(const std::filesystem::path& file) {
    QImageReader reader(qtPath(file));
    QImage image;
    {
        const QuietStandardError quiet;
        image = reader.read();  // the whole image: a sound header on broken data fails
    }
    if (image.isNull()) {
        return std::nullopt;
    }
    // The window shows one image pixel on one logical pixel and sizes its picture box so.
    return quiz::PictureSize{image.width(), image.height()};
}

}  // namespace testolet::check
