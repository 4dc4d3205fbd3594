#pragma once

#include <optional>
#include <string_view>

namespace qv::import {

enum class AnnotationFormat { Gff3, Gtf, JgiGff2, GenBank, Embl, Bed };

// The format's name as --format takes it ("gff3", "gtf", "gff2", "genbank", "embl",
// "bed"), and back; a few common spellings are taken too ("gb", "bed12").
std::string_view FormatName(AnnotationFormat format);
std::optional<AnnotationFormat> FormatFromName(std::string_view name);

// The format the first bytes of a file are written in, or empty when they look like none.
// When it could not be told because a line was cut by the end of head, *cut is set (if
// given): more of the file may tell it.
std::optional<AnnotationFormat> DetectFormat(std::string_view head, bool* cut = nullptr);

}  // namespace qv::import
