/*
 * Takes the texts of a gene-family figure from raw strings to a finished panel. The tree is parsed
 * first, since a fault there ends the work before the features are read; the tables follow, and
 * both go to BuildFamilyPanel with the name map. Messages about the tree file thus come before
 * those about matching and placing.
 */
#include "family/familytexts.h"

#include <utility>

namespace qv::family {

namespace {

FeatureTable ReadFeaturesAs(const FeatureText& features) {
    // Without a named format the choice is left to ReadFeatures.
    if (!features.format) {
        return ReadFeatures(features.text);
    }
    switch (*features.format) {
        case FeatureFormat::HmmerDomains:
            return ReadHmmerDomains(features.text);
        case FeatureFormat::InterProScan:
            return ReadInterProScan(features.text);
        case FeatureFormat::MemeXml:
            return ReadMemeXml(features.text);
        // Leaves the switch for the plain reader below, which also gives the function a return on
        // every path.
        case FeatureFormat::PlainTsv:
            break;
    }
    return ReadPlainFeatures(features.text);
}

}  // namespace

FamilyRead ReadFamily(const FamilyTexts& texts, GeneArray& genes) {
    FamilyRead read;
    std::optional<Tree> tree;
    std::string treeFile;
    if (texts.tree) {
        treeFile = texts.tree->file;
        NewickResult result = ReadNewick(texts.tree->text);
        // Returns with `genes` untouched and no panel, so the caller must look at treeError before
        // using the panel.
        if (!result.tree) {
            read.treeError = std::move(result.error);
            return read;
        }
        if (result.treeCount > 1) {
            read.messages.push_back(
                {treeFile, 0,
                 "holds " + std::to_string(result.treeCount) + " trees: the first is drawn"});
        }
        tree = std::move(result.tree);
    }
    std::vector<NamedFeatureTable> tables;
    tables.reserve(texts.features.size());
    for (const FeatureText& features : texts.features) {
        tables.push_back({features.file, ReadFeaturesAs(features)});
    }
    // Gives the two references below something to bind to without an id map; it has to live until
    // BuildFamilyPanel returns.
    const std::string noMap;
    const std::string& idMapText = texts.idMap ? texts.idMap->text : noMap;
    const std::string& idMapFile = texts.idMap ? texts.idMap->file : noMap;
    read.panel = BuildFamilyPanel(genes, std::move(tree), treeFile, std::move(tables), idMapText,
                                  idMapFile, texts.options, read.messages);
    return read;
}

std::string TreeErrorPlace(const std::string& file, const NewickError& error) {
    return file + ":" + std::to_string(error.line) + ":" + std::to_string(error.column);
}

// The match is exact, case included: "HMMER" gives none. "domtblout" and "interpro" are accepted
// as second names.
std::optional<FeatureFormat> FeatureFormatFromName(std::string_view name) {
    if (name == "hmmer" || name == "domtblout") {
        return FeatureFormat::HmmerDomains;
    }
    if (name == "interproscan" || name == "interpro") {
        return FeatureFormat::InterProScan;
    }
    if (name == "meme") {
        return FeatureFormat::MemeXml;
    }
    if (name == "tsv") {
        return FeatureFormat::PlainTsv;
    }
    return std::nullopt;
}

}  // namespace qv::family
