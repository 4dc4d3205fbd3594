#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "import/annotationreader.h"
#include "import/stringkeys.h"

namespace qv::import {

// GenBank and EMBL flat files: the CDS features of each entry, their location text joined
// over its continuation lines. A CDS is named by /gene, else /locus_tag, else /product,
// else the entry's name and the CDS's number; CDS features with one name in one entry are
// the transcripts of one gene. gene features that no CDS names count as genes without CDS.
class FlatFileReader final : public AnnotationReader {
public:
    FlatFileReader(bool embl, const GeneList* wanted, ImportReport& report);

    void ReadLine(std::string_view line, std::size_t number) override;
    std::vector<GeneModel> Finish() override;

private:
    struct Feature {
        std::string key;
        std::string location;
        std::size_t line = 0;
        bool locationDone = false;
        std::string gene, locusTag, product, proteinId, codonStart;
        std::string* qualifier = nullptr;  // the qualifier whose value goes on
    };
    struct GeneFeature {
        std::string name;
        std::string locusTag;
        std::size_t line = 0;
    };

    void StartEntry(std::string_view name);
    void EndFeature();
    void EndEntry();
    void FeatureLine(std::string_view line, std::size_t number);
    void AddCds(const Feature& feature);
    // Gives each CDS of the entry the exons of an mRNA of its gene that holds it.
    void MatchMrnas();

    bool m_bEmbl;
    const GeneList* m_wanted;
    ImportReport& m_report;

    bool m_bInFeatures = false;
    bool m_bFeatureOpen = false;
    Feature m_feature;
    std::string m_entryName;
    std::size_t m_entryNumber = 0;
    std::size_t m_cdsNumber = 0;
    std::size_t m_rnaNumber = 0;
    std::vector<GeneFeature> m_entryGeneFeatures;
    // The entry's mRNA features (with exons kept; with non-coding transcripts kept, its
    // other RNA features too): their gene's name, pieces ascending.
    struct EntryRna {
        std::string name;
        std::vector<CdsSegment> pieces;
        Strand strand = Strand::Forward;
        std::string id;  // "ncRNA_2": the feature's key and number in the entry
        std::string locusTag;
        std::size_t line = 0;
        bool matched = false;  // gave a CDS its exons
    };
    // A transcript of its own for each RNA feature of a gene without CDS in the entry.
    void AddNonCoding(EntryRna& rna);
    std::vector<EntryRna> m_entryMrnas;
    std::size_t m_entryFirstGene = 0;     // the first of m_genes from this entry
    StringMap<std::size_t> m_entryGenes;  // name and locus tag to gene, within the entry
    std::vector<GeneModel> m_genes;
};

}  // namespace qv::import
