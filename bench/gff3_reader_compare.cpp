// Reads one GFF3 file with our reader or with GenomeTools' library and prints how many CDS
// rows (GenomeTools) or genes (ours) it found, for timing the two side by side:
//   gff3_reader_compare ours FILE [GENE_LIST] | genometools FILE
// GenomeTools builds the whole feature graph of each gene and checks it (IDs, phases);
// ours keeps only what the records need. Both are timed from the command line, with
// hyperfine (bench/compare_import.sh).
#include <cstdio>
#include <cstring>
#include <string>

#include "import/importer.h"

extern "C" {
#include "core/error_api.h"
#include "core/init_api.h"
#include "extended/feature_node_api.h"
#include "extended/feature_node_iterator_api.h"
#include "extended/genome_node_api.h"
#include "extended/gff3_in_stream_api.h"
#include "extended/node_stream_api.h"
}

namespace {

int RunOurs(const char* path, const char* genesPath) {
    qv::import::GeneList genes;
    qv::import::ImportOptions options;
    if (genesPath != nullptr) {
        std::string text;
        if (std::FILE* file = std::fopen(genesPath, "rb")) {
            char chunk[4096];
            for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
                text.append(chunk, n);
            }
            std::fclose(file);
        }
        genes = qv::import::GeneList::FromText(text);
        options.genes = &genes;
    }
    const qv::import::ImportResult result = qv::import::ImportFile(path, options);
    if (result.status != qv::import::ImportResult::Status::Done) {
        std::fprintf(stderr, "%s\n", result.error.c_str());
        return 2;
    }
    std::printf("%s\n", result.report.ClosingLine().c_str());
    return 0;
}

int RunGenomeTools(const char* path) {
    gt_lib_init();
    GtError* err = gt_error_new();
    const char* files[] = {path};
    GtNodeStream* in = gt_gff3_in_stream_new_unsorted(1, files);
    // Lenient, as our reader is: repairs what it can instead of stopping.
    gt_gff3_in_stream_enable_tidy_mode(reinterpret_cast<GtGFF3InStream*>(in));
    GtGenomeNode* node = nullptr;
    unsigned long cds = 0;
    int had = 0;
    while ((had = gt_node_stream_next(in, &node, err)) == 0 && node != nullptr) {
        if (GtFeatureNode* feature = gt_feature_node_try_cast(node)) {
            GtFeatureNodeIterator* it = gt_feature_node_iterator_new(feature);
            for (GtFeatureNode* child = feature; child != nullptr;
                 child = gt_feature_node_iterator_next(it)) {
                // Pseudo-features (the roots GenomeTools makes for several tops) have no
                // type.
                const char* type = gt_feature_node_get_type(child);
                if (type != nullptr && std::strcmp(type, "CDS") == 0) {
                    ++cds;
                }
            }
            gt_feature_node_iterator_delete(it);
        }
        gt_genome_node_delete(node);
    }
    if (had != 0) {
        std::fprintf(stderr, "%s\n", gt_error_get(err));
    }
    std::printf("%lu CDS rows\n", cds);
    gt_node_stream_delete(in);
    gt_error_delete(err);
    return had != 0 ? 1 : (gt_lib_clean() != 0 ? 1 : 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fputs("usage: gff3_reader_compare ours FILE [GENE_LIST] | genometools FILE\n", stderr);
        return 2;
    }
    const std::string mode = argv[1];
    if (mode == "ours") {
        return RunOurs(argv[2], argc == 4 ? argv[3] : nullptr);
    }
    if (mode == "genometools") {
        return RunGenomeTools(argv[2]);
    }
    std::fputs("usage: gff3_reader_compare ours FILE [GENE_LIST] | genometools FILE\n", stderr);
    return 2;
}
