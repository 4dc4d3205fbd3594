#pragma once

#include <memory>

#include "drawing/surface.h"

namespace qv {

class GeneColors;

// The diagram's display settings, held by the diagram pane and exchanged by value with the
// colour and scale dialogs. Colours are red in the low byte, then green, then blue.
struct DiagramSettings {
    bool m_bShowPhase = true;  // draw each intron's phase digit
    int m_nPhaseAlign = 0;     // phase digit over its intron: 0 left, 1 centre, 2 right
    drawing::Color m_clrPhase2 = drawing::Rgb(160, 160, 160);
    drawing::Color m_clrPhase1 = drawing::Rgb(160, 160, 160);
    drawing::Color m_clrPhase0 = drawing::Rgb(160, 160, 160);
    // The colour last chosen for introns as a whole; never drawn itself.
    drawing::Color m_clrIntron = drawing::Rgb(160, 160, 160);
    drawing::Color m_clrExon = drawing::Rgb(0, 132, 0);
    // The untranslated parts of exons, and the introns beside them (which have no phase).
    drawing::Color m_clrUtr = drawing::Rgb(120, 190, 120);
    drawing::Color m_clrUtrIntron = drawing::Rgb(205, 205, 205);
    // Exon numbers above the boxes, 1..n in transcription order: 0 none, 1 the coding
    // exons, 2 every exon of the transcript.
    int m_nExonNumbers = 0;
    // Exon colours of one's own for some genes (see GeneColors); null: none.
    std::shared_ptr<const GeneColors> m_pGeneColors;
    float m_fScale = 1.0f;  // horizontal scale; 1.0 is "100%", 40 pixels per ruler unit

    friend bool operator==(const DiagramSettings&, const DiagramSettings&) = default;
};

}  // namespace qv
