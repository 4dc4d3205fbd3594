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

    bool Any() const { return legend || strandMarks || fitNames || family != nullptr; }
    friend bool operator==(const RenderOptions&, const RenderOptions&) = default;
};

}  // namespace qv
