#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "diagram/figureplan.h"
#include "diagram/paperfit.h"
#include "drawing/surface.h"
#include "family/familypanel.h"
#include "family/familytexts.h"
#include "model/genestruct.h"

namespace qv::python {

// What a notebook's figure asks for: the command line's drawing options.
struct FigureOptions {
    FigureChoices choices;
    int dpi = 0;             // bitmaps: the resolution (0: the screen's pixels)
    std::string colors;      // a colours file's text (NAME<TAB>#rrggbb lines); empty: none
    std::string colorsFile;  // its name, for the message about a bad line
    // Fitted to paper (a width in mm, names in points), as the command line's --width,
    // --font-size and the rest lay it out; nothing: at the zoom's pixels.
    std::optional<PaperRequest> paper;
};

// Why a figure cannot be made: its text is the message, "FILE:LINE:COLUMN: ..." for a tree.
class FigureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Whether PNG, PDF and the other formats besides SVG can be written by this build.
extern const bool kHaveQtBackends;

// A figure of its own copy of the genes (a tree orders them and adds rows of leaves without
// a record), with the tree and features, laid out as the command line lays it out.
class Figure {
public:
    // Reads the family's texts; throws FigureError for a tree or colours that cannot be read.
    Figure(const GeneArray& genes, const FigureOptions& options, const family::FamilyTexts& family);

    // The SVG document, measured and written by the core alone; empty with nothing to draw.
    std::string Svg() const;
    // Writes the figure in the format the path's extension names: nothing on success, else
    // why not. Only SVG where this build has no graphics backends.
    std::optional<std::string> Save(const std::string& path) const;

    // What the tree and feature files gave rise to: leaves without a record, unmatched names,
    // weak hits, features past the CDS end, each with its file and line.
    const std::vector<family::FamilyMessage>& Messages() const { return m_messages; }

    // The layout and settings, text measured on `measure`; nothing with nothing to draw.
    std::optional<FigurePlan> Plan(drawing::Surface& measure) const;
    const GeneArray& Genes() const { return m_genes; }
    int Dpi() const { return m_dpi; }
    const std::optional<PaperRequest>& Paper() const { return m_paper; }

private:
    GeneArray m_genes;
    std::optional<family::FamilyPanel> m_panel;
    std::vector<family::FamilyMessage> m_messages;
    FigureChoices m_choices;
    std::optional<GeneColors> m_colors;
    int m_dpi = 0;
    std::optional<PaperRequest> m_paper;
};

// The picture formats besides SVG, through the graphics backends (see Figure::Save).
std::optional<std::string> SaveWithBackends(const Figure& figure, const std::string& path);

}  // namespace qv::python
