#pragma once

namespace qv::family {
struct FamilyPanel;
}

namespace qv {

// What a figure adds to the diagram's picture. All off: the picture is the pane's own.
struct RenderOptions {
    // A key under the bottom ruler: the exon colour and the intron colour of each phase. With
    // the phase colours still at their (all grey) defaults, the introns are drawn in three
    // colours that stay apart for colour-blind readers.
    bool legend = false;
    // An arrow after each row's 3' end: pointing right for a gene on the forward strand, left
    // for one on the reverse strand.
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
