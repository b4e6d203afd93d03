#include "list_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace quillan {

QFont ListFont(int pixelSize)
{
    // IPAGothic keeps full-width glyphs at exactly twice the half-width ones; MS Gothic does the
    // same on Windows. The generic monospace family is the last resort.
    static const QStringList kFamilies = {QStringLiteral("IPAGothic"), QStringLiteral("MS Gothic"),
                                          QStringLiteral("ＭＳ ゴシック")};
    const QStringList installed = QFontDatabase::families();
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (const QString& family : kFamilies) {
        if (installed.contains(family)) {
            font = QFont(family);
            break;
        }
    }
    font.setPixelSize(pixelSize);
    font.setStyleHint(QFont::Monospace);
    return font;
}

} // namespace quillan
