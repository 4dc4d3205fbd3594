#include "parse/summarywriter.h"

#include "fileio/savefile.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace qv {

namespace {

constexpr std::string_view kColumnHeader =
    "    St               Ed               L           P\r\n";
// Widest "%d": "-2147483648".
constexpr std::size_t kMaxIntChars = 11;
constexpr std::size_t kGeneLineFixed = 1 + 7 + 10 + 7 + 3 * kMaxIntChars + 2;
// "   5'UTR: n bp   3'UTR: n bp", with UTR lengths asked for.
constexpr std::size_t kUtrFixed = 10 + 13 + 3 + 2 * 20;
constexpr std::size_t kLineEndChars = 2;
constexpr std::size_t kBlankLine = kLineEndChars;

// Exon and intron lines with every number inside its field ("%-15d" takes any int,
// "%-10d" any length of 0 or more, "%d" a one-digit phase) have fixed columns: the
// line is its template with the digits written over the spaces.
constexpr std::string_view kExonTemplate = "E:                                              \r\n";
constexpr std::string_view kIntronTemplate =
    "I:                                                 \r\n";
constexpr std::size_t kStartColumn = 4;
constexpr std::size_t kEndColumn = 21;
constexpr std::size_t kLengthColumn = 38;
constexpr std::size_t kPhaseColumn = 50;
static_assert(kExonTemplate.size() == 50 && kIntronTemplate.size() == 53);
// A line of the general form: up to 11 characters in each field.
constexpr std::size_t kExonLineMax = 4 + 15 + 2 + 15 + 2 + kMaxIntChars + 2;
constexpr std::size_t kIntronLineMax = 4 + 15 + 2 + 15 + 2 + kMaxIntChars + 2 + kMaxIntChars + 2;

bool IsPathSeparator(char c) {
#ifdef _WIN32
    return c == '\\' || c == '/';
#else
    return c == '/';
#endif
}

char* Put(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

unsigned DecimalDigits(std::uint32_t value) {
    constexpr std::uint32_t kPowers[] = {0,      10,      100,      1000,      10000,
                                         100000, 1000000, 10000000, 100000000, 1000000000};
    // log10 from log2, then one correction step (the first power is 0 so that 0 has a
    // digit of its own).
    const unsigned guess = (static_cast<unsigned>(std::bit_width(value | 1)) * 1233) >> 12;
    return guess + 1 - (value < kPowers[guess] ? 1 : 0);
}

// The digits of value, count of them, written from out onwards.
void PutDigits(char* out, std::uint32_t value, unsigned count) {
    char* p = out + count;
    while (value >= 100) {
        p -= 2;
        std::memcpy(p, kDigitPairs + std::size_t{2} * (value % 100), 2);
        value /= 100;
    }
    if (value >= 10) {
        std::memcpy(p - 2, kDigitPairs + std::size_t{2} * value, 2);
    } else {
        p[-1] = static_cast<char>('0' + value);
    }
}

char* PutInt(char* out, int value) {
    std::uint32_t magnitude = static_cast<std::uint32_t>(value);
    if (value < 0) {
        *out++ = '-';
        magnitude = 0u - magnitude;
    }
    const unsigned count = DecimalDigits(magnitude);
    PutDigits(out, magnitude, count);
    return out + count;
}

// "%-<width>d": the number, then spaces up to width; a longer number is written whole.
char* PutIntLeft(char* out, int value, std::size_t width) {
    char* end = PutInt(out, value);
    const std::size_t written = static_cast<std::size_t>(end - out);
    if (written < width) {
        std::memset(end, ' ', width - written);
        end += width - written;
    }
    return end;
}

char* PutLineEnd(char* out) {
    out[0] = '\r';
    out[1] = '\n';
    return out + 2;
}

// A formatted line with its "\n" and ending zero must fit the buffer; the CR that text
// mode adds on writing does not count.
bool Fits(std::size_t lineChars, std::size_t lineBufferSize) {
    return lineChars - 1 + 1 <= lineBufferSize;
}

// Eight decimal digits of value (below 10^8, leading zeros included), the first byte
// the most significant: the halves, quarters and eighths are split side by side in the
// lanes of one word.
std::uint64_t EightDigits(std::uint32_t value) {
    const std::uint64_t halves = (value / 10000) | (std::uint64_t{value % 10000} << 32);
    // x / 100 for x below 10^4 and x / 10 for x below 100, by multiplying.
    const std::uint64_t hundreds = ((halves * 10486) >> 20) & 0x0000007F0000007F;
    const std::uint64_t quarters = hundreds | ((halves - hundreds * 100) << 16);
    const std::uint64_t tens = ((quarters * 103) >> 10) & 0x000F000F000F000F;
    const std::uint64_t digits = tens | ((quarters - tens * 10) << 8);
    return digits + 0x3030303030303030;
}

// Bytes the field writes at most: a sign and ten digits.
constexpr std::size_t kFieldStore = 11;

// "%d" into a field that holds spaces already. Only stores, a few bytes wide: the
// number's top two digits, then its last eight, each shifted in a register so that
// leading zeros drop out and spaces take their place behind the number.
void PutIntInSpaces(char* out, int value) {
    std::uint32_t magnitude = static_cast<std::uint32_t>(value);
    if (value < 0) {
        *out++ = '-';
        magnitude = 0u - magnitude;
    }
    const unsigned count = DecimalDigits(magnitude);
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kSpaces = 0x2020202020202020;
        const unsigned top = count > 8 ? count - 8 : 0;  // digits above the last eight
        const unsigned pair = 2 * (magnitude / 100000000);
        const std::uint32_t topDigits =
            static_cast<unsigned char>(kDigitPairs[pair]) |
            (std::uint32_t{static_cast<unsigned char>(kDigitPairs[pair + 1])} << 8);
        const std::uint16_t topField =
            static_cast<std::uint16_t>((topDigits >> (8 * (2 - top))) | (0x2020u << (8 * top)));
        const unsigned drop = 8 * (8 - (count - top));  // leading zeros of the last eight
        const std::uint64_t lowField =
            (EightDigits(magnitude % 100000000) >> drop) | (kSpaces << 1 << (63 - drop));
        std::memcpy(out, &topField, 2);
        std::memcpy(out + top, &lowField, 8);
    } else {
        PutDigits(out, magnitude, count);
    }
}

// Exon and intron lines write up to this many bytes past their end.
constexpr std::size_t kLineSlack = kFieldStore;

char* PutExonLine(char* out, const Exon& exon) {
    if (exon.m_nLength < 0) {
        out = Put(out, "E:  ");
        out = PutIntLeft(out, exon.m_nStart, 15);
        out = Put(out, "  ");
        out = PutIntLeft(out, exon.m_nEnd, 15);
        out = Put(out, "  ");
        out = PutIntLeft(out, exon.m_nLength, 10);
        return PutLineEnd(out);
    }
    Put(out, kExonTemplate);
    PutIntInSpaces(out + kStartColumn, exon.m_nStart);
    PutIntInSpaces(out + kEndColumn, exon.m_nEnd);
    PutIntInSpaces(out + kLengthColumn, exon.m_nLength);
    return PutLineEnd(out + kExonTemplate.size() - kLineEndChars);
}

char* PutIntronLine(char* out, const Intron& intron) {
    if (intron.m_nLength < 0 || intron.m_nPhase < 0 || intron.m_nPhase > 9) {
        out = Put(out, "I:  ");
        out = PutIntLeft(out, intron.m_nStart, 15);
        out = Put(out, "  ");
        out = PutIntLeft(out, intron.m_nEnd, 15);
        out = Put(out, "  ");
        out = PutIntLeft(out, intron.m_nLength, 10);
        out = Put(out, "  ");
        out = PutInt(out, intron.m_nPhase);
        return PutLineEnd(out);
    }
    Put(out, kIntronTemplate);
    PutIntInSpaces(out + kStartColumn, intron.m_nStart);
    PutIntInSpaces(out + kEndColumn, intron.m_nEnd);
    PutIntInSpaces(out + kLengthColumn, intron.m_nLength);
    out[kPhaseColumn] = static_cast<char>('0' + intron.m_nPhase);
    return PutLineEnd(out + kIntronTemplate.size() - kLineEndChars);
}

// The bases of the transcript's exons before the CDS (5') and after it (3').
std::pair<std::int64_t, std::int64_t> UtrLengths(const GeneStruct& gene) {
    const std::vector<Exon>& exons = gene.m_TranscriptExons;
    const bool complement = exons.size() > 1 ? exons.front().m_nStart > exons.back().m_nStart
                                             : exons.front().m_nStart > exons.front().m_nEnd;
    const auto along = [complement](int x) {
        return complement ? -std::int64_t{x} : std::int64_t{x};
    };
    const std::int64_t first = along(gene.m_ExonList.front().m_nStart);
    const std::int64_t last = along(gene.m_ExonList.back().m_nEnd);
    std::int64_t five = 0;
    std::int64_t three = 0;
    for (const Exon& exon : exons) {
        const std::int64_t lo = along(exon.m_nStart);
        const std::int64_t hi = along(exon.m_nEnd);
        five += std::max<std::int64_t>(0, std::min(hi, first - 1) - lo + 1);
        three += std::max<std::int64_t>(0, hi - std::max(lo, last + 1) + 1);
    }
    return {five, three};
}

char* PutInt64(char* out, std::int64_t value) {
    const int written = std::snprintf(out, 21, "%lld", static_cast<long long>(value));
    return out + written;
}

char* PutGeneLine(char* out, const GeneStruct& gene, bool utrLengths) {
    out = Put(out, "#");
    out = Put(out, gene.m_strName);
    out = Put(out, "   FL: ");
    out = PutInt(out, gene.m_nFullLength);
    out = Put(out, " bp   NE: ");
    out = PutInt(out, static_cast<int>(gene.m_ExonList.size()));
    out = Put(out, "   NI: ");
    out = PutInt(out, static_cast<int>(gene.m_IntronList.size()));
    if (utrLengths && !gene.m_TranscriptExons.empty() && !gene.m_ExonList.empty()) {
        const auto [five, three] = UtrLengths(gene);
        out = Put(out, "   5'UTR: ");
        out = PutInt64(out, five);
        out = Put(out, " bp   3'UTR: ");
        out = PutInt64(out, three);
        out = Put(out, " bp");
    }
    return PutLineEnd(out);
}

// The most a gene's lines can take.
std::size_t GeneCapacity(const GeneStruct& gene) {
    return kGeneLineFixed + kUtrFixed + gene.m_strName.size() + kColumnHeader.size() +
           gene.m_ExonList.size() * kExonLineMax + gene.m_IntronList.size() * kIntronLineMax +
           kBlankLine;
}

// Formats the genes line by line into out, which hands out room for the next lines
// (Room(n): at least n bytes at the returned pointer; Commit(end): they end there). Stops
// at a line that does not fit the line buffer and returns its message, or null; also
// stops, returning null, when out reports a failure (Room gives null).
template <class Output>
const char* FormatGenes(const GeneArray& genes, std::size_t lineBufferSize, Output& out,
                        bool utrLengths) {
    const bool exonLinesFit = Fits(kExonTemplate.size(), lineBufferSize);
    const bool intronLinesFit = Fits(kIntronTemplate.size(), lineBufferSize);
    for (const GeneStruct& gene : genes) {
        if (gene.IsNonCoding()) {
            continue;  // the summary is of coding sequences
        }
        char* p =
            out.Room(kGeneLineFixed + kUtrFixed + gene.m_strName.size() + kColumnHeader.size());
        if (p == nullptr) {
            return nullptr;
        }
        char* const geneLine = p;
        p = PutGeneLine(p, gene, utrLengths);
        if (!Fits(static_cast<std::size_t>(p - geneLine), lineBufferSize)) {
            out.Commit(geneLine);
            return "Writing gene structure array error!";
        }
        p = Put(p, kColumnHeader);
        out.Commit(p);

        // A run of exon lines at a time, as many as the room asked for holds.
        constexpr std::size_t kRun = 256;
        const std::vector<Exon>& exons = gene.m_ExonList;
        for (std::size_t i = 0; i < exons.size();) {
            const std::size_t n = std::min(kRun, exons.size() - i);
            p = out.Room(n * kExonLineMax + kLineSlack);
            if (p == nullptr) {
                return nullptr;
            }
            for (std::size_t k = 0; k < n; ++k, ++i) {
                char* const line = p;
                p = PutExonLine(p, exons[i]);
                if (!(exonLinesFit && exons[i].m_nLength >= 0) &&
                    !Fits(static_cast<std::size_t>(p - line), lineBufferSize)) {
                    out.Commit(line);
                    return "Writing exon list error!";
                }
            }
            out.Commit(p);
        }
        const std::vector<Intron>& introns = gene.m_IntronList;
        for (std::size_t i = 0; i < introns.size();) {
            const std::size_t n = std::min(kRun, introns.size() - i);
            p = out.Room(n * kIntronLineMax + kLineSlack);
            if (p == nullptr) {
                return nullptr;
            }
            for (std::size_t k = 0; k < n; ++k, ++i) {
                char* const line = p;
                p = PutIntronLine(p, introns[i]);
                const Intron& intron = introns[i];
                const bool fixed =
                    intron.m_nLength >= 0 && intron.m_nPhase >= 0 && intron.m_nPhase <= 9;
                if (!(intronLinesFit && fixed) &&
                    !Fits(static_cast<std::size_t>(p - line), lineBufferSize)) {
                    out.Commit(line);
                    return "Writing intron list error!";
                }
            }
            out.Commit(p);
        }
        p = out.Room(kBlankLine);
        if (p == nullptr) {
            return nullptr;
        }
        out.Commit(PutLineEnd(p));
    }
    return nullptr;
}

// One buffer large enough for every line.
class WholeTextOutput {
public:
    explicit WholeTextOutput(char* begin) : m_begin(begin), m_end(begin) {}
    char* Room(std::size_t) { return m_end; }
    void Commit(char* end) { m_end = end; }
    std::size_t Size() const { return static_cast<std::size_t>(m_end - m_begin); }

private:
    char* m_begin;
    char* m_end;
};

// A reusable buffer of a few hundred kilobytes handed to the file whenever it fills: the
// summary never sits in memory whole, and the copy into the file comes from the cache.
class ChunkedFileOutput {
public:
    static constexpr std::size_t kChunkSize = std::size_t{1} << 18;

    explicit ChunkedFileOutput(SaveFile& file)
        : m_file(file), m_buffer(kChunkSize), m_end(m_buffer.data()) {}

    char* Room(std::size_t n) {
        if (static_cast<std::size_t>(m_buffer.data() + m_buffer.size() - m_end) < n) {
            if (!Flush()) {
                return nullptr;
            }
            if (m_buffer.size() < n) {
                // A gene line with a name longer than the buffer.
                m_buffer.resize(n);
                m_end = m_buffer.data();
            }
        }
        return m_end;
    }
    void Commit(char* end) { m_end = end; }
    bool Flush() {
        const bool ok = m_file.Append(
            std::string_view(m_buffer.data(), static_cast<std::size_t>(m_end - m_buffer.data())));
        m_end = m_buffer.data();
        return ok;
    }

private:
    SaveFile& m_file;
    std::vector<char> m_buffer;
    char* m_end;
};

}  // namespace

std::string SummaryWriter::SummaryPathFor(std::string_view documentPath) {
    std::size_t fileStart = documentPath.size();
    while (fileStart > 0 && !IsPathSeparator(documentPath[fileStart - 1])) {
        --fileStart;
    }
    const std::string_view folder = documentPath.substr(0, fileStart);
    const std::string_view file = documentPath.substr(fileStart);
    std::string path(folder);
    const std::size_t dot = file.rfind('.');
    if (dot != std::string_view::npos) {
        path += file.substr(0, dot);
        path += "_sum";
        path += file.substr(dot);
    } else if (!file.empty()) {
        path += file;
        path += "_sum.txt";
    } else {
        path += "Quorvel_sum.txt";
    }
    return path;
}

SummaryText SummaryWriter::Format(const GeneArray& genes, std::size_t lineBufferSize,
                                  bool utrLengths) {
    SummaryText text;
    FormatInto(genes, text, lineBufferSize, utrLengths);
    return text;
}

void SummaryWriter::FormatInto(const GeneArray& genes, SummaryText& text,
                               std::size_t lineBufferSize, bool utrLengths) {
    std::size_t capacity = kLineSlack;
    for (const GeneStruct& gene : genes) {
        capacity += GeneCapacity(gene);
    }
    if (text.bytes == nullptr || text.capacity < capacity) {
        text.bytes = std::make_unique_for_overwrite<char[]>(capacity);
        text.capacity = capacity;
    }
    WholeTextOutput out(text.bytes.get());
    text.error = FormatGenes(genes, lineBufferSize, out, utrLengths);
    text.size = out.Size();
}

bool SummaryWriter::Write(const GeneArray& genes, std::string_view documentPath,
                          MessageSink& messages, bool utrLengths) {
    return WriteFile(genes, SummaryPathFor(documentPath), messages, utrLengths);
}

bool SummaryWriter::WriteFile(const GeneArray& genes, const std::string& path,
                              MessageSink& messages, bool utrLengths) {
    SaveFile file;
    if (!file.Open(path)) {
        messages.Show(path + " cannot be opened!");
        return false;
    }
    ChunkedFileOutput out(file);
    const char* const error = FormatGenes(genes, kLineBufferSize, out, utrLengths);
    if (error != nullptr) {
        // No summary rather than part of one: the old summary stays as it was.
        file.Discard();
        messages.Show(error);
        return false;
    }
    if (!out.Flush() || !file.Commit()) {
        // The system's reason (a full disk) on a second line.
        messages.Show(path + " cannot be written!" +
                      (file.Error().empty() ? "" : "\n" + file.Error()));
        return false;
    }
    ReportLeftOut(genes, messages);
    return true;
}

std::size_t SummaryWriter::NonCodingCount(const GeneArray& genes) {
    return static_cast<std::size_t>(std::count_if(
        genes.begin(), genes.end(), [](const GeneStruct& gene) { return gene.IsNonCoding(); }));
}

void SummaryWriter::ReportLeftOut(const GeneArray& genes, MessageSink& messages) {
    ReportLeftOut(NonCodingCount(genes), messages);
}

void SummaryWriter::ReportLeftOut(std::size_t count, MessageSink& messages) {
    if (count == 1) {
        messages.Show("1 non-coding record left out of the summary");
    } else if (count > 1) {
        messages.Show(std::to_string(count) + " non-coding records left out of the summary");
    }
}

}  // namespace qv
