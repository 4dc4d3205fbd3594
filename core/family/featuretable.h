#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::family {

// A colour as red in the low byte, then green, then blue (the drawing surface's order).
using Rgb = std::uint32_t;

// One domain or motif hit on one sequence, as its file gives it.
struct FeatureHit {
    std::string sequence;    // the sequence's name in the file
    std::string label;       // what the legend lists: the domain's or motif's name
    std::string name;        // what the pointer shows: the label with its accession or description
    std::int64_t start = 0;  // 1-based, both ends counted, in the file's coordinates
    std::int64_t end = 0;
    std::optional<double> score;  // the value the threshold is held against (E- or p-value)
    std::optional<Rgb> colour;    // a colour the file asks for
    std::size_t line = 0;         // where the file gives it, 1-based
};

enum class FeatureFormat {
    HmmerDomains,  // hmmscan or hmmsearch --domtblout
    InterProScan,  // InterProScan's TSV
    MemeXml,       // MEME's meme.xml
    PlainTsv,      // name start end label [colour]
};

// A line of a feature file that was left out, and why.
struct FeatureProblem {
    std::size_t line = 0;  // 1-based; 0 for the file as a whole
    std::string text;
};

struct FeatureTable {
    FeatureFormat format = FeatureFormat::PlainTsv;
    std::vector<FeatureHit> hits;
    std::vector<FeatureProblem> problems;
    // HMMER's tables name the program at their end; without it either column may hold the
    // sequences, and the matching decides.
    bool sequenceColumnKnown = true;
};

const char* FeatureFormatName(FeatureFormat format);

// The format of a feature file, from its first lines.
FeatureFormat DetectFeatureFormat(std::string_view text);

// Reads a feature file of the detected format.
FeatureTable ReadFeatures(std::string_view text);

FeatureTable ReadHmmerDomains(std::string_view text);
FeatureTable ReadInterProScan(std::string_view text);
FeatureTable ReadMemeXml(std::string_view text);
FeatureTable ReadPlainFeatures(std::string_view text);

// For a HMMER table read as hmmscan's: the sequences in the other column (hmmsearch's).
void SwapSequenceAndLabel(FeatureTable& table);

// "#RRGGBB" or "#RGB".
std::optional<Rgb> ReadColour(std::string_view text);

}  // namespace qv::family
