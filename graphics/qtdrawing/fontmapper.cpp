/*
 * Converts between the program's Font values and QFont. The face name is resolved to a family and
 * weight, and the height to a pixel size: a negative height is already an em height, while a
 * positive one is a cell height that has to be searched for with real font metrics. The search and
 * the final font are built by the same helper, so the size that was measured is the size drawn.
 * The installed families and the search results are kept for the life of the process.
 */
#include "qtdrawing/fontmapper.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <mutex>
#include <tuple>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>

namespace qv::drawing {

namespace {

constexpr int kMaxPixelSize = 16384;

// The list is read once, on the first call, so a font installed later is not seen until a restart.
bool IsInstalled(const QString& family) {
    static const QStringList families = QFontDatabase::families();
    return families.contains(family, Qt::CaseInsensitive);
}

// Order is preference: the first installed name wins. The fallback is returned without checking
// that it is installed.
QString FirstInstalled(std::initializer_list<const char*> candidates, const QString& fallback) {
    for (const char* candidate : candidates) {
        if (IsInstalled(QString::fromLatin1(candidate))) {
            return QString::fromLatin1(candidate);
        }
    }
    return fallback;
}

QString FaceOf(const Font& font) {
    return QString::fromUtf8(font.face.data(), static_cast<qsizetype>(font.face.size()));
}

bool IsFace(const Font& font, const char* name) {
    return FaceOf(font).compare(QString::fromLatin1(name), Qt::CaseInsensitive) == 0;
}

// The family and weight that stand for the program's faces.
std::pair<QString, int> Resolve(const Font& font) {
    // Zero or negative means no weight was asked for and gives 400; 1200 becomes 1000, the top of
    // the range.
    int weight = font.weight <= 0 ? 400 : std::clamp(font.weight, 1, 1000);
    if (IsFace(font, "Fixedsys")) {
        return {FirstInstalled({"DejaVu Sans Mono", "Liberation Mono"},
                               QFontDatabase::systemFont(QFontDatabase::FixedFont).family()),
                weight};
    }
    if (IsFace(font, "Arial")) {
        return {
            FirstInstalled({"Arial", "Liberation Sans", "DejaVu Sans"}, QStringLiteral("Arial")),
            weight};
    }
    if (IsFace(font, "Arial Black")) {
        // The wide, heavy face: at least as heavy as asked, and never lighter than black.
        return {FirstInstalled({"Arial Black", "DejaVu Sans", "Liberation Sans"},
                               QStringLiteral("Arial Black")),
                std::max(weight, static_cast<int>(QFont::Black))};
    }
    if (IsFace(font, "System")) {
        return {FirstInstalled({"DejaVu Sans", "Liberation Sans"},
                               QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()),
                weight};
    }
    // Other faces pass through unchecked; Qt substitutes a family when it has no match.
    return {FaceOf(font), weight};
}

QFont MakeFont(const QString& family, int weight, const Font& font, int pixelSize) {
    QFont qfont(family);
    qfont.setPixelSize(std::max(1, pixelSize));
    qfont.setWeight(static_cast<QFont::Weight>(weight));
    qfont.setItalic(font.italic);
    qfont.setUnderline(font.underline);
    qfont.setStrikeOut(font.strikeOut);
    // Without kerning, a character's advance does not depend on its neighbour.
    qfont.setKerning(false);
    qfont.setHintingPreference(QFont::PreferNoHinting);
    // EmfRecorder::FontObject reads this hint back to choose the pitch it records.
    qfont.setStyleHint(IsFace(font, "Fixedsys") ? QFont::TypeWriter : QFont::AnyStyle);
    return qfont;
}

// The em height for a cell height: the largest pixel size whose ascent + descent fits.
int PixelSizeForCell(const QString& family, int weight, const Font& font, int cell) {
    using Key = std::tuple<QString, int, bool, int>;
    static std::mutex mutex;
    static std::map<Key, int> cache;
    // The family here is the resolved one, so faces that resolve alike share an entry.
    const Key key{family, weight, font.italic, cell};
    {
        std::lock_guard lock(mutex);
        if (auto found = cache.find(key); found != cache.end()) {
            return found->second;
        }
    }
    // Start from the proportional guess, one above, and walk down to the first that fits.
    int size = cell;
    const QFontMetrics probe(MakeFont(family, weight, font, cell));
    // For a cell of 20 that probes at 24, 20 * 20 / 24 + 1 gives 17 as the start. A probe that
    // fits leaves the size at the cell height.
    if (const int probeCell = probe.ascent() + probe.descent(); probeCell > cell) {
        size =
            std::min(cell, static_cast<int>(static_cast<long long>(cell) * cell / probeCell) + 1);
    }
    // Size 1 is accepted unmeasured, which ends the walk.
    while (size > 1) {
        const QFontMetrics metrics(MakeFont(family, weight, font, size));
        if (metrics.ascent() + metrics.descent() <= cell) {
            break;
        }
        --size;
    }
    std::lock_guard lock(mutex);
    // The lock is not held while measuring, so two threads may compute one key; emplace keeps the
    // first result.
    cache.emplace(key, size);
    return size;
}

}  // namespace

int FontMapper::PixelSize(const Font& font) {
    if (font.height < 0) {
        // Absurd sizes are capped (this also guards the negation of the most negative int).
        return font.height < -kMaxPixelSize ? kMaxPixelSize : -font.height;
    }
    // 0 asks for the default size: the system font's cell.
    const int cell = font.height == 0 ? Font::System().height : font.height;
    const auto [family, weight] = Resolve(font);
    return PixelSizeForCell(family, weight, font, std::min(cell, kMaxPixelSize));
}

QFont FontMapper::ToQFont(const Font& font) {
    const auto [family, weight] = Resolve(font);
    return MakeFont(family, weight, font, PixelSize(font));
}

QString FontMapper::RealFamily(const Font& font) {
    return QFontInfo(ToQFont(font)).family();
}

Font FontMapper::FromQFont(const QFont& qfont, int pixelsPerInchY) {
    Font font;
    font.face = qfont.family().toStdString();
    // pixelSize() is -1 for a font specified in points.
    if (qfont.pixelSize() > 0) {
        font.height = -qfont.pixelSize();
    } else {
        const int tenths = static_cast<int>(std::lround(qfont.pointSizeF() * 10.0));
        font = Font::FromPointSize(std::move(font.face), tenths, pixelsPerInchY);
    }
    // Set only now, because FromPointSize above replaces the whole Font.
    font.weight = std::clamp(static_cast<int>(qfont.weight()), 1, 1000);
    font.italic = qfont.italic();
    font.underline = qfont.underline();
    font.strikeOut = qfont.strikeOut();
    return font;
}

}  // namespace qv::drawing
