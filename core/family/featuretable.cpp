/*
 * Recognises which kind of feature file a text is and hands the whole text to the matching reader,
 * each of which fills the same FeatureTable. Detection only peeks at the beginning, so the reader
 * starts again from the first line and reports bad rows itself. The colour parser and the column
 * swap are helpers that work on single values and on a finished table.
 */
#include "family/featuretable.h"

#include <algorithm>
#include <utility>

#include "family/textfields.h"

namespace qv::family {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Empty fields count too, so 10 tabs make 11 fields.
std::size_t CountFields(std::string_view line, char separator) {
    return static_cast<std::size_t>(std::count(line.begin(), line.end(), separator)) + 1;
}

}  // namespace

const char* FeatureFormatName(FeatureFormat format) {
    switch (format) {
        case FeatureFormat::HmmerDomains:
            return "HMMER domain table";
        case FeatureFormat::InterProScan:
            return "InterProScan TSV";
        case FeatureFormat::MemeXml:
            return "MEME XML";
        case FeatureFormat::PlainTsv:
            break;
    }
    return "feature TSV";
}

std::optional<Rgb> ReadColour(std::string_view text) {
    if (text.empty() || text.front() != '#' || (text.size() != 7 && text.size() != 4)) {
        return std::nullopt;
    }
    int channels[3] = {0, 0, 0};
    const bool shortForm = text.size() == 4;
    for (int c = 0; c < 3; ++c) {
        if (shortForm) {
            const int d = HexDigit(text[static_cast<std::size_t>(1 + c)]);
            if (d < 0) {
                return std::nullopt;
            }
            // Repeats the digit, as the short form means: 'a' is 10, and 10 * 17 = 170 = 0xAA.
            channels[c] = d * 17;
        } else {
            const int hi = HexDigit(text[static_cast<std::size_t>(1 + 2 * c)]);
            const int lo = HexDigit(text[static_cast<std::size_t>(2 + 2 * c)]);
            if (hi < 0 || lo < 0) {
                return std::nullopt;
            }
            channels[c] = hi * 16 + lo;
        }
    }
    // "#FF8000" becomes 0x0080FF, since red goes into the low byte.
    return static_cast<Rgb>(channels[0]) | (static_cast<Rgb>(channels[1]) << 8) |
           (static_cast<Rgb>(channels[2]) << 16);
}

FeatureFormat DetectFeatureFormat(std::string_view text) {
    const std::string_view start = TrimLeft(text.substr(0, 4096));
    if (start.starts_with("<?xml") || start.starts_with("<!") || start.starts_with("<MEME")) {
        return FeatureFormat::MemeXml;
    }
    LineWalker lines(text);
    std::string_view line;
    int looked = 0;
    // Blank lines are not counted. Comment lines are, so a text that opens with 20 of them and no
    // HMMER heading is taken as plain.
    while (lines.Next(line) && looked < 20) {
        const std::string_view trimmed = TrimLeft(line);
        if (trimmed.empty()) {
            continue;
        }
        ++looked;
        if (trimmed.front() == '#') {
            if (trimmed.find("target name") != std::string_view::npos ||
                trimmed.find("--- full sequence") != std::string_view::npos) {
                return FeatureFormat::HmmerDomains;
            }
            continue;
        }
        // The first line that is neither blank nor a comment settles the format. Tabs are tested
        // before words, because a tabbed row with a long description could also reach 22 words.
        if (line.find('\t') != std::string_view::npos && CountFields(line, '\t') >= 11) {
            return FeatureFormat::InterProScan;
        }
        std::string_view rest = line;
        std::string_view word;
        std::size_t words = 0;
        while (NextWord(rest, word)) {
            ++words;
        }
        // 22 is the number of fixed columns ReadHmmerDomains demands before the description.
        return words >= 22 ? FeatureFormat::HmmerDomains : FeatureFormat::PlainTsv;
    }
    return FeatureFormat::PlainTsv;
}

FeatureTable ReadFeatures(std::string_view text) {
    switch (DetectFeatureFormat(text)) {
        case FeatureFormat::HmmerDomains:
            return ReadHmmerDomains(text);
        case FeatureFormat::InterProScan:
            return ReadInterProScan(text);
        case FeatureFormat::MemeXml:
            return ReadMemeXml(text);
        case FeatureFormat::PlainTsv:
            break;
    }
    return ReadPlainFeatures(text);
}

void SwapSequenceAndLabel(FeatureTable& table) {
    for (FeatureHit& hit : table.hits) {
        std::swap(hit.sequence, hit.label);
        // The old name was built from what is now the sequence, so it is replaced by the bare
        // label. ReadHmmerDomains adds the accessions again after its own call.
        hit.name = hit.label;
    }
    table.sequenceColumnKnown = true;
}

}  // namespace qv::family
