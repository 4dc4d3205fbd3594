// Records in, genes and their summary out: every gene the parser completes must be
// consistent, and the summary must be exactly what a plain printf formatting of the genes
// gives.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "fuzz/fuzzparse.h"
#include "parse/summarywriter.h"

namespace qv::fuzz {

namespace {

[[noreturn]] void Fault(const char* what, const GeneStruct& gene) {
    std::fprintf(stderr, "gene %.*s: %s (FL %d, %zu exons, %zu introns)\n",
                 static_cast<int>(std::min<std::size_t>(gene.m_strName.size(), 80)),
                 gene.m_strName.data(), what, gene.m_nFullLength, gene.m_ExonList.size(),
                 gene.m_IntronList.size());
    std::abort();
}

void Require(bool condition, const char* what, const GeneStruct& gene) {
    if (!condition) {
        Fault(what, gene);
    }
}

std::int64_t Span(int from, int to, bool complement) {
    return complement ? std::int64_t{from} - to + 1 : std::int64_t{to} - from + 1;
}

// What a completed gene must satisfy whichever way it was written.
void CheckGene(const GeneStruct& gene) {
    const auto& exons = gene.m_ExonList;
    const auto& introns = gene.m_IntronList;
    Require(!gene.m_strName.empty(), "empty name", gene);
    Require(!exons.empty(), "no exons", gene);
    Require(gene.m_nExonCount == static_cast<int>(exons.size()), "exon count", gene);
    Require(introns.size() == exons.size() - 1, "intron count", gene);

    const Exon& first = exons.front();
    const Exon& last = exons.back();
    // Several exons in transcription order run downwards exactly on the complement strand.
    const bool complement =
        exons.size() > 1 ? first.m_nStart > last.m_nEnd : first.m_nStart > first.m_nEnd;
    const std::int64_t fullLength = Span(first.m_nStart, last.m_nEnd, complement);
    Require(fullLength >= 1 && fullLength <= std::numeric_limits<int>::max(), "span", gene);
    Require(gene.m_nFullLength == fullLength, "full length", gene);
    const std::int64_t low = std::min(first.m_nStart, last.m_nEnd);
    const std::int64_t high = std::max(first.m_nStart, last.m_nEnd);

    std::int64_t covered = 0;
    std::int64_t coding = 0;
    for (std::size_t k = 0; k < exons.size(); ++k) {
        const Exon& exon = exons[k];
        Require(Span(exon.m_nStart, exon.m_nEnd, complement) == exon.m_nLength, "exon length",
                gene);
        Require(exon.m_nLength >= 1, "exon direction", gene);
        Require(exon.m_nStart >= low && exon.m_nEnd <= high && exon.m_nEnd >= low &&
                    exon.m_nStart <= high,
                "exon outside the span", gene);
        covered += exon.m_nLength;
        coding += exon.m_nLength;
        if (k + 1 == exons.size()) {
            break;
        }
        const Intron& intron = introns[k];
        const int step = complement ? -1 : 1;
        Require(std::int64_t{intron.m_nStart} == std::int64_t{exon.m_nEnd} + step, "intron start",
                gene);
        Require(std::int64_t{intron.m_nEnd} == std::int64_t{exons[k + 1].m_nStart} - step,
                "intron end", gene);
        Require(intron.m_nLength >= 1, "intron length below 1", gene);
        Require(Span(intron.m_nStart, intron.m_nEnd, complement) == intron.m_nLength,
                "intron length", gene);
        Require(intron.m_nStart > low && intron.m_nStart < high && intron.m_nEnd > low &&
                    intron.m_nEnd < high,
                "intron outside the span", gene);
        Require(intron.m_nPhase == coding % 3, "phase", gene);
        covered += intron.m_nLength;
    }
    // Exons and introns tile the span: nothing overlaps, nothing is left out.
    Require(covered == fullLength, "exons and introns do not tile the span", gene);
}

// A non-coding transcript: no CDS exons or introns, its exons in transcription order with an
// intron of at least one base between each two, spanning its full length.
void CheckNonCoding(const GeneStruct& gene) {
    const auto& exons = gene.m_TranscriptExons;
    Require(!gene.m_strName.empty(), "empty name", gene);
    Require(gene.m_IntronList.empty() && gene.m_nExonCount == 0, "CDS parts", gene);
    const bool complement = exons.size() > 1 ? exons.front().m_nStart > exons.back().m_nEnd
                                             : exons.front().m_nStart > exons.front().m_nEnd;
    const std::int64_t fullLength = Span(exons.front().m_nStart, exons.back().m_nEnd, complement);
    Require(gene.m_nFullLength == fullLength, "full length", gene);
    std::int64_t covered = 0;
    for (std::size_t k = 0; k < exons.size(); ++k) {
        Require(Span(exons[k].m_nStart, exons[k].m_nEnd, complement) == exons[k].m_nLength &&
                    exons[k].m_nLength >= 1,
                "exon length", gene);
        covered += exons[k].m_nLength;
        if (k + 1 < exons.size()) {
            const std::int64_t gap = Span(exons[k].m_nEnd, exons[k + 1].m_nStart, complement) - 2;
            Require(gap >= 1, "intron below 1", gene);
            covered += gap;
        }
    }
    Require(covered == fullLength, "exons and introns do not tile the span", gene);
}

// One line formatted into the line buffer as printf would; false when it does not fit
// with its ending zero.
template <class... Args>
bool AppendLine(std::string& out, std::size_t bufferSize, const char* format, Args... args) {
    char line[600];
    const int n = std::snprintf(line, sizeof line, format, args...);
    if (n < 0 || static_cast<std::size_t>(n) + 1 > bufferSize) {
        return false;
    }
    out.append(line, static_cast<std::size_t>(n) - 1);  // the '\n' becomes CR LF
    out += "\r\n";
    return true;
}

// The summary written the plain way; returns the message of a line that did not fit, or
// null.
const char* PlainSummary(const GeneArray& genes, std::size_t bufferSize, std::string& out) {
    for (const GeneStruct& gene : genes) {
        if (gene.IsNonCoding()) {
            continue;  // no summary lines
        }
        // The name may hold any byte, NUL included, so it is put in as it is.
        std::string geneLine = "#" + gene.m_strName;
        char rest[100];
        std::snprintf(rest, sizeof rest, "   FL: %d bp   NE: %d   NI: %d\n", gene.m_nFullLength,
                      static_cast<int>(gene.m_ExonList.size()),
                      static_cast<int>(gene.m_IntronList.size()));
        geneLine += rest;
        if (geneLine.size() + 1 > bufferSize) {
            return "Writing gene structure array error!";
        }
        geneLine.pop_back();
        out += geneLine + "\r\n";
        out += "    St               Ed               L           P\r\n";
        for (const Exon& e : gene.m_ExonList) {
            if (!AppendLine(out, bufferSize, "E:  %-15d  %-15d  %-10d\n", e.m_nStart, e.m_nEnd,
                            e.m_nLength)) {
                return "Writing exon list error!";
            }
        }
        for (const Intron& i : gene.m_IntronList) {
            if (!AppendLine(out, bufferSize, "I:  %-15d  %-15d  %-10d  %d\n", i.m_nStart, i.m_nEnd,
                            i.m_nLength, i.m_nPhase)) {
                return "Writing intron list error!";
            }
        }
        out += "\r\n";
    }
    return nullptr;
}

void CheckSummary(const GeneArray& genes, std::size_t bufferSize) {
    const SummaryText summary = SummaryWriter::Format(genes, bufferSize);
    std::string expected;
    const char* const error = PlainSummary(genes, bufferSize, expected);
    const bool sameError = (error == nullptr) == (summary.error == nullptr) &&
                           (error == nullptr || std::strcmp(error, summary.error) == 0);
    if (!sameError || summary.View() != expected) {
        std::size_t at = 0;
        const std::string_view got = summary.View();
        while (at < got.size() && at < expected.size() && got[at] == expected[at]) {
            ++at;
        }
        std::fprintf(stderr,
                     "summary differs (line buffer %zu) at byte %zu of %zu/%zu; error %s/%s\n",
                     bufferSize, at, got.size(), expected.size(),
                     summary.error ? summary.error : "none", error ? error : "none");
        std::abort();
    }
}

}  // namespace

int Run(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    GeneArray genes;
    CollectingMessageSink messages;
    ParseRecords(text, genes, messages);
    for (const GeneStruct& gene : genes) {
        if (gene.IsNonCoding()) {
            CheckNonCoding(gene);
        } else {
            CheckGene(gene);
        }
    }
    CheckSummary(genes, SummaryWriter::kLineBufferSize);
    // A short line buffer reaches the exon and intron line messages too.
    CheckSummary(genes, 30 + size % 40);
    return 0;
}

}  // namespace qv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return qv::fuzz::Run(data, size);
}
