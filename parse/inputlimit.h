#pragma once

#include <cstdint>
#include <string>

namespace qv {

// The largest text Parse should be given when the whole run needs about
// bytesPerInputByte bytes of memory for every byte of text: the memory the system has
// available now, and no more than the address space the process may still take.
std::uint64_t InputLimit(double bytesPerInputByte);

// "FILE: too large to read (N MB); ..." for a text of size bytes over limit bytes, and the
// same without "FILE: " for a sink that names the file itself.
std::string TooLargeMessage(const std::string& file, std::uint64_t size, std::uint64_t limit);
std::string TooLargeReason(std::uint64_t size, std::uint64_t limit);

// What the command line and the window need per byte of text read: the summary alone
// (the text, and a few pieces of genes and summary at a time), the genes kept for the
// diagram, the window's text pane with all of that besides, and Parse in the window over
// a text already in the pane (a copy of its lines and the genes).
inline constexpr double kSummaryBytesPerInputByte = 1.5;
inline constexpr double kDiagramBytesPerInputByte = 6.0;
inline constexpr double kWindowBytesPerInputByte = 16.0;
inline constexpr double kParseBytesPerInputByte = 6.0;
// The import counts the bytes of the rows it keeps; their maps and vectors take about
// as much again.
inline constexpr double kImportBytesPerKeptByte = 2.0;

}  // namespace qv
