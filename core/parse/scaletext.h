#pragma once

#include <optional>
#include <string_view>

namespace qv {

// How the diagram pane's zoom box and the Scale dialog read the numbers typed into them.

// Reads an integer from the start of the text as the C library's "%d" does: blanks skipped,
// an optional sign, then decimal digits up to the first other character. Values beyond int
// are held at its limits, so that range checks reject them. Empty when no digit starts it.
std::optional<int> ReadLeadingInt(std::string_view text);

// The percentage typed into the zoom box: blanks before it and blanks or percent signs after
// it are dropped, then the rest is read as ReadLeadingInt does.
std::optional<int> ReadZoomEntry(std::string_view text);

// Reads a number the way the C library's "%lf" does under the "C" locale, whatever the
// process locale says: leading blanks skipped, the longest numeric prefix taken, the rest
// ignored; empty when no number starts the text.
std::optional<double> ReadNumberPrefix(std::string_view text);

}  // namespace qv
