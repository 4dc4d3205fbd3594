#pragma once

#include <cstddef>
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

    virtual void ReadLine(std::string_view line, std::size_t number) = 0;
    // False once the rest of the file holds no features (GFF3's ##FASTA).
    virtual bool WantsMoreLines() const { return true; }
    // The genes in file order, those without CDS included (with no transcripts). With a
    // gene list, genes it does not name may be left out (and their CDS rows never kept).
    virtual std::vector<GeneModel> Finish() = 0;

    // Keeps each transcript's exons (and UTRs) as well as its CDS; off unless asked for,
    // so an import without them reads no more than the CDS rows.
    void KeepExons(bool keep) { m_bKeepExons = keep; }

protected:
    bool m_bKeepExons = false;
};

// The reader of format; wanted (may be null: every gene) must outlive it.
std::unique_ptr<AnnotationReader> MakeAnnotationReader(AnnotationFormat format,
                                                       const GeneList* wanted,
                                                       ImportReport& report);

}  // namespace qv::import
