// Annotation import on one core: a RefSeq-shaped GFF3 and an Ensembl-shaped GTF of ~64 MB
// each, made here, imported from memory (reading, the reader, choosing, writing records).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "import/genelist.h"
#include "import/importer.h"

namespace {

// A floor, not an exact size: the loop in MakeAnnotation tests it before each gene, so the last
// gene is written whole and the text ends slightly above it.
constexpr std::size_t kBytes = 64u << 20;

// Both ends are inclusive, as in the start and end columns of GFF3 and GTF: 100 bases from 10000
// give 10000 to 10099.
struct Exon {
    long start, end;
};

// Genes of 2 to 18 exons (70% coding), 1 to 4 transcripts each, rows with the long
// attribute columns that the public files have.
std::string MakeAnnotation(bool gtf, std::vector<std::string>* names) {
    // The fixed seed gives the same text on each call with a given standard library. No draw
    // depends on the format, so both formats describe the same run of genes until the longer-rowed
    // one reaches the size limit first.
    std::mt19937 random(11);
    auto between = [&](long a, long b) {
        return std::uniform_int_distribution<long>(a, b)(random);
    };
    std::string out = gtf ? "#!genome-build made-up\n" : "##gff-version 3\n";
    // Must hold the longest row: snprintf would cut a longer one and drop its newline, running it
    // into the next row.
    char row[1024];
    long position = 10000;
    for (int g = 1; out.size() < kBytes; ++g) {
        const std::string name = "GENE" + std::to_string(g);
        if (names != nullptr) {
            names->push_back(name);
        }
        const bool coding = between(0, 9) < 7;
        const char strand = between(0, 1) ? '+' : '-';
        position += between(2000, 60000);
        std::vector<Exon> exons;
        long p = position;
        // The exon count is drawn once, in the initialiser. With p at 12000, a length of 100 and a
        // gap of 500, the exon is 12000 to 12099 and the next starts at 12600.
        for (long e = 0, n = coding ? between(2, 18) : between(1, 5); e < n; ++e) {
            const long length = between(60, 400);
            exons.push_back({p, p + length - 1});
            p += length + between(200, 8000);
        }
        if (gtf) {
            std::snprintf(row, sizeof row,
                          "1\tensembl_havana\tgene\t%ld\t%ld\t.\t%c\t.\tgene_id \"ENSG%011d\"; "
                          "gene_version \"5\"; gene_name \"%s\"; gene_source \"ensembl_havana\"; "
                          "gene_biotype \"protein_coding\";\n",
                          position, p, strand, g, name.c_str());
        } else {
            std::snprintf(row, sizeof row,
                          "NC_000001.11\tBestRefSeq\tgene\t%ld\t%ld\t.\t%c\t.\tID=gene-%s;"
                          "Dbxref=GeneID:%d,HGNC:HGNC:%d;Name=%s;description=made-up protein %d;"
                          "gbkey=Gene;gene=%s;gene_biotype=protein_coding\n",
                          position, p, strand, name.c_str(), g, g, name.c_str(), g, name.c_str());
        }
        out += row;
        for (long t = 0, n = between(1, 4); t < n; ++t) {
            // Unique across genes only while a gene has at most four transcripts: gene 5 takes 20
            // to 23 and gene 6 starts at 24.
            const int id = g * 4 + static_cast<int>(t);
            // Only GFF3 gets a transcript row, since its exon and CDS rows name it as Parent. In
            // GTF, the transcript_id on those rows is what groups them.
            if (!gtf) {
                std::snprintf(
                    row, sizeof row,
                    "NC_000001.11\tBestRefSeq\tmRNA\t%ld\t%ld\t.\t%c\t.\tID=rna-NM_%06d.1;"
                    "Parent=gene-%s;Dbxref=GeneID:%d,GenBank:NM_%06d.1;Name=NM_%06d.1;"
                    "gbkey=mRNA;gene=%s;product=made-up protein, transcript variant;"
                    "transcript_id=NM_%06d.1\n",
                    position, p, strand, id, name.c_str(), g, id, id, name.c_str(), id);
                out += row;
            }
            // Noncoding genes stop after the exon rows; having no CDS rows is what sets them
            // apart, as the biotype text is the same for both.
            for (int kind = 0; kind < (coding ? 2 : 1); ++kind) {
                for (std::size_t e = 0; e < exons.size(); ++e) {
                    // Drops about 15% of the inner exons so that transcripts of one gene differ;
                    // the first and last are kept. Numbering follows the gene's full list, so a
                    // dropped exon leaves a gap in it.
                    if (e > 0 && e + 1 < exons.size() && between(0, 99) < 15) {
                        continue;
                    }
                    const char* type = kind == 0 ? "exon" : "CDS";
                    if (gtf) {
                        std::snprintf(row, sizeof row,
                                      "1\tensembl_havana\t%s\t%ld\t%ld\t.\t%c\t.\tgene_id "
                                      "\"ENSG%011d\"; gene_version \"5\"; transcript_id "
                                      "\"ENST%011d\"; transcript_version \"1\"; gene_name \"%s\"; "
                                      "gene_biotype \"protein_coding\"; transcript_biotype "
                                      "\"protein_coding\"; exon_number \"%zu\";\n",
                                      type, exons[e].start, exons[e].end, strand, g, id,
                                      name.c_str(), e + 1);
                    } else {
                        std::snprintf(
                            row, sizeof row,
                            "NC_000001.11\tBestRefSeq\t%s\t%ld\t%ld\t.\t%c\t.\tID=%s-NM_%06d.1-%zu;"
                            "Parent=rna-NM_%06d.1;Dbxref=GeneID:%d,GenBank:NM_%06d.1;"
                            "gbkey=mRNA;gene=%s;product=made-up protein, transcript "
                            "variant;transcript_id=NM_%06d.1\n",
                            type, exons[e].start, exons[e].end, strand, kind == 0 ? "exon" : "cds",
                            id, e + 1, id, g, id, name.c_str(), id);
                    }
                    out += row;
                }
            }
        }
        // The next gene starts at least 2000 bases past this point, so genes stay in ascending
        // order and do not overlap.
        position = p;
    }
    return out;
}

// Everything before the state loop is untimed setup. The library may call a benchmark repeatedly
// to settle its iteration count, and each call builds the text again.
void RunImport(benchmark::State& state, bool gtf, bool withList, bool exons = false) {
    std::vector<std::string> names;
    const std::string text = MakeAnnotation(gtf, &names);
    std::string listText;
    // Picks about 50 names spread evenly over the file: 5000 names give indexes 50, 150 and so on
    // to 4950. Needs at least 50 names, or the step is zero and the loop never ends.
    for (std::size_t i = names.size() / 100; i < names.size(); i += names.size() / 50) {
        listText += names[i] + "\n";
    }
    const qv::import::GeneList list = qv::import::GeneList::FromText(listText);
    qv::import::ImportOptions options;
    // Only a pointer is stored, so the list has to outlive the timed loop.
    options.genes = withList ? &list : nullptr;
    options.exons = exons;
    std::size_t written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The import is handed its string by move, so each iteration needs a fresh copy, made with
        // the clock stopped. The result is destroyed inside the loop, so freeing it is timed.
        std::string copy = text;
        state.ResumeTiming();
        const qv::import::ImportResult result = qv::import::ImportBytes(std::move(copy), options);
        written = result.report.genesWritten;
        benchmark::DoNotOptimize(result.records.data());
    }
    // Throughput counts input bytes, even when a gene list leaves few genes to write.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["genes_written"] = static_cast<double>(written);
}

void BM_ImportGff3(benchmark::State& state) {
    RunImport(state, false, false);
}
// Imports the same text as BM_ImportGff3, so the difference in time comes from the list.
void BM_ImportGff3_50Genes(benchmark::State& state) {
    RunImport(state, false, true);
}
// The same with every transcript's exons kept and written.
void BM_ImportGff3_Exons(benchmark::State& state) {
    RunImport(state, false, false, true);
}
void BM_ImportGtf_Exons(benchmark::State& state) {
    RunImport(state, true, false, true);
}
void BM_ImportGtf(benchmark::State& state) {
    RunImport(state, true, false);
}
void BM_ImportGtf_50Genes(benchmark::State& state) {
    RunImport(state, true, true);
}

BENCHMARK(BM_ImportGff3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportGff3_50Genes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportGff3_Exons)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportGtf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportGtf_Exons)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportGtf_50Genes)->Unit(benchmark::kMillisecond);

}  // namespace

// Defines main, so it has to stand outside the namespace.
BENCHMARK_MAIN();
