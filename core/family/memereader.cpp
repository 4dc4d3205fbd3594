/*
 * Extracts motif sites from MEME's XML and turns them into feature hits. TagWalker moves once
 * through the text and yields start tags, while ReadMemeXml collects sequence names, motifs and
 * sites from them and remembers the current motif and sequence, because end tags are not reported.
 * Sites are held back until the walk is over: only then are all ids known, and only then is it
 * clear whether scanned sites exist. Broken XML ends the walk, but the sites gathered up to there
 * are still turned into hits.
 */
#include <string>
#include <unordered_map>
#include <vector>

#include "family/featuretable.h"
#include "family/textfields.h"

namespace qv::family {

namespace {

// The start or empty-element tags of an XML text, with their attributes decoded; comments,
// processing instructions, the document type (its internal subset too), CDATA and character
// data are passed over. Enough for MEME's output, which keeps what we read in attributes.
class TagWalker {
public:
    explicit TagWalker(std::string_view text) : m_text(text) {}

    struct Tag {
        std::string_view name;
        // Keys are views into the walked text; values are owned strings because decoding can
        // change them.
        std::vector<std::pair<std::string_view, std::string>> attributes;

        // The pointer lasts only until the tag is filled again, since ReadTag clears the
        // attributes.
        const std::string* Attribute(std::string_view key) const {
            for (const auto& [name, value] : attributes) {
                if (name == key) {
                    return &value;
                }
            }
            return nullptr;
        }
    };

    // False at the end of the text or at a tag that cannot be read (`broken` is then set).
    bool Next(Tag& tag) {
        // Passes over markup until a start tag turns up. Comments and CDATA have to be tested
        // before the plain "!" case, which would match them too and stop at the first '>' inside
        // them.
        while (true) {
            const std::size_t open = m_text.find('<', m_pos);
            if (open == std::string_view::npos) {
                return false;
            }
            // Moving past the '<' first means each search resumes behind the last one found, so
            // the walk always advances.
            m_pos = open + 1;
            const std::string_view rest = m_text.substr(m_pos);
            if (rest.starts_with("!--")) {
                if (!SkipPast("-->")) {
                    return Broken();
                }
            } else if (rest.starts_with("![CDATA[")) {
                if (!SkipPast("]]>")) {
                    return Broken();
                }
            } else if (rest.starts_with("?")) {
                if (!SkipPast("?>")) {
                    return Broken();
                }
            } else if (rest.starts_with("!")) {
                if (!SkipDeclaration()) {
                    return Broken();
                }
            } else if (rest.starts_with("/")) {
                if (!SkipPast(">")) {
                    return Broken();
                }
            } else {
                return ReadTag(tag) || Broken();
            }
        }
    }

    bool IsBroken() const { return m_broken; }
    // The 1-based line of the reading position, counted on from where it was last asked.
    std::size_t Line() {
        // m_pos never moves back, so each character is counted at most once over the whole walk,
        // however often the line is asked for. After a successful Next the position is behind the
        // tag's '>', so a tag spread over several lines reports its last one.
        for (; m_counted < m_pos && m_counted < m_text.size(); ++m_counted) {
            m_line += m_text[m_counted] == '\n' ? 1 : 0;
        }
        return m_line;
    }

private:
    // Returns false so that callers can set the flag and end the walk in one statement.
    bool Broken() {
        m_broken = true;
        return false;
    }

    bool SkipPast(std::string_view end) {
        // When the terminator is missing, m_pos stays just behind the '<', so the line reported is
        // the one where the unclosed markup begins.
        const std::size_t at = m_text.find(end, m_pos);
        if (at == std::string_view::npos) {
            return false;
        }
        m_pos = at + end.size();
        return true;
    }

    // <!DOCTYPE ...[ ... ]> and the declarations inside it.
    bool SkipDeclaration() {
        int depth = 0;
        char quote = 0;
        for (; m_pos < m_text.size(); ++m_pos) {
            const char c = m_text[m_pos];
            // Inside quotes only the same quote character matters; brackets and '>' there are
            // plain text.
            if (quote != 0) {
                quote = c == quote ? 0 : quote;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                ++depth;
            } else if (c == ']') {
                // In <!DOCTYPE a [<!ELEMENT b ANY>]> the first '>' comes at depth 1 and is passed
                // over; the ']' brings the depth back to 0, so the last '>' ends the declaration.
                --depth;
            } else if (c == '>' && depth <= 0) {
                ++m_pos;
                return true;
            }
        }
        return false;
    }

    // '/' and '>' end a name, so <a/> and <a> both give "a"; '=' separates a key from its value.
    static bool IsNameChar(char c) {
        return c != '>' && c != '/' && c != '=' && !IsBlank(c) && c != '\n' && c != '\r';
    }

    void SkipSpace() {
        while (m_pos < m_text.size() &&
               (IsBlank(m_text[m_pos]) || m_text[m_pos] == '\n' || m_text[m_pos] == '\r')) {
            ++m_pos;
        }
    }

    std::string_view ReadName() {
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() && IsNameChar(m_text[m_pos])) {
            ++m_pos;
        }
        return m_text.substr(start, m_pos - start);
    }

    bool ReadTag(Tag& tag) {
        tag.attributes.clear();
        tag.name = ReadName();
        // A '<' followed by a space or another character that cannot be in a name is not a tag,
        // and the text counts as broken.
        if (tag.name.empty()) {
            return false;
        }
        while (true) {
            SkipSpace();
            if (m_pos >= m_text.size()) {
                return false;
            }
            if (m_text[m_pos] == '>') {
                ++m_pos;
                return true;
            }
            // An empty-element tag is reported just like a start tag; the caller cannot tell them
            // apart.
            if (m_text.substr(m_pos).starts_with("/>")) {
                m_pos += 2;
                return true;
            }
            const std::string_view key = ReadName();
            SkipSpace();
            // Each attribute needs a name, '=' and a quoted value. A stray '/' within the tag ends
            // up here as an empty key.
            if (key.empty() || m_pos >= m_text.size() || m_text[m_pos] != '=') {
                return false;
            }
            ++m_pos;
            SkipSpace();
            if (m_pos >= m_text.size() || (m_text[m_pos] != '"' && m_text[m_pos] != '\'')) {
                return false;
            }
            const char quote = m_text[m_pos++];
            // The value runs to the same kind of quote that opened it, so it may hold the other
            // kind, and also '>' without ending the tag.
            const std::size_t close = m_text.find(quote, m_pos);
            if (close == std::string_view::npos) {
                return false;
            }
            tag.attributes.emplace_back(key, Decode(m_text.substr(m_pos, close - m_pos)));
            m_pos = close + 1;
        }
    }

    // The five named entities and character references; anything else stays as written.
    static std::string Decode(std::string_view value) {
        std::string out;
        out.reserve(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (value[i] != '&') {
                out += value[i];
                continue;
            }
            const std::size_t semi = value.find(';', i);
            // Without a semicolon the entity is empty, matches nothing below, and the '&' is
            // copied as it stands.
            const std::string_view entity = semi == std::string_view::npos
                                                ? std::string_view{}
                                                : value.substr(i + 1, semi - i - 1);
            static const std::pair<std::string_view, char> kNamed[] = {
                {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
            bool done = false;
            for (const auto& [name, c] : kNamed) {
                if (entity == name) {
                    out += c;
                    done = true;
                }
            }
            // The size limit leaves at most 7 hexadecimal or 8 decimal digits, so code cannot
            // overflow even a 32-bit unsigned long.
            if (!done && entity.size() > 1 && entity.size() < 10 && entity[0] == '#') {
                const bool hex = entity[1] == 'x';
                unsigned long code = 0;
                bool digits = true;
                for (const char c : entity.substr(hex ? 2 : 1)) {
                    const int d = (c >= '0' && c <= '9')          ? c - '0'
                                  : hex && (c >= 'a' && c <= 'f') ? c - 'a' + 10
                                  : hex && (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                                  : -1;
                    // One bad character spoils the whole reference, though the loop runs on; d
                    // counts as 0 then only to keep the sum defined.
                    digits = digits && d >= 0;
                    code = code * (hex ? 16 : 10) + static_cast<unsigned long>(d < 0 ? 0 : d);
                }
                // "&#x41;" gives 4 * 16 + 1 = 65, the letter A. Requiring code > 0 refuses a zero
                // character and also "&#x;", which has no digits.
                if (digits && code > 0 && code < 0x80) {
                    out += static_cast<char>(code);
                    done = true;
                } else if (digits && code >= 0x80 && code <= 0x10FFFF) {
                    AppendUtf8(out, code);
                    done = true;
                }
            }
            if (done) {
                // The loop's own increment then steps past the semicolon.
                i = semi;
            } else {
                // Only the '&' is copied, and the following characters go through the loop as
                // usual, so "&foo;" comes out unchanged.
                out += '&';
            }
        }
        return out;
    }

    // Expects 0x80 or more, as Decode writes smaller codes itself. 0xE9 takes the first branch:
    // 0xC0 | 3 = 0xC3, then the last line adds 0x80 | 0x29 = 0xA9.
    static void AppendUtf8(std::string& out, unsigned long code) {
        if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        }
        out += static_cast<char>(0x80 | (code & 0x3F));
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    bool m_broken = false;
    std::size_t m_counted = 0;
    std::size_t m_line = 1;
};

struct Motif {
    std::string label;
    std::string name;
    // 0 when the file's width could not be read; sites of such a motif are reported as problems.
    std::int64_t width = 0;
};

struct Site {
    // Ids as the file gives them, resolved to names only after the whole text is read.
    std::string sequenceId;
    std::string motifId;
    std::int64_t position = 0;  // 0-based, as MEME writes it
    std::optional<double> pvalue;
    std::size_t line = 0;
};

}  // namespace

FeatureTable ReadMemeXml(std::string_view text) {
    FeatureTable table;
    table.format = FeatureFormat::MemeXml;
    std::unordered_map<std::string, std::string> sequenceNames;  // id -> name
    std::unordered_map<std::string, Motif> motifs;
    std::vector<Site> contributing;
    std::vector<Site> scanned;
    // Contributing sites do not name their motif, so they belong to the motif tag read last.
    std::string currentMotif;
    std::string currentSequence;  // of the scanned_sites being read
    bool sawMeme = false;
    TagWalker walker(text);
    TagWalker::Tag tag;
    while (walker.Next(tag)) {
        if (tag.name == "MEME") {
            sawMeme = true;
        } else if (tag.name == "sequence") {
            const std::string* id = tag.Attribute("id");
            const std::string* name = tag.Attribute("name");
            if (id != nullptr && name != nullptr) {
                sequenceNames[*id] = *name;
            }
        } else if (tag.name == "motif") {
            const std::string* id = tag.Attribute("id");
            const std::string* width = tag.Attribute("width");
            if (id == nullptr || width == nullptr) {
                continue;
            }
            Motif motif;
            const std::string* alt = tag.Attribute("alt");
            const std::string* name = tag.Attribute("name");
            // The label is alt when it has text, else name, else the id. With alt "MEME-1" and
            // name "ACGT" the label is "MEME-1" and the full name "MEME-1 ACGT".
            motif.label = alt != nullptr && !alt->empty() ? *alt : name != nullptr ? *name : *id;
            motif.name = motif.label;
            if (name != nullptr && *name != motif.label) {
                motif.name += ' ';
                motif.name += *name;
            }
            motif.width = ReadPosition(*width).value_or(0);
            currentMotif = *id;
            motifs[*id] = std::move(motif);
        } else if (tag.name == "contributing_site" || tag.name == "scanned_site") {
            const bool isScanned = tag.name == "scanned_site";
            // A scanned site names its motif and takes the sequence from the enclosing
            // scanned_sites; a contributing site does it the other way round.
            const std::string* sequence =
                isScanned ? &currentSequence : tag.Attribute("sequence_id");
            const std::string* motif = isScanned ? tag.Attribute("motif_id") : &currentMotif;
            const std::string* position = tag.Attribute("position");
            // Stays -1 when the position is absent or unreadable, which the check below rejects.
            std::int64_t at = -1;
            if (position != nullptr) {
                // Positions count from 0; ReadPosition takes 1 and up.
                if (*position == "0") {
                    at = 0;
                } else if (const auto p = ReadPosition(*position)) {
                    at = *p;
                }
            }
            if (sequence == nullptr || motif == nullptr || at < 0) {
                table.problems.push_back(
                    {walker.Line(), "a motif site without its sequence, motif or position"});
                continue;
            }
            Site site{*sequence, *motif, at, std::nullopt, walker.Line()};
            if (const std::string* p = tag.Attribute("pvalue")) {
                site.pvalue = ReadReal(*p);
            }
            (isScanned ? scanned : contributing).push_back(std::move(site));
        } else if (tag.name == "scanned_sites") {
            const std::string* sequence = tag.Attribute("sequence_id");
            // Clearing the id keeps these sites from being credited to the sequence of the
            // previous block.
            currentSequence = sequence != nullptr ? *sequence : std::string();
        }
    }
    if (walker.IsBroken()) {
        table.problems.push_back({walker.Line(), "the XML cannot be read on from here"});
    }
    if (!sawMeme) {
        table.problems.push_back({0, "no <MEME> element: not MEME's XML output"});
    }
    // The sites scanned over every sequence when MEME wrote them, else the sites that built
    // each motif.
    for (const Site& site : scanned.empty() ? contributing : scanned) {
        const auto motif = motifs.find(site.motifId);
        const auto sequence = sequenceNames.find(site.sequenceId);
        if (motif == motifs.end() || sequence == sequenceNames.end() || motif->second.width < 1) {
            table.problems.push_back({site.line, "a site of an unknown motif or sequence"});
            continue;
        }
        FeatureHit hit;
        hit.sequence = sequence->second;
        hit.label = motif->second.label;
        hit.name = motif->second.name;
        // Position 9 with width 15 becomes 10..24: the start moves to counting from 1, and the end
        // is the fifteenth base or residue.
        hit.start = site.position + 1;
        hit.end = site.position + motif->second.width;
        hit.score = site.pvalue;
        hit.line = site.line;
        table.hits.push_back(std::move(hit));
    }
    return table;
}

}  // namespace qv::family
