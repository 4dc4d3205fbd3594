#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include "family/familypanel.h"
#include "model/genestruct.h"

namespace qv {

// The tree and feature files a gene-family figure was asked for in the window, as read: the
// pane draws the document's rows after them, and orders and places them afresh after every
// Parse. Files are read once, when chosen.
class FamilyFiles {
public:
    // What reading a file came to: nothing wrong, or the message for a file that could not
    // be read (or a tree that could not), which leaves what was loaded before as it was.
    using Failure = std::optional<family::FamilyMessage>;

    // The tree of a Newick file, over any tree read before.
    Failure LoadTree(const QString& path);
    // Feature files (the format of each found from its lines), added to those read before;
    // `plainCoords` for the plain TSV files among them.
    Failure AddFeatures(const QStringList& paths, family::FeatureCoords plainCoords);
    void Clear();

    bool Any() const { return m_tree.has_value() || !m_tables.empty(); }
    // The files read, by the names the Problems list gives their messages.
    QStringList SourceNames() const;

    // The figure for the rows of `genes`: `rows` becomes a copy of them in the tree's leaf
    // order (with a row for a leaf without a record), and the features are placed on them.
    // Every finding goes to `messages` under its file's name.
    family::FamilyPanel Build(const GeneArray& genes, GeneArray& rows,
                              std::vector<family::FamilyMessage>& messages) const;

    // Tree style and support values at the nodes, as the command line's --cladogram and
    // --support.
    family::FamilyOptions options;

    // Whether a feature file's positions can be in other coordinates than amino acids.
    static bool HasPlainCoordinates(const QString& path);

private:
    std::optional<family::Tree> m_tree;
    std::string m_treeName;
    std::size_t m_treeCount = 0;  // trees in its file
    std::vector<family::NamedFeatureTable> m_tables;
};

}  // namespace qv
