#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "import/annotationformat.h"
#include "import/genelist.h"
#include "import/genemodel.h"
#include "import/importreport.h"

namespace qv::import {

// Reads one annotation format line by line into gene models. Rows it cannot read are
// reported as they come; what keeps a transcript from being drawn is kept on the
// transcript and reported only if the gene is chosen.
class AnnotationReader {
public:
    virtual ~AnnotationReader() = default;

    // About how many bytes of text will come, so that tables can be made large enough once.
    virtual void ExpectBytes(std::uint64_t /*bytes*/) {}
    virtual void ReadLine(std::string_view line, std::size_t number) = 0;
    // False once the rest of the file holds no features (GFF3's ##FASTA).
    virtual bool WantsMoreLines() const { return true; }
    // The genes in file order, those without CDS included (with no transcripts). With a
    // gene list, genes it does not name may be left out (and their CDS rows never kept).
    virtual std::vector<GeneModel> Finish() = 0;

    // About the bytes of memory the rows kept so far take.
    std::uint64_t BytesKept() const { return m_bytesKept; }

    // Keeps each transcript's exons (and UTRs) as well as its CDS; off unless asked for,
    // so an import without them reads no more than the CDS rows.
    void KeepExons(bool keep) { m_bKeepExons = keep; }
    // Keeps transcripts with exons and no CDS too (their exons kept even without KeepExons).
    void KeepNonCoding(bool keep) {
        m_bKeepNonCoding = keep;
        m_bKeepExons = m_bKeepExons || keep;
    }

protected:
    // What one kept string or element costs beyond its bytes (its allocation, a map node).
    static constexpr std::uint64_t kEntryOverhead = 48;
    void Keep(std::uint64_t bytes) { m_bytesKept += bytes; }

    bool m_bKeepExons = false;
    bool m_bKeepNonCoding = false;

private:
    std::uint64_t m_bytesKept = 0;
};

// The reader of format; wanted (may be null: every gene) must outlive it.
std::unique_ptr<AnnotationReader> MakeAnnotationReader(AnnotationFormat format,
                                                       const GeneList* wanted,
                                                       ImportReport& report);

}  // namespace qv::import
