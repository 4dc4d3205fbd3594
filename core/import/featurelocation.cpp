/*
 * Parses the location text of a flat-file feature into ranges with strands, by recursive descent.
 * Read strips the whitespace and starts Location, which handles the complement, join and order
 * operators and calls itself through List for their contents; Range and Number read the leaves.
 * Pieces gather in the caller's vector, while the flags and the error go straight into the shared
 * FeatureLocation.
 */
#include "import/featurelocation.h"

#include <algorithm>
#include <charconv>

namespace qv::import {

namespace {

class LocationParser {
public:
    LocationParser(std::string_view text, FeatureLocation& out) : m_text(text), m_out(out) {}

    bool Location(std::vector<FeatureLocation::Piece>& pieces) {
        if (Take("complement(")) {
            // Collected apart, so that only the pieces inside this complement are turned round,
            // not those already in the caller's vector. complement(join(1..10,20..30)) gives
            // 20..30 then 1..10, each with its strand flipped; a complement within a complement
            // flips back.
            std::vector<FeatureLocation::Piece> inner;
            if (!List(inner) || !Take(")")) {
                return Fail();
            }
            std::reverse(inner.begin(), inner.end());
            for (FeatureLocation::Piece& piece : inner) {
                piece.strand = piece.strand == Strand::Forward ? Strand::Reverse : Strand::Forward;
            }
            pieces.insert(pieces.end(), inner.begin(), inner.end());
            return true;
        }
        // The single = is meant: it runs only once "order(" was taken, and records that on the
        // way.
        if (Take("join(") || (Take("order(") && (m_out.order = true))) {
            if (!List(pieces) || !Take(")")) {
                return Fail();
            }
            return true;
        }
        return Range(pieces);
    }

    bool AtEnd() const { return m_pos == m_text.size(); }

private:
    bool List(std::vector<FeatureLocation::Piece>& pieces) {
        do {
            if (!Location(pieces)) {
                return false;
            }
        } while (Take(","));
        return true;
    }

    bool Range(std::vector<FeatureLocation::Piece>& pieces) {
        // An accession before ':' points into another entry.
        const std::size_t stop = m_text.find_first_of(",()", m_pos);
        // The colon is sought only up to the next comma or parenthesis, so a later item's
        // accession cannot mark this one as remote.
        const std::string_view item = m_text.substr(m_pos, stop - m_pos);
        if (const std::size_t colon = item.find(':'); colon != std::string_view::npos) {
            m_out.remote = true;
            m_pos += colon + 1;
        }
        FeatureLocation::Piece piece;
        if (!Number(piece.start)) {
            return Fail();
        }
        // A lone number is a range of one base: 467 gives 467..467.
        piece.end = piece.start;
        if (Take("..")) {
            if (!Number(piece.end)) {
                return Fail();
            }
        } else if (m_pos < m_text.size() && (m_text[m_pos] == '^' || m_text[m_pos] == '.')) {
            // ".." was tried first, so a dot met here is a single one, as in 102.110.
            m_out.error = "a position between two bases or one of several: not a CDS range";
            return false;
        }
        if (piece.end < piece.start) {
            m_out.error = "a range that ends before it starts";
            return false;
        }
        pieces.push_back(piece);
        return true;
    }

    // A leading < or > is skipped and noted as partial; a number too large for 64 bits fails like
    // a missing one.
    bool Number(std::int64_t& value) {
        if (m_pos < m_text.size() && (m_text[m_pos] == '<' || m_text[m_pos] == '>')) {
            m_out.partial = true;
            ++m_pos;
        }
        const char* begin = m_text.data() + m_pos;
        const char* end = m_text.data() + m_text.size();
        const auto result = std::from_chars(begin, end, value);
        if (result.ec != std::errc()) {
            return false;
        }
        m_pos += static_cast<std::size_t>(result.ptr - begin);
        return true;
    }

    bool Take(std::string_view word) {
        if (m_text.substr(m_pos).starts_with(word)) {
            m_pos += word.size();
            return true;
        }
        return false;
    }

    // Keeps the first message, so the precise reason set in Range survives the callers that fail
    // after it.
    bool Fail() {
        if (m_out.error.empty()) {
            m_out.error = "location not readable";
        }
        return false;
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    FeatureLocation& m_out;
};

}  // namespace

FeatureLocation FeatureLocation::Read(std::string_view text) {
    std::string compact;
    compact.reserve(text.size());
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            compact += c;
        }
    }
    FeatureLocation location;
    LocationParser parser(compact, location);
    // Text left over after a complete location also makes it unreadable.
    if (!parser.Location(location.pieces) || !parser.AtEnd()) {
        if (location.error.empty()) {
            location.error = "location not readable";
        }
        // A failure leaves no pieces, though flags set before it stay.
        location.pieces.clear();
    }
    return location;
}

}  // namespace qv::import
