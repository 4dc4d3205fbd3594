/*
 * Turns the export choices into what drawing, paper fitting and file writing take, and keeps them
 * in the settings between runs. Load() checks the format and the numbers it finds, since stored
 * settings can hold anything, and Save() writes the same keys in the same group. The row alignment
 * is in neither, so a loaded set has the default one until the caller sets it.
 */
#include "diagramview/figurechoices.h"

#include <algorithm>

#include <QSettings>

namespace qv {

bool FigureChoices::IsBitmap(FigureFormat format) {
    return format == FigureFormat::Png || format == FigureFormat::Tiff ||
           format == FigureFormat::Jpeg || format == FigureFormat::Bmp;
}

RenderOptions FigureChoices::Options() const {
    RenderOptions options;
    options.legend = legend;
    options.strandMarks = strandMarks;
    options.fitNames = fitNames;
    return options;
}

// A width of 0 and a page of 0 ask for nothing. The page counts for PDF alone, so a page kept from
// an earlier PDF does not affect a PNG.
PaperRequest FigureChoices::Paper() const {
    PaperRequest paper;
    if (widthMm > 0) {
        paper.width = PaperLength{static_cast<double>(widthMm), PaperLength::Unit::Mm};
    }
    if (page > 0 && format == FigureFormat::Pdf) {
        paper.page = ReadPaperPage(page == 1 ? "a4" : "letter");
    }
    paper.fontPoints = fontPoints;
    paper.fitLongNames = fitLongNames;
    paper.dpi = dpi;
    paper.align = align;
    return paper;
}

FigureRequest FigureChoices::Request() const {
    // The dpi reaches the request for bitmaps alone; a vector format keeps the request's defaults.
    if (IsBitmap(format)) {
        return FigureRequest::AtDpi(format, dpi);
    }
    FigureRequest request;
    request.format = format;
    return request;
}

FigureChoices FigureChoices::Load(QSettings& settings) {
    FigureChoices choices;
    settings.beginGroup(QStringLiteral("ExportFigure"));
    const QString extension = settings.value(QStringLiteral("format")).toString();
    if (const std::optional<FigureFormat> format =
            FigureFormatFor(QStringLiteral("x.") + extension)) {
        choices.format = *format;
    }
    bool number = false;
    const int dpi = settings.value(QStringLiteral("dpi")).toInt(&number);
    // A dpi out of range is dropped, not cut to the limit: 5000 leaves the default of 300.
    if (number && dpi >= kMinDpi && dpi <= kMaxDpi) {
        choices.dpi = dpi;
    }
    choices.legend = settings.value(QStringLiteral("legend"), choices.legend).toBool();
    choices.strandMarks =
        settings.value(QStringLiteral("strandMarks"), choices.strandMarks).toBool();
    choices.fitNames = settings.value(QStringLiteral("fitNames"), choices.fitNames).toBool();
    // Cut to the limits instead: 5000 becomes 2000, and text that is no number reads as 0, the
    // diagram's own size.
    choices.widthMm = std::clamp(settings.value(QStringLiteral("widthMm"), 0).toInt(), 0, 2000);
    choices.page = std::clamp(settings.value(QStringLiteral("page"), 0).toInt(), 0, 2);
    const double points = settings.value(QStringLiteral("fontPoints"), 8.0).toDouble();
    // Written so that a NaN fails both comparisons and gives 8.0 too.
    choices.fontPoints = points >= 2 && points <= 72 ? points : 8.0;
    choices.fitLongNames =
        settings.value(QStringLiteral("fitLongNames"), choices.fitLongNames).toBool();
    settings.endGroup();
    return choices;
}

void FigureChoices::Save(QSettings& settings) const {
    settings.beginGroup(QStringLiteral("ExportFigure"));
    // Stored as the file extension, so the settings do not depend on the enumerators' numbers.
    settings.setValue(QStringLiteral("format"), FigureExtension(format));
    settings.setValue(QStringLiteral("dpi"), dpi);
    settings.setValue(QStringLiteral("legend"), legend);
    settings.setValue(QStringLiteral("strandMarks"), strandMarks);
    settings.setValue(QStringLiteral("fitNames"), fitNames);
    settings.setValue(QStringLiteral("widthMm"), widthMm);
    settings.setValue(QStringLiteral("page"), page);
    settings.setValue(QStringLiteral("fontPoints"), fontPoints);
    settings.setValue(QStringLiteral("fitLongNames"), fitLongNames);
    settings.endGroup();
}

}  // namespace qv
