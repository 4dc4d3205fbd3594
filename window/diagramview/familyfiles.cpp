/*
 * Reads tree and feature files into memory and builds the family panel from them for a list of
 * genes. Loading parses everything before it touches a member, so a failure leaves the earlier
 * tree and tables in place. Build() changes no member and works on a copy of the genes, so it can
 * run again after a new Parse without opening the files.
 */
#include "diagramview/familyfiles.h"

#include <QFile>
#include <QFileInfo>

#include "family/newickreader.h"

namespace qv {

namespace {

// The name messages give a file by: its name without the folder, as the import's rows do.
std::string ShownName(const QString& path) {
    return QFileInfo(path).fileName().toStdString();
}

// Gives nothing and sets `reason` on failure; an empty file is a success with an empty string.
std::optional<std::string> ReadWhole(const QString& path, std::string& reason) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reason = file.errorString().toStdString();
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    // readAll() returns what it got even when reading breaks off, so the file's error state has to
    // be asked.
    if (file.error() != QFileDevice::NoError) {
        reason = file.errorString().toStdString();
        return std::nullopt;
    }
    return bytes.toStdString();
}

}  // namespace

FamilyFiles::Failure FamilyFiles::LoadTree(const QString& path) {
    const std::string name = ShownName(path);
    std::string reason;
    const std::optional<std::string> text = ReadWhole(path, reason);
    if (!text) {
        return family::FamilyMessage{name, 0, "cannot be read: " + reason};
    }
    family::NewickResult result = family::ReadNewick(*text);
    // Relies on ReadNewick() setting the error whenever it gives no tree. The place goes into the
    // name, as in "family.nwk:3:14", and the message's own line stays 0.
    if (!result.tree) {
        // FILE:LINE:COLUMN, as the command line places it.
        return family::FamilyMessage{name + ":" + std::to_string(result.error->line) + ":" +
                                         std::to_string(result.error->column),
                                     0, family::NewickErrorText(*result.error)};
    }
    // Nothing can be refused from here on, so the tree, its name and its count change together.
    m_tree = std::move(result.tree);
    m_treeName = name;
    m_treeCount = result.treeCount;
    return std::nullopt;
}

FamilyFiles::Failure FamilyFiles::AddFeatures(const QStringList& paths,
                                              family::FeatureCoords plainCoords) {
    // Collected apart first: when the third of three files fails, the first two are not added
    // either.
    std::vector<family::NamedFeatureTable> read;
    for (const QString& path : paths) {
        std::string reason;
        const std::optional<std::string> text = ReadWhole(path, reason);
        if (!text) {
            return family::FamilyMessage{ShownName(path), 0, "cannot be read: " + reason};
        }
        family::NamedFeatureTable table{ShownName(path), family::ReadFeatures(*text)};
        // Domain and motif tables count amino acids; a plain table what it was told.
        table.coords = table.table.format == family::FeatureFormat::PlainTsv
                           ? plainCoords
                           : family::FeatureCoords::Aa;
        read.push_back(std::move(table));
    }
    for (family::NamedFeatureTable& table : read) {
        // The same file again replaces its earlier reading.
        std::erase_if(m_tables, [&](const family::NamedFeatureTable& kept) {
            // Compared by the name without its folder, which is also what the messages show. A
            // table read again moves to the end of the list.
            return kept.file == table.file;
        });
        m_tables.push_back(std::move(table));
    }
    return std::nullopt;
}

// The options stay as they are, so the tree style holds for the next tree.
void FamilyFiles::Clear() {
    m_tree.reset();
    m_treeName.clear();
    m_treeCount = 0;
    m_tables.clear();
}

QStringList FamilyFiles::SourceNames() const {
    QStringList names;
    if (m_tree) {
        names.append(QString::fromStdString(m_treeName));
    }
    for (const family::NamedFeatureTable& table : m_tables) {
        names.append(QString::fromStdString(table.file));
    }
    return names;
}

family::FamilyPanel FamilyFiles::Build(const GeneArray& genes, GeneArray& rows,
                                       std::vector<family::FamilyMessage>& messages) const {
    rows = genes;
    if (m_tree && m_treeCount > 1) {
        messages.push_back(
            {m_treeName, 0, "holds " + std::to_string(m_treeCount) + " trees: the first is drawn"});
    }
    return family::BuildFamilyPanel(rows, m_tree, m_treeName, m_tables, std::string(),
                                    std::string(), options, messages);
}

// Looks at the first 65,536 bytes at most. A file that cannot be opened counts as not plain, and
// AddFeatures() then reports why.
bool FamilyFiles::HasPlainCoordinates(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;  // its reading says why
    }
    return family::DetectFeatureFormat(file.read(1 << 16).toStdString()) ==
           family::FeatureFormat::PlainTsv;
}

}  // namespace qv
