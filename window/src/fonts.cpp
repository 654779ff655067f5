#include "fonts.h"

#include <QFontDatabase>
#include <QStringList>
#include <array>
#include <optional>

namespace testolet {
namespace {

bool hasCyrillic(const QString& family) {
    return QFontDatabase::families().contains(family) &&
           QFontDatabase::writingSystems(family).contains(QFontDatabase::Cyrillic);
}

QString firstWithCyrillic(const QStringList& candidates) {
    for (const QString& family : candidates) {
        if (hasCyrillic(family)) {
            return family;
        }
    }
    return candidates.back();
}

QStringList candidatesFor(layout::Face face) {
    switch (face) {
        case layout::Face::MsSerif:
            return {"MS Serif", "Liberation Serif", "DejaVu Serif"};
        case layout::Face::TimesNewRoman:
            return {"Times New Roman", "Liberation Serif", "DejaVu Serif"};
        case layout::Face::None:
        case layout::Face::MsSansSerif:
            break;
    }
    return {"MS Sans Serif", "Liberation Sans", "DejaVu Sans"};
}

bool isSerif(layout::Face face) {
    return face == layout::Face::MsSerif || face == layout::Face::TimesNewRoman;
}

}  // namespace

// Looking a face up reads the whole list of installed families, which does not change while the
// program runs: each face is looked up once, not once for every control that shows it.
QString familyFor(layout::Face face) {
    static std::array<std::optional<QString>, 4> found;
    std::optional<QString>& family = found.at(static_cast<std::size_t>(face));
    if (!family) {
        family = firstWithCyrillic(candidatesFor(face));
    }
    return *family;
}

QFont fontFor(const layout::Font& font) {
    const layout::Font& chosen = font.face == layout::Face::None ? layout::kDefaultFont : font;
    QFont result(familyFor(chosen.face));
    result.setStyleHint(isSerif(chosen.face) ? QFont::Serif : QFont::SansSerif);
    result.setPointSizeF(chosen.points);
    result.setWeight(chosen.bold ? QFont::Bold : QFont::Normal);
    return result;
}

}  // namespace testolet
