#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "import/annotationreader.h"

namespace qv::import {

// BED12: one transcript a line, its own gene, named by column 4; the blocks are the
// exons and thickStart..thickEnd the CDS (0-based, end excluded, as BED counts). Lines
// with fewer columns are one block from chromStart to chromEnd.
class BedReader final : public AnnotationReader {
public:
    BedReader(const GeneList* wanted, ImportReport& report);

    void ReadLine(std::string_view line, std::size_t number) override;
    std::vector<GeneModel> Finish() override;

private:
    const GeneList* m_wanted;
    ImportReport& m_report;
    std::vector<GeneModel> m_genes;
};

}  // namespace qv::import
