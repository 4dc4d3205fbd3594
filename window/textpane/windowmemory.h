#pragma once

namespace qv {

// What the window needs per byte of text read, for InputLimit: the text pane with the
// genes kept for the diagram besides, and Parse over a text already in the pane (a copy of
// its lines and the genes). A file opened read-only needs what the command line's diagram
// does (kDiagramBytesPerInputByte).
inline constexpr double kWindowBytesPerInputByte = 16.0;
inline constexpr double kParseBytesPerInputByte = 6.0;

}  // namespace qv
