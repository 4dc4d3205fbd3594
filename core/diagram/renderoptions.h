#pragma once

namespace qv::family {
struct FamilyPanel;
}

namespace qv {

// What a figure adds to the diagram's picture. All off: the picture is the pane's own.
struct RenderOptions {
    // A key under the bottom ruler: the exon colour and the intron colour of each phase (the
    // settings' colours, as the pane draws them), and what the phase digits and the strand
    // marks mean where they are drawn.
    bool legend = false;
    // After each row's 3' end, an arrow pointing the way the row is drawn (5' to 3') and the
    // strand written after it, "+" or "-".
    bool strandMarks = false;
    // The name column as wide as the longest name, so that no name is cut.
    bool fitNames = false;
    // A gene-family figure's tree (left of the names, the rows in its leaves' order) and
    // protein features over the exons, with their key; not owned.
    const family::FamilyPanel* family = nullptr;

    // A figure at paper size is laid out on a grid of this many pixels per inch (its fonts'
    // point sizes are read at it); 0 for the surface's own resolution.
    int pixelsPerInch = 0;
    // The ruler and legend labels' and the phase digits' sizes in tenths of a point; 0 for
    // the sizes the pane derives from the name font.
    int labelTenths = 0;
    int phaseTenths = 0;
    // Rulers with ticks at 1-2-5 steps of bp, kb or Mb and at most ten labels, none
    // overlapping, in place of a tick and a label for every unit.
    bool readableRuler = false;
    // One scale bar under the rows in place of the two rulers.
    bool scaleBar = false;
    // Names wider than their clip box end in "..." instead of being cut.
    bool ellipsizeNames = false;
    // A phase digit that would overlap the one before it in its row is left out.
    bool sparseDigits = false;
    // Where the name column starts: room on its left for further columns (a family figure's
    // tree). The layout's name column includes it.
    int nameLeft = 0;
    // Names drawn this many pixels below their row's top: a name font smaller than the one
    // the rows were laid out for stays centred on its row.
    int nameDrop = 0;
    // The picture's size when it is set (the drawing stays inside it); 0 for the drawing's.
    int canvasWidth = 0;
    int canvasHeight = 0;

    bool Any() const {
        return legend || strandMarks || fitNames || pixelsPerInch != 0 || labelTenths != 0 ||
               phaseTenths != 0 || readableRuler || scaleBar || ellipsizeNames || sparseDigits ||
               nameLeft != 0 || nameDrop != 0 || canvasWidth != 0 || canvasHeight != 0 ||
               family != nullptr;
    }
    friend bool operator==(const RenderOptions&, const RenderOptions&) = default;
};

}  // namespace qv
