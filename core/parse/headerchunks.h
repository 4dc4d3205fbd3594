#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace qv {

// Splits text into consecutive pieces of about chunkBytes each (at least one piece; all
// of them together are the whole text). Every piece but the first starts at a header
// line, a line whose first character after spaces and tabs is '>': a record never spans
// two pieces, and a piece can be read by a parser of its own, since a header line
// resets everything a record set. A piece may be much longer than chunkBytes where
// headers are far apart.
std::vector<std::string_view> SplitAtHeaders(std::string_view text, std::size_t chunkBytes);

}  // namespace qv
