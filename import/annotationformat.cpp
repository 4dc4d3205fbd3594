/*
 * Converts annotation formats to and from their names and tells a file's format from its first
 * lines. DetectFormat lets the first line that is not blank settle GenBank or EMBL, remembers a
 * GFF3 version directive, and passes data rows to RowFormat until one is recognised. The directive
 * then overrides a row that looks like another GFF dialect, and it decides alone when no row does.
 */
#include "import/annotationformat.h"

#include <array>
#include <cctype>
#include <string>

#include "import/fields.h"

namespace qv::import {

std::string_view FormatName(AnnotationFormat format) {
    switch (format) {
        case AnnotationFormat::Gff3:
            return "gff3";
        case AnnotationFormat::Gtf:
            return "gtf";
        case AnnotationFormat::JgiGff2:
            return "gff2";
        case AnnotationFormat::GenBank:
            return "genbank";
        case AnnotationFormat::Embl:
            return "embl";
        case AnnotationFormat::Bed:
            return "bed";
    }
    return "";
}

std::optional<AnnotationFormat> FormatFromName(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) {
        // tolower is undefined for negative values, which a plain char above 0x7F may have, hence
        // the cast to unsigned char.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (lower == "gff3" || lower == "gff")
        return AnnotationFormat::Gff3;
    if (lower == "gtf" || lower == "gff2.5")
        return AnnotationFormat::Gtf;
    if (lower == "gff2" || lower == "jgi")
        return AnnotationFormat::JgiGff2;
    if (lower == "genbank" || lower == "gb" || lower == "gbk")
        return AnnotationFormat::GenBank;
    if (lower == "embl")
        return AnnotationFormat::Embl;
    if (lower == "bed" || lower == "bed12")
        return AnnotationFormat::Bed;
    return std::nullopt;
}

namespace {

bool IsNumber(std::string_view text) {
    // The loop below would accept an empty column as a number.
    if (text.empty()) {
        return false;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// What one tab-separated data row looks like, if anything.
std::optional<AnnotationFormat> RowFormat(std::string_view line) {
    std::array<std::string_view, 12> fields;
    const std::size_t count = SplitTabs(line, fields);
    // Tried before the nine-column test: a twelve-column BED row whose name and score are both
    // numbers would enter that branch and be judged by its ninth column as attributes.
    if (count >= 12 && IsNumber(fields[1]) && IsNumber(fields[2]) && IsNumber(fields[6]) &&
        IsNumber(fields[7]) && IsNumber(fields[9])) {
        return AnnotationFormat::Bed;
    }
    if (count >= 9 && IsNumber(fields[3]) && IsNumber(fields[4])) {
        const std::string_view attributes = fields[8];
        // Tested before '=', which may also occur inside a quoted GTF value. The space after each
        // key keeps GFF3's "gene_id=" from matching.
        if (attributes.find("transcript_id ") != std::string_view::npos ||
            attributes.find("gene_id ") != std::string_view::npos) {
            return AnnotationFormat::Gtf;
        }
        // The key must start the column or follow a space, so one that merely ends in "name", such
        // as gene_name, does not count.
        if (attributes.starts_with("name \"") ||
            attributes.find(" name \"") != std::string_view::npos) {
            return AnnotationFormat::JgiGff2;
        }
        if (attributes.find('=') != std::string_view::npos) {
            return AnnotationFormat::Gff3;
        }
        return std::nullopt;
    }
    // The upper bound matters for wider rows that missed the branch above because columns 4 and 5
    // are not numbers; they stay unrecognised even if columns 2 and 3 are.
    if (count >= 3 && count < 9 && IsNumber(fields[1]) && IsNumber(fields[2])) {
        return AnnotationFormat::Bed;
    }
    return std::nullopt;
}

}  // namespace

std::optional<AnnotationFormat> DetectFormat(std::string_view head, bool* cut) {
    int rowsLooked = 0;
    bool firstLine = true;
    bool gff3Directive = false;
    // Blank lines, comments and track lines do not count towards the 200 rows.
    while (!head.empty() && rowsLooked < 200) {
        const std::size_t lf = head.find('\n');
        // A rest of up to 4096 bytes without a line feed is still judged as a line, so a short
        // file with no final newline is recognised. *cut is only ever set to true here, so the
        // caller must start it at false.
        if (lf == std::string_view::npos && head.size() > 4096) {
            if (cut != nullptr) {
                *cut = true;  // a line cut by the end of the head
            }
            break;
        }
        std::string_view line = head.substr(0, lf);
        head = lf == std::string_view::npos ? std::string_view() : head.substr(lf + 1);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (line.find_first_not_of(" \t") == std::string_view::npos) {
            continue;
        }
        if (firstLine) {
            firstLine = false;
            if (line.starts_with("LOCUS "))
                return AnnotationFormat::GenBank;
            if (line.starts_with("ID   "))
                return AnnotationFormat::Embl;
        }
        // The search starts behind the directive's own text (sizeof counts the closing zero, hence
        // the - 1): "##gff-version 3.1.26" counts, "##gff-version 2" does not.
        if (line.starts_with("##gff-version") &&
            line.find('3', sizeof("##gff-version") - 1) != std::string_view::npos) {
            gff3Directive = true;
        }
        if (line.starts_with('#') || line.starts_with("track") || line.starts_with("browser")) {
            continue;
        }
        ++rowsLooked;
        if (const auto format = RowFormat(line)) {
            // GFF3 attributes can resemble those of the other dialects, so the directive wins over
            // them; a BED row has different columns and keeps its own result.
            if (gff3Directive && *format != AnnotationFormat::Bed) {
                return AnnotationFormat::Gff3;
            }
            return format;
        }
    }
    if (gff3Directive) {
        return AnnotationFormat::Gff3;
    }
    return std::nullopt;
}

}  // namespace qv::import
