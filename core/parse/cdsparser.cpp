/*
 * Turns gene records, fed one line at a time, into genes appended to the caller's array. A header
 * opens a record, and its location lines collect exons in two lists, m_headExons and m_tailExons;
 * nothing reaches the array until the location is complete, when the lists are joined and
 * DeriveIntrons checks the result. An mRNA line runs through the same steps again and ends in
 * CompleteMrna, which either extends the last gene or appends a non-coding one. Lines must come in
 * text order, with Finish after the last, because flags carry the record's state from line to
 * line.
 */
#include "parse/cdsparser.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "parse/introns.h"
#include "parse/rangerule.h"

namespace qv {

namespace {

constexpr std::string_view kJoin = "join";
constexpr std::string_view kComplement = "complement";
constexpr std::string_view kMrna = "mRNA";

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view TrimLeft(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) {
        ++i;
    }
    return text.substr(i);
}

std::string_view Trim(std::string_view text) {
    text = TrimLeft(text);
    std::size_t n = text.size();
    while (n > 0 && IsSpace(text[n - 1])) {
        --n;
    }
    return text.substr(0, n);
}

// Drops a keyword already matched, then the spaces and brackets that open its list.
std::string_view SkipKeyword(std::string_view text, std::string_view keyword) {
    text.remove_prefix(keyword.size());
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '(')) {
        ++i;
    }
    return text.substr(i);
}

// Counterpart of SkipKeyword for a range with its own keyword: "complement(30..40)" is "30..40)"
// after SkipKeyword and "30..40" after this.
std::string_view TrimClosing(std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == ')')) {
        --n;
    }
    return text.substr(0, n);
}

// Whether the CDS is the exons cut to the CDS's span: it starts and ends inside exons and
// every CDS intron is an intron of the transcript. Both lists run in the same direction.
bool CdsWithinExons(const std::vector<Exon>& cds, const std::vector<Exon>& exons, bool complement) {
    // Positions along the transcript, so that both directions compare the same way.
    const auto along = [complement](int x) {
        // Widened before the sign changes, so that even the lowest int can be negated without
        // overflow.
        return complement ? -std::int64_t{x} : std::int64_t{x};
    };
    // Needs a CDS with at least one exon; CompleteMrna gets here only for a gene that was appended
    // with its exons.
    const std::int64_t first = along(cds.front().m_nStart);
    const std::int64_t last = along(cds.back().m_nEnd);
    std::size_t k = 0;
    for (const Exon& exon : exons) {
        // Each exon is cut to the CDS's span and must then equal the next CDS exon. With exons
        // 100..200 and 300..400 and CDS 150..200,300..350, the cuts are 150..200 and 300..350, so
        // both match.
        const std::int64_t lo = std::max(along(exon.m_nStart), first);
        const std::int64_t hi = std::min(along(exon.m_nEnd), last);
        // The exon lies wholly before or after the CDS: it is all UTR and has no CDS exon to
        // match.
        if (lo > hi) {
            continue;
        }
        // The size test comes first: an exon inside the span with no CDS exon left must not read
        // past the end of cds.
        if (k == cds.size() || along(cds[k].m_nStart) != lo || along(cds[k].m_nEnd) != hi) {
            return false;
        }
        ++k;
    }
    // CDS exons left unmatched lie outside the transcript's exons.
    return k == cds.size();
}

// The intron derivation's messages, which name no line, said about the line that closed
// the record.
class AtLine final : public MessageSink {
public:
    AtLine(MessageSink& inner, std::size_t line) : m_inner(inner), m_line(line) {}
    void Show(std::string_view text) override { m_inner.ShowAt(m_line, text); }

private:
    MessageSink& m_inner;
    std::size_t m_line;
};

}  // namespace

CdsParser::CdsParser(GeneArray& genes, MessageSink& messages)
    : m_genes(genes), m_messages(messages) {}

bool CdsParser::ReadLine(std::string_view line, std::size_t lineNumber) {
    line = Trim(line);
    if (line.empty()) {
        // Blank lines change no state, so they may stand inside a record.
        return true;
    }
    if (line.front() == '>') {
        if (m_bGeneOpen) {
            DiscardUnfinishedGene();
        }
        const std::string_view name = TrimLeft(line.substr(1));
        if (name.empty()) {
            m_messages.ShowAt(lineNumber,
                              "Non-name gene skipped in Ln " + std::to_string(lineNumber));
            return true;
        }
        OpenGene(name, lineNumber);
        return true;
    }
    if (m_bGeneOpen && !m_bMrna && !m_bKeywordSeen && m_headExons.empty() && m_tailExons.empty() &&
        IsMrnaLine(line)) {
        // The record's first location line gives exons, not a CDS: a non-coding transcript.
        const std::size_t headerLine = m_nHeaderLine;
        const bool opened = OpenMrna(line, lineNumber);
        m_nHeaderLine = headerLine;
        return opened;
    }
    if (!m_bGeneOpen) {
        // The CDS before has closed its record, so an mRNA line is accepted here only while
        // m_bMrnaAllowed is set.
        if (m_bMrnaAllowed && IsMrnaLine(line)) {
            return OpenMrna(line, lineNumber);
        }
        return true;  // location lines outside a record are ignored
    }
    return ReadLocationLine(line, lineNumber);
}

// The keyword must be a whole word: "mRNA" alone, with its location on later lines, or "mRNA" and
// white space. "mRNA1" does not match.
bool CdsParser::IsMrnaLine(std::string_view line) {
    return line.starts_with(kMrna) && (line.size() == kMrna.size() || IsSpace(line[kMrna.size()]));
}

bool CdsParser::OpenMrna(std::string_view line, std::size_t lineNumber) {
    // Read before m_bGeneOpen is set below: a record still open has no CDS yet, so these exons are
    // a gene of their own.
    m_bNonCoding = m_bGeneOpen;
    m_bMrnaAllowed = false;
    m_bGeneOpen = true;
    m_bMrna = true;
    m_nMrnaLine = lineNumber;
    // The CDS's exons are still in the lists after CompleteGene; left there, they would be counted
    // as exons of the transcript.
    StartLocation();
    line = TrimLeft(line.substr(kMrna.size()));
    return line.empty() || ReadLocationLine(line, lineNumber);
}

// Expects a trimmed line that is not empty, as it looks at the first and last characters. Without
// a final ')' the line is either a whole single range or part of a list that goes on; with one, it
// closes the record.
bool CdsParser::ReadLocationLine(std::string_view line, std::size_t lineNumber) {
    if (line.back() != ')') {
        // A leading number means a single range only before any keyword; after one it continues
        // the list.
        if (IsDigit(line.front()) && !m_bKeywordSeen) {
            return ReadSingleRange(line, lineNumber);
        }
        if (!IsDigit(line.front())) {
            m_bKeywordSeen = true;
            if (!ApplyKeyword(line, lineNumber)) {
                return false;
            }
        }
        return ReadRangeList(line, lineNumber);
    }

    while (!line.empty() && line.back() == ')') {
        line.remove_suffix(1);
    }
    // A line of brackets alone adds no ranges and just closes the record with the exons read so
    // far.
    if (!line.empty()) {
        if (!IsDigit(line.front())) {
            m_bKeywordSeen = true;
            if (!ApplyKeyword(line, lineNumber)) {
                return false;
            }
        }
        if (!ReadRangeList(line, lineNumber)) {
            return false;
        }
    }
    return CompleteGene(lineNumber);
}

void CdsParser::StartLocation() {
    m_bKeywordSeen = false;
    m_bJoinSeen = false;
    m_bComplement = false;
    m_bPerExonComplement = false;
    m_headExons.clear();
    m_tailExons.clear();
}

// Without this call a last record lacking its ')' would disappear without a message, as no header
// follows to discard it.
void CdsParser::Finish() {
    if (m_bGeneOpen) {
        DiscardUnfinishedGene();
    }
}

void CdsParser::OpenGene(std::string_view name, std::size_t lineNumber) {
    m_strName.assign(name);
    // From here on an mRNA line belongs to the new record, no longer to the gene before it.
    m_bMrnaAllowed = false;
    m_bMrna = false;
    m_bNonCoding = false;
    m_nHeaderLine = lineNumber;
    m_bGeneOpen = true;
    StartLocation();
}

void CdsParser::DiscardUnfinishedGene() {
    m_bGeneOpen = false;
    if (m_bMrna && !m_bNonCoding) {
        // The gene itself is complete: it stays, drawn from its CDS.
        m_bMrna = false;
        m_messages.ShowAt(m_nMrnaLine, m_strName + ": mRNA without end ')' skipped");
        return;
    }
    m_bMrna = false;
    m_bNonCoding = false;
    // Said about the header: the record to mend starts there.
    m_messages.ShowAt(m_nHeaderLine,
                      m_strName + ": Null gene or invalid gene (no end ')') skipped");
}

bool CdsParser::ReadSingleRange(std::string_view line, std::size_t lineNumber) {
    const std::optional<ExonRange> range = ReadRange(line);
    if (!range) {
        Fail(": Exon data reading error in Ln ", lineNumber, line);
        return false;
    }
    if (m_bMrna) {
        m_tailExons.emplace_back(range->a, range->b, range->length);
        return CompleteMrna(lineNumber, false);
    }
    // A lone exon has no introns to derive, so the gene is complete without CompleteGene and its
    // span is the range's length.
    GeneStruct& gene = m_genes.emplace_back();
    gene.m_strName = m_strName;
    gene.m_ExonList.emplace_back(range->a, range->b, range->length);
    gene.m_nExonCount = 1;
    gene.m_nFullLength = range->length;
    m_bGeneOpen = false;
    m_bMrnaAllowed = true;
    m_bCdsComplement = false;
    return true;
}

// Moves line past its keywords to the first range. In the per-range form "complement" is left in
// place, because ReadRangeToken expects it on every range.
bool CdsParser::ApplyKeyword(std::string_view& line, std::size_t lineNumber) {
    if (line.starts_with(kJoin)) {
        // After a "complement(" on an earlier line, this join is the inner one of
        // complement(join(...)) and must not switch on the per-range form.
        if (!m_bComplement) {
            m_bJoinSeen = true;
        }
        line = SkipKeyword(line, kJoin);
        // join(complement(..),complement(..)): every range carries its own keyword.
        if (line.starts_with(kComplement)) {
            if (!StartPerExonComplement(line, lineNumber)) {
                return false;
            }
        }
        return true;
    }
    if (line.starts_with(kComplement)) {
        if (m_bJoinSeen) {
            // A join( on an earlier line: this line's ranges carry their own keyword.
            return StartPerExonComplement(line, lineNumber);
        }
        m_bComplement = true;
        line = SkipKeyword(line, kComplement);
        if (line.starts_with(kJoin)) {
            line = SkipKeyword(line, kJoin);
        }
        return true;
    }
    Fail(": Data format error in Ln ", lineNumber, line);
    return false;
}

// Runs again for each further line of such a list that begins with "complement"; m_bComplement is
// set by then, so the exons already read are not taken for forward ones.
bool CdsParser::StartPerExonComplement(std::string_view line, std::size_t lineNumber) {
    // Ranges read forward before this point would make one gene run both ways.
    if (!m_bComplement && !(m_headExons.empty() && m_tailExons.empty())) {
        Fail(": Complement data error in Ln ", lineNumber, line);
        return false;
    }
    m_bComplement = true;
    m_bPerExonComplement = true;
    return true;
}

// A comma at the end of the line leaves pos at the line's size, so a list broken after a comma
// gives no empty last range.
bool CdsParser::ReadRangeList(std::string_view line, std::size_t lineNumber) {
    std::size_t pos = 0;
    while (pos < line.size()) {
        const std::size_t comma = line.find(',', pos);
        if (comma == std::string_view::npos) {
            break;
        }
        if (!ReadRangeToken(line.substr(pos, comma - pos), lineNumber)) {
            return false;
        }
        pos = comma + 1;
    }
    if (pos < line.size()) {
        return ReadRangeToken(line.substr(pos), lineNumber);
    }
    return true;
}

bool CdsParser::ReadRangeToken(std::string_view token, std::size_t lineNumber) {
    token = TrimLeft(token);
    if (m_bPerExonComplement) {
        if (!token.starts_with(kComplement)) {
            Fail(": Complement data error in Ln ", lineNumber, token);
            return false;
        }
        token = TrimClosing(SkipKeyword(token, kComplement));
    }
    const std::optional<ExonRange> range = ReadRange(token);
    if (!range) {
        Fail(": Exon data reading error in Ln ", lineNumber, token);
        return false;
    }
    // Both complement forms end in transcription order. complement(join(10..20,30..40)) puts
    // (20,10),(40,30) in the head list, which is read backwards later;
    // join(complement(30..40),complement(10..20)) puts (40,30),(20,10) straight in the tail list.
    if (!m_bComplement) {
        m_tailExons.emplace_back(range->a, range->b, range->length);
    } else if (m_bPerExonComplement) {
        m_tailExons.emplace_back(range->b, range->a, range->length);
    } else {
        m_headExons.emplace_back(range->b, range->a, range->length);
    }
    return true;
}

bool CdsParser::CompleteGene(std::size_t lineNumber) {
    // Kept before the flags are cleared, since the strand is still needed for the introns and for
    // a later mRNA line.
    const bool complement = m_bComplement;
    m_bGeneOpen = false;
    m_bComplement = false;
    m_bPerExonComplement = false;
    if (m_bMrna) {
        return CompleteMrna(lineNumber, complement);
    }
    const std::size_t exonCount = m_headExons.size() + m_tailExons.size();
    // "join()" ends here, for example. The record is skipped but reading goes on, and
    // m_bMrnaAllowed stays false.
    if (exonCount == 0) {
        m_messages.ShowAt(lineNumber, m_strName + ": Null gene (no exons) skipped");
        return true;
    }

    // Built in place; a gene that fails its introns is taken back out.
    GeneStruct& gene = m_genes.emplace_back();
    gene.m_strName = m_strName;
    gene.m_ExonList.reserve(exonCount);
    gene.m_ExonList.insert(gene.m_ExonList.end(), m_headExons.rbegin(), m_headExons.rend());
    gene.m_ExonList.insert(gene.m_ExonList.end(), m_tailExons.begin(), m_tailExons.end());
    gene.m_nExonCount = static_cast<int>(exonCount);
    AtLine messages(m_messages, lineNumber);
    if (!DeriveIntrons(gene, complement, messages)) {
        m_genes.pop_back();
        return false;
    }
    // Set only once the gene is certain to stay, because CompleteMrna takes the last gene of the
    // array as the one its exons belong to.
    m_bMrnaAllowed = true;
    m_bCdsComplement = complement;
    return true;
}

bool CdsParser::CompleteMrna(std::size_t lineNumber, bool complement) {
    const bool nonCoding = m_bNonCoding;
    m_bNonCoding = false;
    m_bGeneOpen = false;
    m_bMrna = false;
    m_bComplement = false;
    m_bPerExonComplement = false;
    const std::size_t exonCount = m_headExons.size() + m_tailExons.size();
    if (exonCount == 0) {
        m_messages.ShowAt(lineNumber, m_strName + ": Null mRNA (no exons) skipped");
        return true;
    }
    // The exons go through the CDS's own checks, on a gene of their own.
    GeneStruct transcript;
    transcript.m_strName = m_strName;
    transcript.m_ExonList.reserve(exonCount);
    transcript.m_ExonList.insert(transcript.m_ExonList.end(), m_headExons.rbegin(),
                                 m_headExons.rend());
    transcript.m_ExonList.insert(transcript.m_ExonList.end(), m_tailExons.begin(),
                                 m_tailExons.end());
    AtLine messages(m_messages, lineNumber);
    // A failure here stops the reading, but a CDS gene appended earlier stays in the array without
    // transcript exons.
    if (!DeriveIntrons(transcript, complement, messages)) {
        return false;
    }
    if (nonCoding) {
        // Exons alone: no CDS exons, no CDS introns; the span is the exons'.
        GeneStruct& gene = m_genes.emplace_back();
        gene.m_strName = m_strName;
        gene.m_nFullLength = transcript.m_nFullLength;
        gene.m_TranscriptExons = std::move(transcript.m_ExonList);
        return true;
    }
    GeneStruct& gene = m_genes.back();
    // The strands are compared first, as CdsWithinExons reads both lists in one direction.
    if (complement != m_bCdsComplement ||
        !CdsWithinExons(gene.m_ExonList, transcript.m_ExonList, complement)) {
        m_messages.ShowAt(lineNumber,
                          m_strName + ": CDS not within the mRNA exons; drawn from the CDS alone");
        return true;
    }
    gene.m_TranscriptExons = std::move(transcript.m_ExonList);
    return true;
}

// Closes the record and reports the text at fault; callers then return false. No gene has to be
// taken back, since the exons are still only in the two lists.
void CdsParser::Fail(const char* what, std::size_t lineNumber, std::string_view at) {
    m_bGeneOpen = false;
    m_bMrna = false;
    m_bNonCoding = false;
    std::string text = m_strName;
    text += what;
    text += std::to_string(lineNumber);
    text += " At ";
    text += at;
    m_messages.ShowAt(lineNumber, text);
}

}  // namespace qv
