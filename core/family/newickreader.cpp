/*
 * Reads the first Newick tree of a text into a flat node vector and counts the trees after it.
 * ReadNewick runs one Parser, whose cursor ReadTree leaves just past the first ';' and CountRest
 * goes on from, so they have to be called in that order. A syntax error is thrown as a Failure
 * holding only a byte offset; ReadNewick catches it and ErrorAt works out line, column and context
 * from the text. Nodes link to each other by index, and a parent's index is lower than its
 * children's, which Leaves and the tree layout build on.
 */
#include "family/newickreader.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace qv::family {

namespace {

// Unlike std::isspace, this does not depend on the locale and takes bytes above 0x7f, as in UTF-8
// names, whether or not char is signed.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Characters that end an unquoted label.
bool EndsLabel(char c) {
    // The quote is in the list, so an unquoted it's stops after "it" and ReadTree then fails at
    // the quote.
    return IsSpace(c) || c == '(' || c == ')' || c == '[' || c == ']' || c == '\'' || c == ':' ||
           c == ';' || c == ',';
}

class Failure {
public:
    Failure(std::size_t at, std::string text) : m_at(at), m_text(std::move(text)) {}
    std::size_t At() const { return m_at; }
    const std::string& Text() const { return m_text; }

private:
    std::size_t m_at;
    std::string m_text;
};

class Parser {
public:
    explicit Parser(std::string_view text) : m_text(text) {}

    // Reads one tree up to its ';'; throws Failure.
    Tree ReadTree() {
        // A two-state loop: with expectNode set, the next token has to start a node; otherwise it
        // has to be the ',', ')' or ';' that follows a finished one. (a,b); makes node 0 for the
        // group, then 1 for a and 2 for b.
        Tree tree;
        // Kept here rather than in recursive calls, so deep nesting does not use up the call
        // stack.
        std::vector<int> open;  // the groups not yet closed, innermost last
        SkipSpace();
        if (AtEnd()) {
            throw Failure(m_pos, "no tree in the file");
        }
        bool expectNode = true;
        while (true) {
            SkipSpace();
            if (AtEnd()) {
                throw Failure(m_pos, open.empty() ? "';' expected" : "')' expected");
            }
            const char c = m_text[m_pos];
            if (expectNode) {
                // The node is added when it opens, before its children are read; this gives
                // parents the lower index. An index is held, not a reference, because later
                // additions can reallocate the vector.
                const int node = AddNode(tree, open.empty() ? -1 : open.back());
                if (c == '(') {
                    ++m_pos;
                    open.push_back(node);
                    // expectNode stays true: a first child has to follow the '('.
                    continue;
                }
                // A delimiter here means a node without a name, which is allowed: (,) has two
                // unnamed leaves and () has one, so a closed group has at least one child. Spaces,
                // comments and '(' are dealt with by now, which leaves a stray ']' as the one
                // character that fails below.
                if (c == ')' || c == ';' || c == ',' || c == ':' || c == '\'' || !EndsLabel(c)) {
                    ReadNameAndLength(tree.nodes[static_cast<std::size_t>(node)], false);
                    expectNode = false;
                    continue;
                }
                throw Failure(m_pos, "a name or '(' expected");
            }
            if (c == ',') {
                if (open.empty()) {
                    throw Failure(m_pos, "';' expected");
                }
                ++m_pos;
                expectNode = true;
            } else if (c == ')') {
                if (open.empty()) {
                    throw Failure(m_pos, "')' without its '('");
                }
                ++m_pos;
                const int node = open.back();
                open.pop_back();
                // A label after ')' belongs to the group just closed. expectNode is still false,
                // so a separator or another ')' comes next.
                ReadNameAndLength(tree.nodes[static_cast<std::size_t>(node)], true);
            } else if (c == ';') {
                if (!open.empty()) {
                    throw Failure(m_pos, "')' expected");
                }
                ++m_pos;
                return tree;
            } else {
                throw Failure(m_pos, open.empty() ? "';' expected" : "',' or ')' expected");
            }
        }
    }

    // Counts the trees after the first: every ';' outside quotes and comments that follows
    // something other than space and comments.
    std::size_t CountRest() {
        std::size_t count = 0;
        bool content = false;
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos];
            if (c == '[') {
                const std::size_t close = m_text.find(']', m_pos);
                m_pos = close == std::string_view::npos ? m_text.size() : close + 1;
                continue;
            }
            // A quoted label is stepped over whole, so that a ';' or '[' inside it is not taken
            // for the end of a tree or a comment. A doubled quote stays inside the label. Nothing
            // is thrown when the closing quote is absent: the scan just reaches the end.
            if (c == '\'') {
                content = true;
                ++m_pos;
                while (m_pos < m_text.size()) {
                    if (m_text[m_pos] == '\'') {
                        if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '\'') {
                            m_pos += 2;
                            continue;
                        }
                        break;
                    }
                    ++m_pos;
                }
                ++m_pos;
                continue;
            }
            if (c == ';') {
                // A ';' with nothing before it adds no tree, so ";;" after the first tree counts
                // as none.
                count += content ? 1 : 0;
                content = false;
            } else if (!IsSpace(c)) {
                content = true;
            }
            ++m_pos;
        }
        // Text left after the last ';' counts as one more tree: after the first tree of
        // (a);(b);(c) this returns 2.
        return count + (content ? 1 : 0);
    }

    std::size_t Position() const { return m_pos; }

private:
    bool AtEnd() const { return m_pos >= m_text.size(); }

    static int AddNode(Tree& tree, int parent) {
        const int id = static_cast<int>(tree.nodes.size());
        tree.nodes.emplace_back();
        tree.nodes.back().parent = parent;
        // The parent is looked up again by index after emplace_back, which may have moved every
        // node.
        if (parent >= 0) {
            tree.nodes[static_cast<std::size_t>(parent)].children.push_back(id);
        }
        return id;
    }

    // Comments do not nest: the first ']' ends one. When there is none, the failure points at the
    // '[' rather than at the end of the text.
    void SkipComment() {
        const std::size_t start = m_pos;
        const std::size_t close = m_text.find(']', m_pos);
        if (close == std::string_view::npos) {
            throw Failure(start, "']' expected to end the comment");
        }
        m_pos = close + 1;
    }

    void SkipSpace() {
        while (!AtEnd()) {
            if (IsSpace(m_text[m_pos])) {
                ++m_pos;
            } else if (m_text[m_pos] == '[') {
                SkipComment();
            } else {
                return;
            }
        }
    }

    // A label after a node: quoted, unquoted or none. Comments before it are skipped.
    std::string ReadLabel() {
        SkipSpace();
        std::string label;
        if (!AtEnd() && m_text[m_pos] == '\'') {
            // The opening quote's offset is kept so that an unclosed label is reported where it
            // starts.
            const std::size_t start = m_pos++;
            while (true) {
                if (AtEnd()) {
                    throw Failure(start, "closing quote expected");
                }
                const char c = m_text[m_pos++];
                if (c != '\'') {
                    // Two quotes in a row stand for one and the label goes on; a single one ends
                    // it. 'it''s' gives it's, and '' alone gives an empty label.
                    label += c;
                } else if (!AtEnd() && m_text[m_pos] == '\'') {
                    label += '\'';
                    ++m_pos;
                } else {
                    return label;
                }
            }
        }
        const std::size_t start = m_pos;
        // Underscores are kept as they are, not turned into spaces. A space ends the label, so (a
        // b) fails at b, where ',' or ')' is expected.
        while (!AtEnd() && !EndsLabel(m_text[m_pos])) {
            ++m_pos;
        }
        label.assign(m_text.substr(start, m_pos - start));
        return label;
    }

    double ReadLength() {
        SkipSpace();
        const std::size_t start = m_pos;
        while (!AtEnd() && !EndsLabel(m_text[m_pos])) {
            ++m_pos;
        }
        const std::string_view digits = m_text.substr(start, m_pos - start);
        double value = 0;
        const char* first = digits.data();
        const char* last = first + digits.size();
        // std::from_chars accepts a leading '-' but no '+', so the plus is stepped over first.
        if (!digits.empty() && *first == '+') {
            ++first;
        }
        const auto [end, ec] = std::from_chars(first, last, value);
        // The number has to fill the whole token: 0.1x is refused, and so are inf and nan, which
        // from_chars would read. Negative lengths pass; the layout draws them as 0.
        if (digits.empty() || ec != std::errc() || end != last || !std::isfinite(value)) {
            throw Failure(start, "branch length expected");
        }
        return value;
    }

    void ReadNameAndLength(TreeNode& node, bool internal) {
        const bool quoted = !AtEnd() && m_text[m_pos] == '\'';
        std::string label = ReadLabel();
        if (internal && !quoted && !label.empty()) {
            double value = 0;
            const auto [end, ec] =
                std::from_chars(label.data(), label.data() + label.size(), value);
            // A label becomes support only when all of it is a finite number: (a,b)95:0.1 gives
            // support 95, length 0.1 and an empty name, while 95x, inf and nan stay names.
            if (ec == std::errc() && end == label.data() + label.size() && std::isfinite(value)) {
                node.support = value;
                label.clear();
            }
        }
        node.name = std::move(label);
        SkipSpace();
        if (!AtEnd() && m_text[m_pos] == ':') {
            ++m_pos;
            node.length = ReadLength();
            SkipSpace();
        }
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
};

NewickError ErrorAt(std::string_view text, const Failure& failure) {
    NewickError error;
    // A failure at the end of the text has an offset equal to its size, which is still valid for
    // the searches below.
    const std::size_t at = std::min(failure.At(), text.size());
    // The start of the error's line: just after the last newline before it.
    std::size_t from = 0;
    // At offset 0, at - 1 would wrap round to the largest size_t and rfind would search the whole
    // text.
    if (at > 0) {
        const std::size_t newline = text.rfind('\n', at - 1);
        from = newline == std::string_view::npos ? 0 : newline + 1;
    }
    error.line = 1 + static_cast<std::size_t>(std::count(
                         text.begin(), text.begin() + static_cast<std::ptrdiff_t>(from), '\n'));
    error.column = at - from + 1;
    error.text = failure.Text();
    // Up to 30 characters either side, on the error's line.
    constexpr std::size_t kReach = 30;
    const std::size_t left = at - from > kReach ? at - kReach : from;
    std::size_t right = text.find('\n', at);
    right = right == std::string_view::npos ? text.size() : right;
    right = std::min(right, at + kReach);
    for (const char c : text.substr(left, right - left)) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and
        // non-ASCII names would turn into blanks.
        error.context += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? ' ' : c;
    }
    return error;
}

}  // namespace

// A tree of one node, such as A;, has its root as its single leaf.
std::vector<int> Tree::Leaves() const {
    std::vector<int> leaves;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].IsLeaf()) {
            leaves.push_back(static_cast<int>(i));
        }
    }
    // Nodes are numbered in the order the file opens them, so leaves come out in its order.
    return leaves;
}

bool Tree::HasLengths() const {
    // The root is left out, as it has no branch to a parent: (a,b):1; counts as having no lengths.
    // An empty vector needs begin() + 0, since stepping past its end is undefined.
    return std::any_of(nodes.begin() + (nodes.empty() ? 0 : 1), nodes.end(),
                       [](const TreeNode& node) { return node.length.has_value(); });
}

NewickResult ReadNewick(std::string_view text) {
    NewickResult result;
    Parser parser(text);
    try {
        result.tree = parser.ReadTree();
        // CountRest throws no Failure, so a fault in a later tree does not cost the caller the
        // first. After a failure in the first, treeCount stays 0.
        result.treeCount = 1 + parser.CountRest();
    } catch (const Failure& failure) {
        result.tree.reset();
        result.error = ErrorAt(text, failure);
    }
    return result;
}

}  // namespace qv::family
