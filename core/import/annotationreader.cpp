/*
 * Picks the concrete reader for an annotation format and hands it to the caller as an
 * AnnotationReader, passing on the gene list and the report.
 */
#include "import/annotationreader.h"

#include "import/bedreader.h"
#include "import/flatfilereader.h"
#include "import/gff3reader.h"
#include "import/gtfreader.h"

namespace qv::import {

std::unique_ptr<AnnotationReader> MakeAnnotationReader(AnnotationFormat format,
                                                       const GeneList* wanted,
                                                       ImportReport& report) {
    switch (format) {
        case AnnotationFormat::Gff3:
            return std::make_unique<Gff3Reader>(wanted, report);
        case AnnotationFormat::Gtf:
            // One class reads both GTF and JGI's GFF2, told apart by this first flag;
            // FlatFileReader's flag likewise parts EMBL from GenBank.
            return std::make_unique<GtfReader>(false, wanted, report);
        case AnnotationFormat::JgiGff2:
            return std::make_unique<GtfReader>(true, wanted, report);
        case AnnotationFormat::GenBank:
            return std::make_unique<FlatFileReader>(false, wanted, report);
        case AnnotationFormat::Embl:
            return std::make_unique<FlatFileReader>(true, wanted, report);
        case AnnotationFormat::Bed:
            return std::make_unique<BedReader>(wanted, report);
    }
    // Reached only by a value no case names; the caller then gets null.
    return nullptr;
}

}  // namespace qv::import
