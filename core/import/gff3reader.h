#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "import/annotationreader.h"
#include "import/idarena.h"
#include "import/stringkeys.h"

namespace qv::import {

// GFF3: CDS rows joined into transcripts by their Parent (each of several parents gets
// the row), the transcripts into genes by walking Parent up from the transcript to the
// feature that has none. A CDS whose parent row is missing or comes later is kept under
// that parent's ID, which is then its own gene unless the row turns up. Only features
// that can be a parent are remembered (not exons, UTRs, alignments), and with a gene
// list the CDS rows of genes it does not name are dropped as soon as that is known.
class Gff3Reader final : public AnnotationReader {
public:
    Gff3Reader(const GeneList* wanted, ImportReport& report);

    void ReadLine(std::string_view line, std::size_t number) override;
    bool WantsMoreLines() const override { return !m_bFastaSeen; }
    std::vector<GeneModel> Finish() override;

    void ExpectBytes(std::uint64_t bytes) override;

private:
    // Its strings are views of m_strings.
    struct Feature {
        std::string_view id;
        std::string_view parent;  // the first Parent, decoded
        std::string_view name;    // Name, decoded
        std::size_t line = 0;
        bool hasParent = false;
        bool countsAsGene = false;  // a gene or transcript type, for the without-CDS count
    };
    // The index of a transcript whose gene is not on the list: only its ID is kept.
    static constexpr std::uint32_t kDropped = IdTable::npos - 1;
    struct Top {
        std::string_view id;
        bool known = false;  // the top row has been read and has no Parent
    };

    void ReadCds(const std::array<std::string_view, 9>& fields, std::size_t number);
    // An exon or UTR row, kept under each of its parents.
    void ReadExon(const std::array<std::string_view, 9>& fields, std::size_t number, bool exon);
    void ReadFeature(const std::array<std::string_view, 9>& fields, std::size_t number);
    // The transcript of id, made on its first CDS row; null when its rows are not kept.
    TranscriptModel* TranscriptFor(std::string_view id, std::size_t number);
    Top TopOf(std::string_view id) const;
    std::string GeneName(std::string_view topId) const;
    void ReportBadRow(std::size_t number, std::string text);

    const Feature* FindFeature(std::string_view id) const;

    const GeneList* m_wanted;
    ImportReport& m_report;
    // Every ID, Parent and Name kept, in one arena; the tables map IDs to indexes.
    StringArena m_strings;
    IdTable m_featureIds;
    std::vector<Feature> m_features;
    IdTable m_transcriptIds;
    std::vector<TranscriptModel> m_transcripts;
    std::size_t m_badRows = 0;
    // Exon and UTR rows' parents seen lately and their transcripts' indexes (or kDropped),
    // in slots picked by a hash of the parent: a gene's exon rows name its few transcripts
    // over and over (FlyBase's shared exons several at once), so most are found here
    // without the ID table.
    struct RecentParent {
        std::uint64_t hash = 0;
        std::string id;
        std::size_t transcript = kDropped;
    };
    static constexpr std::size_t kRecentParents = 256;
    std::vector<RecentParent> m_recentParents = std::vector<RecentParent>(kRecentParents);
    // The transcript for an exon row's (undecoded) Parent value, through m_recentParents.
    TranscriptModel* ExonParent(std::string_view raw, std::size_t number);
    bool m_bFastaSeen = false;
};

}  // namespace qv::import
