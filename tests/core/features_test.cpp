/*
 * Tests how protein features get from annotation files onto gene rows. The first test places
 * ranges on exons by hand-computed positions, the next two feed small tables of several formats to
 * the readers, and the last builds a whole panel from genes, a tree, a feature table and a name
 * map. BuildFamilyPanel reorders the gene array it is given to follow the tree, so the indexes
 * used after that call are row numbers, not the original positions. Messages are compared as well,
 * since they are how skipped or altered input is reported.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "family/familypanel.h"
#include "family/featuremap.h"
#include "family/featuretable.h"
#include "family/namematch.h"
#include "family/newickreader.h"

namespace qv::test {

using family::FeatureCoords;
using family::FeatureFormat;
using family::FeatureTable;

namespace {

// Exons are expected in transcription order, so on the complement strand their start is greater
// than their end. The introns are derived from neighbouring exons, and a gene with one exon gets
// none.
GeneStruct Gene(std::string name, std::vector<Exon> exons) {
    GeneStruct gene;
    gene.m_strName = std::move(name);
    gene.m_ExonList = std::move(exons);
    gene.m_nExonCount = static_cast<int>(gene.m_ExonList.size());
    for (std::size_t j = 1; j < gene.m_ExonList.size(); ++j) {
        const Exon& a = gene.m_ExonList[j - 1];
        const Exon& b = gene.m_ExonList[j];
        // The direction is read from the earlier exon. Forward, exons ending at 10 and starting at
        // 21 give intron 11..20 of (21 - 10) * 1 - 1 = 10 bases. On the complement strand, 300 and
        // 150 give 299..151 of (150 - 300) * -1 - 1 = 149 bases.
        const int step = a.m_nStart <= a.m_nEnd ? 1 : -1;
        const int length = (b.m_nStart - a.m_nEnd) * step - 1;
        gene.m_IntronList.emplace_back(a.m_nEnd + step, b.m_nStart - step, length, 0);
    }
    return gene;
}

// join(1..10,21..40)
GeneStruct Forward() {
    // A CDS of 30 bases, which is exactly ten amino acids.
    return Gene("fwd", {Exon(1, 10, 10), Exon(21, 40, 20)});
}

// complement(join(100..150,300..400)): transcribed 400 -> 300, then 150 -> 100.
GeneStruct Complement() {
    // A CDS of 101 + 51 = 152 bases: fifty whole amino acids and two bases of a fifty-first.
    return Gene("rev", {Exon(400, 300, 101), Exon(150, 100, 51)});
}

// "exon:fromOffset-toOffset@recordStart-recordEnd" per piece.
std::string Pieces(const family::FeaturePlacement& placement) {
    // Offsets count from 0 at the exon's transcribed start. The record positions are expected low
    // to high on both strands, so on the complement strand the larger offset belongs to the
    // smaller position.
    std::string text;
    for (const family::FeaturePiece& piece : placement.pieces) {
        text += text.empty() ? "" : " ";
        text += std::to_string(piece.exon) + ":" + std::to_string(piece.fromOffset) + "-" +
                std::to_string(piece.toOffset) + "@" + std::to_string(piece.recordStart) + "-" +
                std::to_string(piece.recordEnd);
    }
    return text;
}

}  // namespace

// Worked by hand: amino acid k is CDS bases 3k-2..3k through the exons in transcription
// order; record positions run backwards on the complement strand.
TEST(FeatureMapping, HandComputedTable) {
    struct Case {
        GeneStruct gene;
        // Start and end are inclusive and counted from 1, in the unit that coords names: amino
        // acids, CDS bases or record positions.
        std::int64_t start;
        std::int64_t end;
        FeatureCoords coords;
        const char* pieces;  // "" for a feature left out
        // The amino acids touched after cutting, with a partly covered codon counted whole. CDS
        // 100..105 gives 34..35, because base 100 is the first of codon 34.
        std::int64_t aaStart;
        std::int64_t aaEnd;
        // Set when part of the feature lies beyond the CDS end. Bases that merely fall into an
        // intron do not set it, as the record range 8..25 shows.
        bool clipped;
    };
    // Record range 140..310 on the complement gene, traced: position 310 is offset 400 - 310 = 90
    // in exon 1, so CDS base 91 and amino acid 31. Position 140 is offset 10 in exon 2, so base
    // 101 + 11 = 112 and amino acid 38. In the last row, amino acids 50..60 ask for bases
    // 148..180, but the CDS ends at 152, leaving offsets 46..50 of exon 2 and amino acids 50..51.
    const Case cases[] = {
        {Forward(), 1, 1, FeatureCoords::Aa, "0:0-2@1-3", 1, 1, false},
        // CDS 10..15: the last base of exon 1, across the intron, five of exon 2.
        {Forward(), 4, 5, FeatureCoords::Aa, "0:9-9@10-10 1:0-4@21-25", 4, 5, false},
        // CDS 25..36 on a 30-base CDS: cut at base 30 (aa 10).
        {Forward(), 9, 12, FeatureCoords::Aa, "1:14-19@35-40", 9, 10, true},
        {Forward(), 11, 12, FeatureCoords::Aa, "", 0, 0, false},
        {Forward(), 8, 25, FeatureCoords::Genome, "0:7-9@8-10 1:0-4@21-25", 3, 5, false},
        {Forward(), 12, 20, FeatureCoords::Genome, "", 0, 0, false},  // in the intron
        // A domain across the intron of the complement gene: CDS 88..120, exon 1 holds CDS
        // 1..101 (400 down to 300), exon 2 the rest (150 down to 100).
        {Complement(), 30, 40, FeatureCoords::Aa, "0:87-100@300-313 1:0-18@132-150", 30, 40, false},
        {Complement(), 100, 105, FeatureCoords::Cds, "0:99-100@300-301 1:0-3@147-150", 34, 35,
         false},
        {Complement(), 140, 310, FeatureCoords::Genome, "0:90-100@300-310 1:0-10@140-150", 31, 38,
         false},
        {Complement(), 50, 60, FeatureCoords::Aa, "1:46-50@100-104", 50, 51, true},
    };
    for (const Case& c : cases) {
        const auto placement = family::PlaceFeature(c.gene, c.start, c.end, c.coords);
        const std::string where =
            c.gene.m_strName + " " + std::to_string(c.start) + ".." + std::to_string(c.end);
        // An empty text means that no placement is returned at all, so the loop moves on before
        // the optional is read.
        if (std::string(c.pieces).empty()) {
            EXPECT_FALSE(placement) << where;
            continue;
        }
        ASSERT_TRUE(placement) << where;
        EXPECT_EQ(Pieces(*placement), c.pieces) << where;
        EXPECT_EQ(placement->aaStart, c.aaStart) << where;
        EXPECT_EQ(placement->aaEnd, c.aaEnd) << where;
        EXPECT_EQ(placement->clipped, c.clipped) << where;
    }
    // Positions no CDS reaches do not overflow.
    EXPECT_FALSE(family::PlaceFeature(Forward(), INT64_MAX / 2, INT64_MAX, FeatureCoords::Aa));
    // Three bases per amino acid would take this end far past the 64-bit range. The feature still
    // begins inside the CDS, so it is placed and marked as cut instead of being dropped.
    const auto huge = family::PlaceFeature(Forward(), 1, INT64_MAX, FeatureCoords::Aa);
    ASSERT_TRUE(huge);
    EXPECT_TRUE(huge->clipped);
}

TEST(FeatureReaders, HmmerTablesOfBothProgramsNameTheSequence) {
    // The row starts at the model's accession. The scan variant below cuts off those 11
    // characters, a space and the accession, and puts the model name and accession in front.
    const std::string row =
        " PF00069.28 267 seqA - 400 1e-50 170.2 0.1 1 2 1e-30 2e-25 150.0 0.1 1 260 12 250 10 "
        "255 0.95 Protein kinase domain\n";
    const std::string scanRow = "Pkinase      PF00069.28" + row.substr(11);
    const std::string header =
        "#                                                                            --- full "
        "sequence --- -------------- this domain -------------   hmm coord   ali coord   env "
        "coord\n# target name        accession   tlen query name           accession   qlen\n";
    // In hmmscan output the model is the target and the sequence the query. The program line that
    // tells this comes after the rows, so the meaning of the columns is settled only once the end
    // has been read.
    FeatureTable scan = family::ReadFeatures(header + scanRow + "# Program:         hmmscan\n");
    EXPECT_EQ(scan.format, FeatureFormat::HmmerDomains);
    ASSERT_EQ(scan.hits.size(), 1u);
    EXPECT_EQ(scan.hits[0].sequence, "seqA");
    EXPECT_EQ(scan.hits[0].label, "Pkinase");
    EXPECT_EQ(scan.hits[0].name, "Pkinase (PF00069.28)");
    // The row holds three ranges: 1..260 on the model, 12..250 for the alignment and 10..255 for
    // the envelope. The alignment is the one taken.
    EXPECT_EQ(scan.hits[0].start, 12);
    EXPECT_EQ(scan.hits[0].end, 250);
    // This is the domain's independent E-value, not the 1e-50 of the full sequence or the
    // conditional 1e-30 beside it.
    EXPECT_EQ(scan.hits[0].score, 2e-25);
    EXPECT_TRUE(scan.problems.empty());

    // hmmsearch: the model is the query, the sequence the target.
    const std::string searchRow =
        "seqA - 400 Pkinase PF00069.28 267 1e-50 170.2 0.1 1 2 1e-30 2e-25 150.0 0.1 1 260 12 "
        "250 10 255 0.95 -\n";
    FeatureTable search =
        family::ReadFeatures(header + searchRow + "# Program:         hmmsearch\n");
    ASSERT_EQ(search.hits.size(), 1u);
    // The two name columns are swapped in this row, yet the hit must come out the same as from
    // hmmscan.
    EXPECT_EQ(search.hits[0].sequence, "seqA");
    EXPECT_EQ(search.hits[0].label, "Pkinase");
    EXPECT_EQ(search.hits[0].name, "Pkinase (PF00069.28)");

    // Without the program line the matching decides.
    FeatureTable unsure = family::ReadFeatures(header + searchRow);
    EXPECT_FALSE(unsure.sequenceColumnKnown);
    // The gene carries the name from the target column, which lets the panel decide that this
    // column holds the sequences. Its 1500 bases make 500 amino acids, enough room for 12..250.
    GeneArray genes = {Gene("seqA", {Exon(1, 1500, 1500)})};
    std::vector<family::FamilyMessage> messages;
    const family::FamilyPanel panel = family::BuildFamilyPanel(
        genes, std::nullopt, "", {{"d.tbl", unsure}}, "", "", family::FamilyOptions{}, messages);
    ASSERT_EQ(panel.features[0].size(), 1u);
    EXPECT_EQ(panel.legend[0].label, "Pkinase");

    // A row with too few columns gives no hit but one problem, with lines counted from 1.
    FeatureTable broken = family::ReadHmmerDomains("a b c\n");
    EXPECT_TRUE(broken.hits.empty());
    ASSERT_EQ(broken.problems.size(), 1u);
    EXPECT_EQ(broken.problems[0].line, 1u);
}

TEST(FeatureReaders, InterProScanMemeAndPlainTables) {
    const FeatureTable ipr = family::ReadFeatures(
        "P1\tmd5\t300\tPfam\tPF00069\tProtein kinase domain\t10\t200\t3.2E-40\tT\t01-01-2024\t"
        "IPR000719\tProtein kinase domain\n"
        "P1\tmd5\t300\tPROSITE_PROFILES\tPS50011\t-\t12\t210\t-\tT\t01-01-2024\n");
    EXPECT_EQ(ipr.format, FeatureFormat::InterProScan);
    ASSERT_EQ(ipr.hits.size(), 2u);
    EXPECT_EQ(ipr.hits[0].label, "Protein kinase domain");
    EXPECT_EQ(ipr.hits[0].name, "PF00069 Protein kinase domain (Pfam)");
    EXPECT_EQ(ipr.hits[0].score, 3.2e-40);
    // A "-" in the description column makes the label fall back to the signature's accession, and
    // a "-" in the score column means no score rather than zero.
    EXPECT_EQ(ipr.hits[1].label, "PS50011");
    EXPECT_FALSE(ipr.hits[1].score);

    // The document type block and the commented-out motif are there to be skipped. Sites refer to
    // sequences and motifs by id, so the reader has to resolve both ids to the names declared
    // earlier.
    const FeatureTable meme = family::ReadFeatures(
        "<?xml version='1.0' encoding='UTF-8' standalone='yes'?>\n"
        "<!DOCTYPE MEME[\n<!ELEMENT MEME (training_set)>\n<!ATTLIST MEME version CDATA "
        "#REQUIRED>\n]>\n"
        "<!-- <motif id=\"fake\"> -->\n"
        "<MEME version=\"5.5.0\">\n<training_set primary_sequences=\"x\">\n"
        "<sequence id=\"sequence_0\" name=\"gene&amp;1\" length=\"120\"/>\n"
        "<sequence id=\"sequence_1\" name=\"gene2\" length=\"90\"/>\n</training_set>\n"
        "<motifs>\n<motif id=\"motif_1\" name=\"GKST\" alt=\"MEME-1\" width=\"4\" "
        "e_value=\"1e-5\">\n"
        "<contributing_sites>\n"
        "<contributing_site sequence_id=\"sequence_1\" position=\"0\" strand=\"none\" "
        "pvalue=\"1e-6\"/>\n"
        "</contributing_sites>\n</motif>\n</motifs>\n"
        "<scanned_sites_summary p_thresh=\"0.0001\">\n"
        "<scanned_sites sequence_id=\"sequence_0\" pvalue=\"1e-4\" num_sites=\"1\">"
        "<scanned_site motif_id=\"motif_1\" strand=\"none\" position=\"9\" pvalue=\"2e-7\"/>"
        "</scanned_sites>\n"
        "<scanned_sites sequence_id=\"sequence_1\" pvalue=\"1e-4\" num_sites=\"1\">"
        "<scanned_site motif_id=\"motif_1\" strand=\"none\" position=\"0\" pvalue=\"1e-6\"/>"
        "</scanned_sites>\n</scanned_sites_summary>\n</MEME>\n");
    EXPECT_EQ(meme.format, FeatureFormat::MemeXml);
    // The text holds three sites, but the contributing site of gene2 appears again among the
    // scanned ones and must not count twice.
    ASSERT_EQ(meme.hits.size(), 2u) << (meme.problems.empty() ? "" : meme.problems[0].text);
    EXPECT_EQ(meme.hits[0].sequence, "gene&1");
    EXPECT_EQ(meme.hits[0].start, 10);  // MEME counts from 0
    // Position 9 becomes base 10 when counted from 1, and a motif of width 4 then ends at 10 + 4 -
    // 1 = 13.
    EXPECT_EQ(meme.hits[0].end, 13);
    EXPECT_EQ(meme.hits[0].label, "MEME-1");
    EXPECT_EQ(meme.hits[0].name, "MEME-1 GKST");
    EXPECT_EQ(meme.hits[1].start, 1);
    EXPECT_TRUE(meme.problems.empty());
    // Input that breaks off inside a tag has to be reported as a problem.
    EXPECT_FALSE(family::ReadMemeXml("<MEME><motif id=\"m\" width=\"3\"").problems.empty());

    const FeatureTable plain = family::ReadFeatures(
        "name\tstart\tend\tlabel\tcolour\n"
        "g1\t5\t20\tzinc finger\t#ff0080\n"
        "g2 1 9 NLS\n"
        "g3\t9\t1\tbad\n"
        "g4\t1\t2\tx\tred\n");
    EXPECT_EQ(plain.format, FeatureFormat::PlainTsv);
    // Four data rows give three hits although two rows have problems, so a problem does not
    // necessarily cost the row its hit. The heading is not taken for data, and the row separated
    // by spaces is read like those with tabs.
    ASSERT_EQ(plain.hits.size(), 3u);
    EXPECT_EQ(plain.hits[0].label, "zinc finger");
    // The colour value keeps red in the lowest byte, so #ff0080 is stored as 0x8000ff.
    EXPECT_EQ(plain.hits[0].colour, family::Rgb{0x8000ff});
    EXPECT_EQ(plain.hits[1].label, "NLS");
    ASSERT_EQ(plain.problems.size(), 2u);  // start after end; a colour that is not #RRGGBB
    EXPECT_EQ(plain.problems[0].line, 4u);
    EXPECT_EQ(plain.problems[1].line, 5u);
}

TEST(FamilyPanel, RowsFollowTheTreeAndNamesMatchOnce) {
    // The names test three ways of matching: A directly, tB by the part after the bar, and C
    // through the name map. The loner is in neither the tree nor the table.
    GeneArray genes = {Gene("geneB|tB", {Exon(1, 300, 300)}), Gene("A", {Exon(1, 90, 90)}),
                       Gene("loner", {Exon(1, 30, 30)}), Gene("C", {Exon(60, 1, 60)})};
    std::optional<family::Tree> tree =
        family::ReadNewick("((A:1,tB:1):1,(Cseq:1,ghost:2):1);").tree;
    family::FeatureTable table;
    table.hits = {
        {"A", "dom1", "dom1", 1, 10, 1e-20, std::nullopt, 1},
        {"tB", "dom2", "dom2", 5, 120, 1e-3, std::nullopt, 2},  // past the CDS end
        {"nobody", "dom1", "dom1", 1, 2, 1e-20, std::nullopt, 3},
        {"nobody", "dom1", "dom1", 3, 4, 1e-20, std::nullopt, 4},
        {"Cseq", "dom1", "dom1", 1, 5, 1.0, std::nullopt, 5},  // above the threshold
    };
    family::FamilyOptions options;
    // The hit with score 1.0 is left out, while the one with 1e-3 stays.
    options.maxEvalue = 0.01;
    std::vector<family::FamilyMessage> messages;
    const family::FamilyPanel panel =
        family::BuildFamilyPanel(genes, tree, "t.nwk", {{"f.tsv", table}},
                                 "Cseq C\nbroken line here\n", "map.txt", options, messages);
    std::vector<std::string> order;
    for (const GeneStruct& gene : genes) {
        order.push_back(gene.m_strName);
    }
    // Rows follow the leaves from first to last. A leaf without a record gets a new gene under its
    // own name, and records the tree does not mention come after all the leaves.
    EXPECT_EQ(order, (std::vector<std::string>{"A", "geneB|tB", "C", "ghost", "loner"}));
    EXPECT_TRUE(genes[3].m_ExonList.empty());
    ASSERT_EQ(panel.features.size(), 5u);
    EXPECT_EQ(panel.features[0].size(), 1u);
    ASSERT_EQ(panel.features[1].size(), 1u);
    // The gene has 300 bases, so the range 5..120 is cut at amino acid 100.
    EXPECT_TRUE(panel.features[1][0].placement.clipped);
    // The only hit for C was the one above the threshold, so its row stays empty.
    EXPECT_TRUE(panel.features[2].empty());
    ASSERT_EQ(panel.legend.size(), 2u);
    EXPECT_NE(panel.legend[0].colour, panel.legend[1].colour);

    std::vector<std::string> texts;
    for (const auto& m : messages) {
        texts.push_back(m.file + ":" + std::to_string(m.line) + ": " + m.text);
    }
    const std::vector<std::string> expected = {
        "t.nwk:0: 1 leaf has no record, drawn as rows without a gene: ghost",
        "t.nwk:0: 1 record is not in the tree, drawn after its rows: loner",
        "map.txt:2: expected two names: the file's, then the record's",
        "f.tsv:2: dom2 on geneB|tB runs past the CDS end: cut at aa 100",
        "f.tsv:0: 1 sequence matches no record: nobody",
        "f.tsv:0: 1 hit above the threshold left out",
    };
    EXPECT_EQ(texts, expected);

    // A page of rows 1-3 (tB, C, ghost): those rows' features, the subtree of their leaves,
    // the whole key.
    const family::FamilyPanel page = family::PanelForRows(panel, 1, 4);
    // The end row is not included: 1 and 4 select rows 1, 2 and 3.
    ASSERT_EQ(page.features.size(), 3u);
    ASSERT_EQ(page.features[0].size(), 1u);
    // Rows are renumbered from 0 on a page, so its first row is row 1 of the whole panel.
    EXPECT_EQ(page.features[0][0].name, panel.features[1][0].name);
    EXPECT_TRUE(page.features[1].empty());
    // The key stays whole even though dom1 is drawn only on row 0, outside this page, so that all
    // pages share one key.
    EXPECT_EQ(page.legend.size(), panel.legend.size());
    ASSERT_TRUE(page.HasTree());
    EXPECT_EQ(page.treeLayout.leaves,
              std::vector<int>(panel.treeLayout.leaves.begin() + 1, panel.treeLayout.leaves.end()));
    // The last row (loner) has no leaf: its page has no tree, one row of features.
    const family::FamilyPanel last = family::PanelForRows(panel, 4, 5);
    EXPECT_FALSE(last.HasTree());
    EXPECT_EQ(last.features.size(), 1u);
}

}  // namespace qv::test
