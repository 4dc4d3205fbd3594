/*
 * Joins a tree, feature tables and gene records into the panel drawn beside and over a gene
 * diagram. The rows are settled first, because names are then resolved to row numbers and the
 * features stored under those numbers; reordering the genes afterwards would put features on the
 * wrong rows. Each hit passes the threshold, the name lookup and the placement on its gene before
 * it gets a legend entry. What is dropped or altered on the way goes into one shared message list,
 * with long runs of findings cut short by a count. A finished panel can then be cut into row
 * ranges for separate pages.
 */
#include "family/familypanel.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "family/palette.h"

namespace qv::family {

namespace {

// Past this many, a file's findings of one kind are counted rather than listed.
constexpr std::size_t kListed = 20;

std::string Quoted(std::string_view name) {
    std::string text = "'";
    text += name;
    text += '\'';
    return text;
}

// Names, up to a few, for one message.
std::string NameList(const std::vector<std::string>& names) {
    // Seven names show as the first five and then ", ..."; exactly five show without the dots.
    constexpr std::size_t kShown = 5;
    std::string text;
    for (std::size_t i = 0; i < names.size() && i < kShown; ++i) {
        text += i == 0 ? "" : ", ";
        text += names[i];
    }
    if (names.size() > kShown) {
        text += ", ...";
    }
    return text;
}

// Puts the rows in the tree's leaf order; a leaf without a record gets a row of its own
// with only its name, so that the tree's rows and the diagram's stay one to one.
void OrderRowsByTree(GeneArray& genes, const Tree& tree, const std::string& treeFile,
                     const std::string& idMapText, std::vector<FamilyMessage>& messages) {
    RecordNames names(genes);
    // The malformed lines this returns are dropped here, since BuildFamilyPanel reads the map
    // again and reports them.
    names.AddIdMap(idMapText);
    GeneArray ordered;
    // Marks the records already moved into `ordered`. A record can be moved out only once, so a
    // second leaf that finds it must not take it again.
    std::vector<bool> used(genes.size(), false);
    std::vector<std::string> missing;
    for (const int leaf : tree.Leaves()) {
        const std::string& name = tree.nodes[static_cast<std::size_t>(leaf)].name;
        const std::optional<std::size_t> record = names.Find(name);
        if (record && !used[*record]) {
            used[*record] = true;
            ordered.push_back(std::move(genes[*record]));
            continue;
        }
        if (record) {
            messages.push_back({treeFile, 0,
                                "leaf " + Quoted(name) +
                                    " names a record another leaf has: its row is left empty"});
        } else {
            missing.push_back(name.empty() ? std::string("(unnamed)") : name);
        }
        // Reached both for a leaf without a record and for one whose record is taken: the row is
        // added either way, which keeps row i beside leaf i.
        GeneStruct empty;
        empty.m_strName = name;
        ordered.push_back(std::move(empty));
    }
    if (!missing.empty()) {
        messages.push_back({treeFile, 0,
                            std::to_string(missing.size()) +
                                (missing.size() == 1 ? " leaf has" : " leaves have") +
                                " no record, drawn as rows without a gene: " + NameList(missing)});
    }
    std::vector<std::string> notInTree;
    for (std::size_t g = 0; g < genes.size(); ++g) {
        if (!used[g]) {
            // The name is copied before the next line moves the record away.
            notInTree.push_back(genes[g].m_strName);
            ordered.push_back(std::move(genes[g]));
        }
    }
    if (!notInTree.empty()) {
        messages.push_back({treeFile, 0,
                            std::to_string(notInTree.size()) +
                                (notInTree.size() == 1 ? " record is" : " records are") +
                                " not in the tree, drawn after its rows: " + NameList(notInTree)});
    }
    genes = std::move(ordered);
}

// For a HMMER table that does not say which program wrote it: the column whose names
// match more records holds the sequences.
void SettleSequenceColumn(FeatureTable& table, const RecordNames& names) {
    if (table.sequenceColumnKnown) {
        return;
    }
    std::size_t bySequence = 0;
    std::size_t byLabel = 0;
    for (const FeatureHit& hit : table.hits) {
        // Counts hits rather than distinct names, so a sequence with ten hits weighs ten times.
        bySequence += names.Find(hit.sequence) ? 1 : 0;
        byLabel += names.Find(hit.label) ? 1 : 0;
    }
    // A tie, also one where neither column matches anything, leaves the columns as they were read.
    if (byLabel > bySequence) {
        SwapSequenceAndLabel(table);
    }
    table.sequenceColumnKnown = true;
}

// Gives a label its place in the legend, adding an entry the first time the label is seen. It
// writes straight into the vector it was given and keeps references to that and to the options, so
// both must outlive it. Places are indexes, which stay right while the vector grows.
class Legend {
public:
    Legend(std::vector<LegendEntry>& entries, const FamilyOptions& options)
        : m_entries(entries), m_options(options) {}

    std::size_t EntryFor(const FeatureHit& hit) {
        if (const auto it = m_index.find(hit.label); it != m_index.end()) {
            return it->second;
        }
        // The first hit of a label decides its colour; later hits get the stored entry. Only a
        // label without a colour of its own uses up a palette place: if A and C have none and B
        // has one, A gets colour 0 and C colour 1.
        Rgb colour = hit.colour.value_or(FeatureColour(m_paletteNext));
        if (!hit.colour) {
            ++m_paletteNext;
        }
        // An asked-for colour wins over the hit's and the palette's, and the last of several for
        // one label counts. The palette place is already taken by then, so recolouring one label
        // leaves the others as they were.
        for (const auto& [label, asked] : m_options.colours) {
            if (label == hit.label) {
                colour = asked;
            }
        }
        m_entries.push_back({hit.label, colour});
        m_index.emplace(hit.label, m_entries.size() - 1);
        return m_entries.size() - 1;
    }

private:
    std::vector<LegendEntry>& m_entries;
    const FamilyOptions& m_options;
    std::unordered_map<std::string, std::size_t> m_index;
    std::size_t m_paletteNext = 0;
};

// Reports up to kListed findings of a kind in a file, then how many more there were.
class FindingCounter {
public:
    FindingCounter(std::vector<FamilyMessage>& messages, std::string file)
        : m_messages(messages), m_file(std::move(file)) {}

    void Add(std::size_t line, std::string text) {
        // The count goes on past the limit so that Finish can tell the rest: 25 findings give 20
        // messages and then "5 more".
        if (++m_count <= kListed) {
            m_messages.push_back({m_file, line, std::move(text)});
        }
    }
    void Finish(const char* what) {
        if (m_count > kListed) {
            m_messages.push_back({m_file, 0, std::to_string(m_count - kListed) + " more " + what});
        }
    }

private:
    std::vector<FamilyMessage>& m_messages;
    std::string m_file;
    std::size_t m_count = 0;
};

}  // namespace

// Row `first` of the whole becomes row 0 of the part. The legend is copied whole because the
// features refer to its entries by index.
FamilyPanel PanelForRows(const FamilyPanel& panel, std::size_t first, std::size_t last) {
    FamilyPanel part;
    part.supportValues = panel.supportValues;
    part.legend = panel.legend;
    if (panel.tree) {
        // The tree itself is kept entire; only the layout is narrowed to the rows.
        part.tree = panel.tree;
        part.treeLayout = LayOutTreeRows(*panel.tree, panel.treeLayout, first, last);
    }
    // `last` may lie past the stored rows; a range that starts past them leaves the features
    // empty.
    const std::size_t end = std::min(last, panel.features.size());
    if (first < end) {
        part.features.assign(panel.features.begin() + static_cast<std::ptrdiff_t>(first),
                             panel.features.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return part;
}

std::string NewickErrorText(const NewickError& error) {
    std::string text = error.text;
    if (!error.context.empty()) {
        text += ", at: ";
        text += error.context;
    }
    return text;
}

FamilyPanel BuildFamilyPanel(GeneArray& genes, std::optional<Tree> tree,
                             const std::string& treeFile, std::vector<NamedFeatureTable> tables,
                             const std::string& idMapText, const std::string& idMapFile,
                             const FamilyOptions& options, std::vector<FamilyMessage>& messages) {
    FamilyPanel panel;
    panel.supportValues = options.supportValues;
    // A tree without nodes is treated as no tree, and the records keep their order.
    if (tree && !tree->nodes.empty()) {
        OrderRowsByTree(genes, *tree, treeFile, idMapText, messages);
        // Must come before the tree is moved into the panel below.
        panel.treeLayout = LayOutTree(*tree, options.treeStyle);
        if (options.treeStyle == TreeStyle::Phylogram &&
            panel.treeLayout.style == TreeStyle::Cladogram) {
            messages.push_back(
                {treeFile, 0, "the tree has no branch lengths: drawn as a cladogram"});
        }
        panel.tree = std::move(tree);
    }
    // Made after the reordering, so that an index found here is the row number in the figure.
    RecordNames names(genes);
    const std::vector<std::size_t> badMapLines = names.AddIdMap(idMapText);
    for (const std::size_t line : badMapLines) {
        messages.push_back({idMapFile, line, "expected two names: the file's, then the record's"});
    }
    // One list for every row, even those without features, so that a row found by name can index
    // it directly.
    panel.features.resize(genes.size());
    Legend legend(panel.legend, options);
    for (NamedFeatureTable& named : tables) {
        FeatureTable& table = named.table;
        // Has to precede the lookups below, which take hit.sequence to be the record's name.
        SettleSequenceColumn(table, names);
        FindingCounter faults(messages, named.file);
        for (const FeatureProblem& problem : table.problems) {
            faults.Add(problem.line, problem.text);
        }
        faults.Finish("lines left out");
        // The set tells whether a name is new, and the vector keeps the names in order of first
        // appearance for the message.
        std::unordered_set<std::string> unmatched;
        std::vector<std::string> unmatchedOrder;
        std::size_t weak = 0;
        FindingCounter outside(messages, named.file);
        for (const FeatureHit& hit : table.hits) {
            // A hit without a score stays, and so does one exactly at the threshold. As this comes
            // before the name lookup, a weak hit on an unknown sequence is counted as weak and its
            // name isn't reported.
            if (options.maxEvalue && hit.score && *hit.score > *options.maxEvalue) {
                ++weak;
                continue;
            }
            const std::optional<std::size_t> row = names.Find(hit.sequence);
            if (!row) {
                if (unmatched.insert(hit.sequence).second) {
                    unmatchedOrder.push_back(hit.sequence);
                }
                continue;
            }
            const GeneStruct& gene = genes[*row];
            std::optional<FeaturePlacement> placement =
                PlaceFeature(gene, hit.start, hit.end, named.coords.value_or(options.coords));
            if (!placement) {
                outside.Add(hit.line, hit.label + " on " + gene.m_strName +
                                          " lies outside its CDS: left out");
                continue;
            }
            // A clipped feature is reported but still drawn, with its shortened end.
            if (placement->clipped) {
                outside.Add(hit.line, hit.label + " on " + gene.m_strName +
                                          " runs past the CDS end: cut at aa " +
                                          std::to_string(placement->aaEnd));
            }
            // The legend entry is made only here, so a label whose hits were all left out doesn't
            // appear in the legend.
            panel.features[*row].push_back(
                DrawnFeature{legend.EntryFor(hit), hit.name, std::move(*placement)});
        }
        outside.Finish("features outside or past the CDS");
        if (!unmatchedOrder.empty()) {
            messages.push_back(
                {named.file, 0,
                 std::to_string(unmatchedOrder.size()) +
                     (unmatchedOrder.size() == 1 ? " sequence matches" : " sequences match") +
                     " no record: " + NameList(unmatchedOrder)});
        }
        if (weak > 0) {
            messages.push_back({named.file, 0,
                                std::to_string(weak) + (weak == 1 ? " hit" : " hits") +
                                    " above the threshold left out"});
        }
    }
    return panel;
}

}  // namespace qv::family
