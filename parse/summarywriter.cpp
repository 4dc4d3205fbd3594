/*
 * Writes the genes of a document as a text table next to the document itself. Write derives the
 * path, opens the file, lets Format lay out the whole table in one memory block, and writes that
 * block at once. Format reserves the worst-case size up front, and the small Put helpers then
 * advance a bare pointer without bounds checks, so the size constants and the line layouts must
 * change together.
 */
#include "parse/summarywriter.h"

#include <charconv>
#include <cstdio>
#include <cstring>

namespace qv {

namespace {

// The headings stand over the columns laid out in Format; a changed column width there needs the
// same change here.
constexpr std::string_view kColumnHeader =
    "    St               Ed               L           P\r\n";
// Widest "%d": "-2147483648".
constexpr std::size_t kMaxIntChars = 11;
// The prefix, two padded columns, the length and CR LF with their gaps: 51 bytes at most. The
// length counts as 11, not its padded 10, because PutIntLeft writes longer numbers whole.
constexpr std::size_t kExonLineMax = 4 + 15 + 2 + 15 + 2 + kMaxIntChars + 2;
constexpr std::size_t kIntronLineMax = 4 + 15 + 2 + 15 + 2 + kMaxIntChars + 2 + kMaxIntChars + 2;
// The literal pieces of the gene line in order ("#", "   FL: ", " bp   NE: ", "   NI: "), three
// numbers and CR LF, 60 bytes in all; the name is added per gene.
constexpr std::size_t kGeneLineFixed = 1 + 7 + 10 + 7 + 3 * kMaxIntChars + 2;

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

char* PutInt(char* out, int value) {
    // The widest int fits in kMaxIntChars, so the conversion cannot fail and its error code is not
    // looked at.
    return std::to_chars(out, out + kMaxIntChars, value).ptr;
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
bool Fits(const char* lineStart, const char* lineEnd, std::size_t lineBufferSize) {
    // The line end is past CR LF, so one is taken off for the CR. A line of 20 characters counts
    // 21 with its LF and needs a buffer of 22.
    const std::size_t withLf = static_cast<std::size_t>(lineEnd - lineStart) - 1;
    return withLf + 1 <= lineBufferSize;
}

}  // namespace

// Puts "_sum" before the last dot of the file name: "dir/a.gb" gives "dir/a_sum.gb", "dir/a" gives
// "dir/a_sum.txt" and "dir/" gives "dir/Quorvel_sum.txt". The folder is split off first, so a dot
// in a folder name is not taken for an extension.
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

SummaryText SummaryWriter::Format(const GeneArray& genes, std::size_t lineBufferSize) {
    // An upper bound over all genes; the last 2 is the blank line after each gene. Anything new
    // written below must be counted here too.
    std::size_t capacity = 0;
    for (const GeneStruct& gene : genes) {
        capacity += kGeneLineFixed + gene.m_strName.size() + kColumnHeader.size() +
                    gene.m_ExonList.size() * kExonLineMax +
                    gene.m_IntronList.size() * kIntronLineMax + 2;
    }
    SummaryText text;
    // The block is not cleared, so only the first text.size bytes may be read. Without genes it
    // still holds one byte.
    text.bytes = std::make_unique_for_overwrite<char[]>(capacity == 0 ? 1 : capacity);
    char* const begin = text.bytes.get();
    char* out = begin;

    for (const GeneStruct& gene : genes) {
        char* line = out;
        out = Put(out, "#");
        out = Put(out, gene.m_strName);
        out = Put(out, "   FL: ");
        out = PutInt(out, gene.m_nFullLength);
        out = Put(out, " bp   NE: ");
        out = PutInt(out, static_cast<int>(gene.m_ExonList.size()));
        out = Put(out, "   NI: ");
        out = PutInt(out, static_cast<int>(gene.m_IntronList.size()));
        out = PutLineEnd(out);
        if (!Fits(line, out, lineBufferSize)) {
            // The size stops at the start of the line that did not fit, so the text ends with the
            // last complete line.
            text.size = static_cast<std::size_t>(line - begin);
            text.error = "Writing gene structure array error!";
            return text;
        }
        out = Put(out, kColumnHeader);
        for (const Exon& exon : gene.m_ExonList) {
            line = out;
            out = Put(out, "E:  ");
            out = PutIntLeft(out, exon.m_nStart, 15);
            out = Put(out, "  ");
            out = PutIntLeft(out, exon.m_nEnd, 15);
            out = Put(out, "  ");
            out = PutIntLeft(out, exon.m_nLength, 10);
            out = PutLineEnd(out);
            if (!Fits(line, out, lineBufferSize)) {
                text.size = static_cast<std::size_t>(line - begin);
                text.error = "Writing exon list error!";
                return text;
            }
        }
        for (const Intron& intron : gene.m_IntronList) {
            line = out;
            out = Put(out, "I:  ");
            out = PutIntLeft(out, intron.m_nStart, 15);
            out = Put(out, "  ");
            out = PutIntLeft(out, intron.m_nEnd, 15);
            out = Put(out, "  ");
            out = PutIntLeft(out, intron.m_nLength, 10);
            out = Put(out, "  ");
            out = PutInt(out, intron.m_nPhase);
            out = PutLineEnd(out);
            if (!Fits(line, out, lineBufferSize)) {
                text.size = static_cast<std::size_t>(line - begin);
                text.error = "Writing intron list error!";
                return text;
            }
        }
        out = PutLineEnd(out);
    }
    text.size = static_cast<std::size_t>(out - begin);
    return text;
}

bool SummaryWriter::Write(const GeneArray& genes, std::string_view documentPath,
                          MessageSink& messages) {
    const std::string path = SummaryPathFor(documentPath);
    // Created anew, or emptied when it exists; the CR LF line ends are already in place.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        messages.Show(path + " cannot be opened!");
        return false;
    }
    const SummaryText text = Format(genes);
    // A line that did not fit is reported, but the lines before it are still written; the return
    // value at the end then says false.
    if (text.error != nullptr) {
        messages.Show(text.error);
    }
    const bool written = std::fwrite(text.bytes.get(), 1, text.size, file) == text.size;
    // Closed even after a short write. Closing flushes what stdio still holds, so a full disk may
    // show only here.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        messages.Show(path + " cannot be written!");
        return false;
    }
    return text.error == nullptr;
}

}  // namespace qv
