#pragma once

#include <string>
#include <string_view>

namespace qv::import {

// An ID without a leading feature-type prefix such as "gene:", "transcript:" or "mRNA:"
// (Ensembl writes its IDs so); other IDs are returned as they are.
std::string_view WithoutTypePrefix(std::string_view id);

// A name fit for a record header: white space inside becomes '_' when spacesToUnderscore
// is set, control characters always do; ends trimmed.
std::string RecordName(std::string_view name, bool spacesToUnderscore);

// A name with its ends trimmed and the spaces inside as '_' (flat files break long
// qualifiers over lines); control characters are left to the clean-up of written names.
std::string UnderscoredName(std::string_view name);

// The one clean-up every name the import writes goes through: RecordName's, with what it
// changed said, so that the report can say it.
struct CleanedName {
    std::string text;
    bool controlsReplaced = false;
};
CleanedName CleanRecordName(std::string_view name);

// GFF3's %-escapes decoded ("%2C" to ','); malformed escapes are kept as written.
std::string PercentDecoded(std::string_view text);

}  // namespace qv::import
