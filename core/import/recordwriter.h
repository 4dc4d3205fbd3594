#pragma once

#include <string>

#include "import/generecord.h"

namespace qv::import {

// Writes records in the program's record notation: ">name", then the location as a
// single range, join(...), complement(...) or complement(join(...)), broken after a
// comma so that no line is longer than about 80 characters (Parse reads at most 500); then,
// for a record with exons, "mRNA" and their location in the same form.
class RecordWriter {
public:
    static void Append(const GeneRecord& record, std::string& out);
    // At least the bytes Append writes for record (its positions are 32-bit), so that the
    // records' text can take its room at once.
    static std::size_t MostBytes(const GeneRecord& record);
    static constexpr std::size_t kLineWidth = 80;
};

}  // namespace qv::import
