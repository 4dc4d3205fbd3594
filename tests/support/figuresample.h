#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <QImage>
#include <QString>
#include <QStringList>

#include "diagram/diagramlayout.h"
#include "diagram/diagramsettings.h"
#include "export/figurefiles.h"
#include "model/genestruct.h"

namespace qv::test {

// A small document for figure checks: forward and reverse-strand genes, a single-exon gene,
// a name longer than the name column, names that XML does not allow as ids, and a name used
// twice; laid out as the pane lays it out at scale 1.
struct FigureSample {
    GeneArray genes;
    DiagramLayout layout;
    DiagramSettings settings;
    drawing::Font nameFont;

    FigureSample();
    qv::FigureSource Source(qv::RenderOptions options = {});
    // The diagram without additions, as the pane's render draws it.
    QImage PaneBitmap();
};

// The gene names FigureSample uses, in order.
std::vector<std::string> FigureSampleNames();

// Runs a program to its end (at most two minutes); its standard output, or nothing with
// `failure` set to why not.
std::string RunProgram(const QString& program, const QStringList& arguments, std::string& failure);

// Our own bitmap of a figure against another program's rendering of its file: the same size
// and the same drawn extent within 2 pixels, and the dark pixels in the same places, over
// the whole picture and in every 24-pixel tile. `what` names the case in failures.
void ExpectSameFigure(const QImage& ours, const QImage& theirs, const char* what);

// Copies `file` into the folder QUORVEL_KEEP_FIGURES names, when it is set, to look at.
void KeepForLooking(const std::filesystem::path& file);

}  // namespace qv::test
