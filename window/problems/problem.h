#pragma once

#include <QString>

namespace qv::problems {

// One message a command reported about the user's data, kept so the user can go to it:
// which command said it, the line of the text it is about (0 when none), and its text.
// The source of Parse's rows, whose lines are lines of the text pane.
inline constexpr char kParseSource[] = "Parse";

// What a row's line counts: a line of the text pane (Parse's rows), or of the file the
// source names (an import's rows), whatever that file is called.
enum class LineOf { Text, File };

struct Problem {
    QString source;  // "Parse", or the name of the file an import read
    int line = 0;
    QString text;
    LineOf lineOf = LineOf::Text;

    friend bool operator==(const Problem&, const Problem&) = default;
};

}  // namespace qv::problems
