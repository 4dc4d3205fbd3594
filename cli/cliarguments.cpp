/*
 * Turns a command line into CliArguments or one UsageProblem, and builds the help text from the
 * same table of options. Parsing takes two passes: the first finds the command, because the same
 * option name can mean different things to different commands, and the second looks each option up
 * for that command and runs its setter. Checks between options come last, when the whole line has
 * been read. The first problem found ends the parse, so a half-filled CliArguments is not
 * returned. Older spellings share the table and are told apart by a flag.
 */
#include "cli/cliarguments.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

#include "diagram/paperfit.h"
#include "diagram/phasestyle.h"
#include "import/annotationformat.h"

namespace qv {

namespace {

// These limits are also written out as plain text in the option's help and in its error message,
// so a change here must be made there too. The same goes for the limit on threads below.
constexpr int kMinZoom = 10;
constexpr int kMaxZoom = 1000;
constexpr unsigned kMaxThreads = 1024;

// A whole number of bp for --shorten-introns, 1 and up.
bool ReadIntronCap(std::string_view text, int& cap) {
    // from_chars takes no leading spaces and no plus sign, and stops at the first character it
    // can't use. Comparing ptr with end therefore refuses "100bp", where 100 was read but "bp" is
    // left over. cap may already be written when the result is false, so callers must not use it
    // then.
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, cap);
    return !text.empty() && result.ec == std::errc() && result.ptr == end && cap >= 1;
}

// The commands an option goes with.
constexpr unsigned kSummary = 1;
// Each command is one bit, so a row of the table can serve several: kSummary | kDraw is 3, and a
// test with & against kImport (4) gives 0. A new command needs the next free bit and a place in
// kAll.
constexpr unsigned kDraw = 2;
constexpr unsigned kImport = 4;
constexpr unsigned kAll = kSummary | kDraw | kImport;

// What reading one command line keeps besides the arguments themselves.
struct ParseState {
    // A reference: the setters write straight into the arguments that ParseCliArguments returns,
    // so that object must outlive this state.
    CliArguments& args;
    unsigned command;   // one of kSummary, kDraw, kImport
    bool older;         // spelled the older way (--summary, --export, --format, --import)
    bool drawingGiven;  // an option of the picture
    // Views into argv, not copies. They are split and checked after the loop over the arguments,
    // so that several lists end up merged into one.
    std::vector<std::string_view> formatLists;  // read once the whole line is known
};

using Problem = std::optional<UsageProblem>;
using Setter = Problem (*)(ParseState&, std::string_view value);

// One option: its names, the name of its value ("" for a switch; in brackets when it may be
// left out, and then only a number that follows is taken), the commands it goes
// with, its line in --help, and what it sets. To add an option: a field in CliArguments
// and one row here (then the manual page, the completion and README: the options test
// checks them against --help).
struct OptionSpec {
    // Empty when the option has no short form; FindOption then leaves this field out of the
    // comparison.
    std::string_view shortName;
    std::string_view longName;
    // Also steers the parse, not just the help: empty refuses a value, a leading '[' makes it
    // optional, and anything else makes the next argument the value when no '=' gave one.
    std::string_view value;
    // A mask of command bits. One name may have several rows with different masks, as --output and
    // --format do; the masks of such rows must not overlap, since the first match is taken.
    unsigned commands;
    std::string_view help;
    // A plain function pointer, so a lambda in the table can't capture; what it needs comes
    // through ParseState. Null for help and version, which are dealt with before any setter runs.
    Setter set;
};

// Changes the ASCII letters A to Z only, whatever the locale; bytes of other characters pass
// through as they are.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

// "150" or "150%".
bool ReadZoom(std::string_view text, int& percent) {
    // Only one percent sign is dropped: "150%" leaves "150", while "150%%" leaves "150%" and fails
    // below because the number doesn't reach the end.
    if (text.ends_with('%')) {
        text.remove_suffix(1);
    }
    // An empty text, or "%" alone, makes from_chars report an error, so neither passes. percent
    // can be overwritten even when the range test then fails, as for "5"; the caller turns that
    // into a usage problem and drops the arguments.
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, percent);
    return result.ec == std::errc() && result.ptr == end && percent >= kMinZoom &&
           percent <= kMaxZoom;
}

// A whole number from low to high, or with fraction a decimal one.
bool ReadNumber(std::string_view text, double low, double high, bool fraction, double& value) {
    const char* end = text.data() + text.size();
    // from_chars also reads "nan" and "inf". The range test is written so that both fail: no
    // comparison with a NaN is true, and infinity is above high.
    if (fraction) {
        const auto result = std::from_chars(text.data(), end, value);
        return result.ec == std::errc() && result.ptr == end && value >= low && value <= high;
    }
    // Reading into an int is what refuses a fraction: for "72.5" the read stops at the point, so
    // ptr is not end. A number too large for int comes back as an error and is refused as well.
    int whole = 0;
    const auto result = std::from_chars(text.data(), end, whole);
    value = whole;
    return result.ec == std::errc() && result.ptr == end && value >= low && value <= high;
}

// Has no problem to report, so the setter of a picture option can end with this call once its own
// value is stored.
Problem Drawing(ParseState& state) {
    state.drawingGiven = true;
    return std::nullopt;
}

// For options that may be given once. The field itself tells whether that happened: non-empty
// means an earlier value, so a second one is refused rather than replacing it. That is also why an
// empty value can't be accepted, as it would look like an option not given.
Problem OneValue(std::string& field, std::string_view value, const char* problem) {
    if (value.empty() || !field.empty()) {
        return UsageProblem{problem};
    }
    field = value;
    return std::nullopt;
}

// Shared by the three --output rows, since -o means something else for each command. The draw
// command collects pictures and may repeat it; the older draw spelling puts the one path into
// summaryPath; summary and import put it into outputPath.
Problem SetOutput(ParseState& state, std::string_view value) {
    CliArguments& args = state.args;
    if (state.command == kDraw && !state.older) {
        if (value.empty()) {
            return UsageProblem{"-o takes an OUT picture"};
        }
        // No check of the extension or of repeats here; CheckDraw looks at the list as a whole,
        // including a '-' among the paths.
        args.exportPaths.emplace_back(value);
        return std::nullopt;
    }
    // The older --export and --format: -o names the summary.
    return OneValue(state.command == kDraw ? args.summaryPath : args.outputPath, value,
                    "-o takes one PATH");
}

// One setter for both options because they exclude each other: whichever comes second finds one of
// the two fields set. This also refuses the same option given twice.
Problem SetDpiOrScale(ParseState& state, std::string_view value, bool dpi) {
    CliArguments& args = state.args;
    if (args.dpi || args.scale) {
        return UsageProblem{"give one of --dpi and --scale"};
    }
    double number = 0;
    // The last flag is !dpi, so --dpi takes whole numbers only while --scale takes decimals:
    // "--scale 1.5" passes and "--dpi 150.5" does not.
    if (!ReadNumber(value, dpi ? 72 : 0.5, dpi ? 2400 : 25, !dpi, number)) {
        return UsageProblem{dpi ? "--dpi takes N from 72 to 2400"
                                : "--scale takes K from 0.5 to 25"};
    }
    (dpi ? args.dpi : args.scale) = number;
    return Drawing(state);
}

// field is the optional inside the arguments, so a failed read leaves it empty and the test below
// sees that. A repeated option replaces the earlier length.
Problem SetPaperLength(ParseState& state, std::string_view value, std::optional<PaperLength>& field,
                       const char* name) {
    field = ReadPaperLength(value);
    if (!field) {
        return UsageProblem{std::string(name) +
                            " takes a LEN with its unit: mm, cm, in, pt or px (180mm)"};
    }
    return Drawing(state);
}

// Text for the error messages only; what is accepted is decided by import::FormatFromName. The
// help rows spell the same list out again, so a new format has to be added in each place.
constexpr std::string_view kAnnotationFormats = "gff3, gtf, gff2, genbank, embl or bed";

// Stores the name in lower case, so later code can compare it without regard to how it was typed.
Problem SetInputFormat(ParseState& state, std::string_view value) {
    if (!import::FormatFromName(value)) {
        return UsageProblem{"--input-format takes " + std::string(kAnnotationFormats)};
    }
    state.args.inputFormat = Lower(value);
    return std::nullopt;
}

// The table of every option, in the order --help lists them.
const OptionSpec kOptions[] = {
    // The commands in their older spelling.
    {"", "--summary", "", kSummary, "the summary command (older spelling of: summary)",
     [](ParseState&, std::string_view) -> Problem { return std::nullopt; }},
    {"", "--export", "OUT", kDraw, "save the diagram as OUT (older spelling of: draw -o OUT)",
     [](ParseState& s, std::string_view v) -> Problem {
         // Only "--export=" or an empty argument gets here with no value; an --export at the very
         // end of the line is refused earlier, in ParseCliArguments.
         if (v.empty()) {
             return UsageProblem{"--export takes OUT and FILE"};
         }
         s.args.exportPaths.emplace_back(v);
         return std::nullopt;
     }},
    {"", "--import", "FILE", kImport, "the import of FILE (older spelling of: import FILE)",
     [](ParseState& s, std::string_view v) -> Problem {
         // The older spelling takes the file as the option's value and adds it to the same list as
         // plain arguments. "--import a.gff b.gff" thus gives two inputs, which CheckImport
         // refuses.
         s.args.inputs.emplace_back(v);
         return std::nullopt;
     }},

    {"-o", "--output", "PATH", kSummary,
     "write the summary of the one FILE to PATH; '-' is standard output", SetOutput},
    {"-o", "--output", "OUT", kDraw,
     "save the diagram as OUT, in the format of its extension; again for more pictures of "
     "one parse; '-' is standard output (SVG, PDF or PNG, named by --format)",
     SetOutput},
    {"-o", "--output", "OUT", kImport, "write the records to OUT (default: standard output)",
     SetOutput},
    {"", "--format", "LIST", kDraw,
     "save each FILE's diagram in each format of LIST (comma-separated: png, jpg, jpeg, bmp, "
     "tif, tiff, svg, pdf, emf), named as FILE without its extension, beside FILE or in "
     "--outdir; with -o -, the one format of standard output",
     [](ParseState& s, std::string_view v) -> Problem {
         // Kept whole for now; ReadFormats splits it and checks the names when the loop is done.
         s.formatLists.push_back(v);
         return std::nullopt;
     }},
    {"", "--format", "F", kImport, "older spelling of --input-format",
     [](ParseState& s, std::string_view v) -> Problem {
         // SetInputFormat checks the value again, but its message would speak of --input-format.
         // Checking here first lets the message name the option that was typed, and keeps the
         // notice back when the value is wrong.
         if (!import::FormatFromName(v)) {
             return UsageProblem{"--format takes " + std::string(kAnnotationFormats)};
         }
         s.args.notices.emplace_back("--format after --import is deprecated; use --input-format " +
                                     std::string(v));
         return SetInputFormat(s, v);
     }},
    {"", "--input-format", "F", kImport,
     "the annotation format: gff3, gtf, gff2, genbank, embl or bed (default: told from the "
     "content)",
     SetInputFormat},
    {"", "--outdir", "DIR", kSummary | kDraw, "write every summary and picture into DIR",
     [](ParseState& s, std::string_view v) -> Problem {
         return OneValue(s.args.outputDir, v, "--outdir takes one DIR");
     }},
    {"", "--genes", "LIST", kDraw | kImport,
     "only the genes the file LIST names (one a line), in its order",
     [](ParseState& s, std::string_view v) -> Problem {
         return OneValue(s.args.genesPath, v, "--genes takes one LIST file");
     }},
    {"", "--transcripts", "WHICH", kImport,
     "longest: each gene's longest CDS (default); all: every coding transcript as "
     "GENE|TRANSCRIPT",
     [](ParseState& s, std::string_view v) -> Problem {
         // The words are matched exactly, so "All" is refused. When the option is repeated, the
         // last value counts.
         if (v != "longest" && v != "all") {
             return UsageProblem{"--transcripts takes longest or all"};
         }
         s.args.transcripts = v;
         return std::nullopt;
     }},
    {"", "--exons", "", kImport,
     "add each transcript's exons, UTRs included, as an mRNA line after its CDS",
     [](ParseState& s, std::string_view) -> Problem {
         s.args.exons = true;
         return std::nullopt;
     }},
    {"", "--noncoding", "", kImport,
     "also write transcripts with exons and no CDS, as records of an mRNA line alone",
     [](ParseState& s, std::string_view) -> Problem {
         s.args.nonCoding = true;
         return std::nullopt;
     }},
    {"", "--zoom", "PERCENT", kDraw, "draw the diagram at PERCENT (10 to 1000, default 100)",
     [](ParseState& s, std::string_view v) -> Problem {
         if (!ReadZoom(v, s.args.zoomPercent)) {
             return UsageProblem{"--zoom takes a PERCENT from 10 to 1000"};
         }
         return Drawing(s);
     }},
    {"", "--dpi", "N", kDraw, "a smooth bitmap at N dots an inch (72 to 2400)",
     [](ParseState& s, std::string_view v) { return SetDpiOrScale(s, v, true); }},
    {"", "--scale", "K", kDraw, "a smooth bitmap of K times the pixels (0.5 to 25)",
     [](ParseState& s, std::string_view v) { return SetDpiOrScale(s, v, false); }},
    {"", "--legend", "", kDraw, "add a legend of the colours",
     [](ParseState& s, std::string_view) { return (s.args.legend = true), Drawing(s); }},
    {"", "--strand", "", kDraw, "add strand arrows",
     [](ParseState& s, std::string_view) { return (s.args.strand = true), Drawing(s); }},
    {"", "--fit-names", "", kDraw, "a name column that fits the longest name",
     [](ParseState& s, std::string_view) { return (s.args.fitNames = true), Drawing(s); }},
    {"", "--style", "NAME", kDraw,
     "the phases' colours: default (grey) or colour-blind (three colours told apart)",
     [](ParseState& s, std::string_view v) -> Problem {
         const std::optional<PhaseStyle> style = PhaseStyleNamed(v);
         if (!style) {
             return UsageProblem{"--style takes default or colour-blind"};
         }
         // Assigned in both cases, so a later "--style default" undoes an earlier "--style
         // colour-blind".
         s.args.colourBlindPhases = style == PhaseStyle::ColourBlindSafe;
         return Drawing(s);
     }},
    {"", "--width", "LEN", kDraw,
     "fit the whole figure to LEN (mm, cm, in, pt or px: 180mm); bitmaps at --dpi (300 by "
     "default)",
     [](ParseState& s, std::string_view v) {
         return SetPaperLength(s, v, s.args.width, "--width");
     }},
    {"", "--height", "LEN", kDraw, "and to LEN high, the rows sharing it",
     [](ParseState& s, std::string_view v) {
         return SetPaperLength(s, v, s.args.height, "--height");
     }},
    {"", "--page", "a4|letter", kDraw, "a PDF of pages of whole rows, 15 mm margins",
     [](ParseState& s, std::string_view v) -> Problem {
         // ReadPaperPage gives an empty optional for a name it doesn't accept, and that same
         // optional is the stored field, so no second variable is needed for the check.
         s.args.page = ReadPaperPage(v);
         if (!s.args.page) {
             return UsageProblem{"--page takes a4 or letter"};
         }
         return Drawing(s);
     }},
    {"", "--font-size", "PT", kDraw, "names at PT points (8 by default), labels smaller",
     [](ParseState& s, std::string_view v) -> Problem {
         s.args.fontSize = ReadPointSize(v);
         if (!s.args.fontSize) {
             return UsageProblem{"--font-size takes PT from 2 to 72 (8pt)"};
         }
         return Drawing(s);
     }},
    {"", "--long-names", "fit|ellipsis", kDraw,
     "names too long for the name column (30% of the width): a smaller name font that fits "
     "them, or cut with \"...\" (default)",
     [](ParseState& s, std::string_view v) -> Problem {
         if (v != "fit" && v != "ellipsis") {
             return UsageProblem{"--long-names takes fit or ellipsis"};
         }
         // longNames records that the option was given at all, even with the default "ellipsis";
         // fitLongNames tells which of the two was chosen.
         s.args.longNames = true;
         s.args.fitLongNames = v == "fit";
         return Drawing(s);
     }},
    {"", "--scale-bar", "", kDraw, "a scale bar in place of the two rulers",
     [](ParseState& s, std::string_view) { return (s.args.scaleBar = true), Drawing(s); }},
    {"", "--shorten-introns", "[LEN]", kDraw,
     "draw introns longer than LEN bp (100) LEN long; any of these seven lays the figure out "
     "at paper size, 180 mm wide unless --width says, with a ruler of 1-2-5 steps",
     [](ParseState& s, std::string_view v) -> Problem {
         // The value is empty when the option stands alone or ends in "=", and the default cap is
         // used. An argument that follows the option is only passed here if it is a valid cap, so
         // the error below comes from the "=" spelling, as in "--shorten-introns=0".
         if (v.empty()) {
             s.args.shortenIntrons = kPaperDefaultIntronCap;
         } else if (!ReadIntronCap(v, s.args.shortenIntrons)) {
             return UsageProblem{"--shorten-introns takes a LEN in bp, 1 and up"};
         }
         return Drawing(s);
     }},
    {"", "--tree", "FILE", kDraw, "a Newick tree left of the names; the rows follow its leaves",
     [](ParseState& s, std::string_view v) -> Problem {
         // A Problem that holds something means failure, so the branch is taken when OneValue
         // refused the value, not when it took it.
         if (Problem problem = OneValue(s.args.treePath, v, "--tree takes one FILE")) {
             return problem;
         }
         return Drawing(s);
     }},
    {"", "--cladogram", "", kDraw,
     "the tree with its leaves aligned (else by its branch lengths, with a scale bar)",
     [](ParseState& s, std::string_view) { return (s.args.cladogram = true), Drawing(s); }},
    {"", "--support", "", kDraw, "the tree's support values at its nodes",
     [](ParseState& s, std::string_view) { return (s.args.supportValues = true), Drawing(s); }},
    {"", "--features", "FILE", kDraw,
     "protein domains or motifs over the exons: HMMER's domain table, InterProScan TSV, MEME "
     "XML, or TSV of name start end label [#RRGGBB]; again for more files",
     [](ParseState& s, std::string_view v) -> Problem {
         // This option may be repeated, so OneValue's refusal of a second value doesn't fit; only
         // the empty path is turned away, and the files keep the order of the line.
         if (v.empty()) {
             return UsageProblem{"--features takes a FILE"};
         }
         s.args.featurePaths.emplace_back(v);
         return Drawing(s);
     }},
    {"", "--feature-coords", "C", kDraw,
     "what the TSV's positions count: aa (default), cds or genome",
     [](ParseState& s, std::string_view v) -> Problem {
         if (v != "aa" && v != "cds" && v != "genome") {
             return UsageProblem{"--feature-coords takes aa, cds or genome"};
         }
         s.args.featureCoords = v;
         return Drawing(s);
     }},
    {"", "--id-map", "FILE", kDraw,
     "two columns: a name in the tree or feature files, then the record's",
     [](ParseState& s, std::string_view v) -> Problem {
         if (Problem problem = OneValue(s.args.idMapPath, v, "--id-map takes one FILE")) {
             return problem;
         }
         return Drawing(s);
     }},
    {"", "--max-evalue", "X", kDraw, "leave out hits with an E-value (MEME: p-value) above X",
     [](ParseState& s, std::string_view v) -> Problem {
         // Read into a local first, so the stored limit is set only by a valid number. The upper
         // bound of 1e300 is there to refuse infinity; exponents are read too, as in "1e-5".
         double number = 0;
         if (!ReadNumber(v, 0, 1e300, true, number)) {
             return UsageProblem{"--max-evalue takes a number of 0 or more"};
         }
         s.args.maxEvalue = number;
         return Drawing(s);
     }},
    {"", "--align", "HOW", kDraw,
     "line the rows up: row (each from its own start, a gene's transcripts on their gene's "
     "axis), start or stop (the start or stop codons in one column), genome (one axis of "
     "coordinates, for records on one sequence)",
     [](ParseState& s, std::string_view v) -> Problem {
         if (v != "row" && v != "start" && v != "stop" && v != "genome") {
             return UsageProblem{"--align takes row, start, stop or genome"};
         }
         s.args.align = v;
         return Drawing(s);
     }},
    {"", "--exon-numbers", "WHICH", kDraw,
     "number the exons above their boxes, in transcription order: cds (the coding exons) or "
     "all (every exon of the transcript)",
     [](ParseState& s, std::string_view v) -> Problem {
         if (v != "cds" && v != "all") {
             return UsageProblem{"--exon-numbers takes cds or all"};
         }
         // Coded as a number: 1 for the coding exons, 2 for every exon.
         s.args.exonNumbers = v == "cds" ? 1 : 2;
         return Drawing(s);
     }},
    {"", "--colors", "FILE", kDraw,
     "exon colours per gene from lines NAME<TAB>#rrggbb (NAME* a prefix; @exon, @intron, @utr "
     "and @utr-intron colour those elements of every gene)",
     [](ParseState& s, std::string_view v) -> Problem {
         return (s.args.colorsPath = v), Drawing(s);
     }},
    {"", "--utr-lengths", "", kSummary | kDraw,
     "end the summary's gene lines with the 5' and 3' UTR lengths of genes with mRNA exons",
     [](ParseState& s, std::string_view) -> Problem {
         s.args.utrLengths = true;
         return std::nullopt;
     }},
    {"", "--no-summary", "", kDraw, "draw without writing the summary",
     [](ParseState& s, std::string_view) -> Problem {
         s.args.noSummary = true;
         return std::nullopt;
     }},
    {"", "--threads", "N", kAll, "parse on N threads (default: the cores the process may use)",
     [](ParseState& s, std::string_view v) -> Problem {
         double n = 0;
         if (!ReadNumber(v, 1, kMaxThreads, false, n)) {
             return UsageProblem{"--threads takes N from 1 to 1024"};
         }
         // The number was read as a whole one from 1 to 1024, so the cast from double loses
         // nothing.
         s.args.threads = static_cast<unsigned>(n);
         return std::nullopt;
     }},
    {"-q", "--quiet", "", kAll,
     "no progress line, and no message but the one that says why a FILE failed",
     [](ParseState& s, std::string_view) -> Problem {
         s.args.quiet = true;
         return std::nullopt;
     }},
    {"-h", "--help", "", kAll, "show this text", nullptr},
    {"", "--version", "", kAll, "show the version", nullptr},
};

// The first row of that name for command (any command: 0), or null.
const OptionSpec* FindOption(std::string_view name, unsigned command) {
    // Rows are tried in table order. With a command given, "--format" finds the row of draw or of
    // import according to the mask; with 0 it finds the draw row, which comes first. The test for
    // an empty short name keeps an empty name from matching a row that has none.
    for (const OptionSpec& option : kOptions) {
        if ((name == option.longName || (!option.shortName.empty() && name == option.shortName)) &&
            (command == 0 || (option.commands & command) != 0)) {
            return &option;
        }
    }
    return nullptr;
}

// Ties the word typed on the line to its bit in the option table and to the value handed back to
// the caller.
struct CommandWord {
    std::string_view word;
    unsigned mask;
    CliCommand command;
};
constexpr CommandWord kCommands[] = {
    {"summary", kSummary, CliCommand::Summary},
    {"draw", kDraw, CliCommand::Draw},
    {"import", kImport, CliCommand::Import},
};

// Exact match, case included; null means the word is not a command, and the caller then looks for
// an older spelling.
const CommandWord* FindCommand(std::string_view word) {
    for (const CommandWord& command : kCommands) {
        if (command.word == word) {
            return &command;
        }
    }
    return nullptr;
}

// mask must be one single bit, as FindCommandOf returns it. The fallback to the first entry is
// only there so that a reference can be returned on every path.
const CommandWord& CommandOf(unsigned mask) {
    for (const CommandWord& command : kCommands) {
        if (command.mask == mask) {
            return command;
        }
    }
    return kCommands[0];
}

// Gives "png, jpg, jpeg" and so on for the error message, built from ExportFormats so that the
// message follows the list.
std::string FormatList() {
    std::string list;
    for (const std::string& format : ExportFormats()) {
        list += list.empty() ? "" : ", ";
        list += format;
    }
    return list;
}

// "png,svg": appended to formats, each once.
Problem ReadFormats(std::string_view text, std::vector<std::string>& formats) {
    // Ends at the item with no comma after it. Empty items are not skipped: "png," leaves an empty
    // text for a second round, and the empty name is refused as unknown. An empty list fails the
    // same way.
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string format = Lower(text.substr(0, comma));
        const auto& known = ExportFormats();
        if (std::find(known.begin(), known.end(), format) == known.end()) {
            return UsageProblem{"unknown picture format '" + format + "' (--format takes " +
                                FormatList() + ")"};
        }
        // Duplicates are dropped across lists as well, since formats carries over between calls:
        // "png,PNG" and then "svg,png" give png and svg. Names for the same kind of file, such as
        // jpg and jpeg, count as different.
        if (std::find(formats.begin(), formats.end(), format) == formats.end()) {
            formats.push_back(format);
        }
        if (comma == std::string_view::npos) {
            return std::nullopt;
        }
        text.remove_prefix(comma + 1);
    }
}

// none is the message for a line without any input, worded by the caller for its own spelling.
Problem CheckInputs(const CliArguments& args, const char* none) {
    if (args.inputs.empty()) {
        return UsageProblem{none};
    }
    // The second reader of a stream would find it already used up. The count relies on the parse
    // having turned names such as /dev/stdin into '-'.
    if (std::count(args.inputs.begin(), args.inputs.end(), kStandardStream) > 1) {
        return UsageProblem{"standard input ('-') can be read only once"};
    }
    return std::nullopt;
}

// older changes the wording only; the rules are the same for both spellings.
Problem CheckSummary(const CliArguments& args, bool older) {
    if (auto problem = CheckInputs(args, older ? "--summary takes one or more FILEs"
                                               : "summary takes one or more FILEs")) {
        return problem;
    }
    // One path can't take the summaries of several files, while --outdir can hold one for each.
    if (!args.outputPath.empty() && args.inputs.size() > 1) {
        return UsageProblem{"-o names the summary of one FILE; for several, use --outdir"};
    }
    if (!args.outputPath.empty() && !args.outputDir.empty()) {
        return UsageProblem{"-o and --outdir do not go together"};
    }
    return std::nullopt;
}

// The order of the tests decides which message is shown when several things are wrong. It runs
// after the format lists have been read, because it relies on args.formats being complete.
Problem CheckDraw(const CliArguments& args, bool older) {
    if (args.PaperSize() && args.scale) {
        return UsageProblem{"--scale does not go with a paper size; give --dpi"};
    }
    if (args.exportPaths.empty() && args.formats.empty()) {
        return UsageProblem{older ? "no command given" : "draw takes -o OUT or --format LIST"};
    }
    if (auto problem = CheckInputs(
            args, older ? "--export takes OUT and FILE" : "draw takes -o OUT and FILE")) {
        return problem;
    }
    // Only the older spelling fills summaryPath, so this test and the next don't concern the draw
    // command word.
    if (!args.summaryPath.empty() && args.inputs.size() > 1) {
        return UsageProblem{"-o names the summary of one FILE; for several, use --outdir"};
    }
    if (!args.summaryPath.empty() && !args.outputDir.empty()) {
        return UsageProblem{"-o and --outdir do not go together"};
    }
    const bool toStandardOutput = std::find(args.exportPaths.begin(), args.exportPaths.end(),
                                            kStandardStream) != args.exportPaths.end();
    // A stream has no extension to tell the format from, so --format has to name it, and exactly
    // one. "-o - --format svg" passes; "-o - --format png,svg" and "-o - --format emf" don't.
    if (toStandardOutput) {
        if (args.formats.size() != 1 ||
            (args.formats[0] != "svg" && args.formats[0] != "pdf" && args.formats[0] != "png")) {
            return UsageProblem{
                "-o - writes one picture to standard output: name its format with --format "
                "svg, pdf or png"};
        }
        if (std::count(args.exportPaths.begin(), args.exportPaths.end(), kStandardStream) > 1) {
            return UsageProblem{"standard output ('-o -') can be written only once"};
        }
    }
    if (!args.exportPaths.empty()) {
        // With '-' among the outputs, --format belongs to the stream and the other pictures still
        // go by their extension: "-o - -o a.png --format svg" is accepted, while "-o a.png
        // --format svg" is not.
        if (!args.formats.empty() && !toStandardOutput) {
            return UsageProblem{older ? "--export OUT and --format do not go together"
                                      : "-o OUT and --format do not go together (--format names "
                                        "the format of -o -)"};
        }
        // An OUT names one file, so pictures of several inputs would be written over each other.
        if (args.inputs.size() > 1) {
            return UsageProblem{older ? "--export OUT takes one FILE; for several, use --format"
                                      : "-o OUT takes one FILE; for several, use --format"};
        }
        if (!args.outputDir.empty()) {
            return UsageProblem{"--outdir goes with --format, not with -o OUT"};
        }
    }
    return std::nullopt;
}

// Doesn't go through CheckInputs: a second input of any kind is already refused, so '-' can't
// occur twice.
Problem CheckImport(const CliArguments& args) {
    if (args.inputs.empty()) {
        return UsageProblem{"import takes a FILE"};
    }
    if (args.inputs.size() > 1) {
        return UsageProblem{"unexpected argument '" + args.inputs[1] + "' (import takes one FILE)"};
    }
    return std::nullopt;
}

// The value of an option spelled --name=VALUE, and the name.
std::pair<std::string_view, std::optional<std::string_view>> SplitValue(std::string_view arg) {
    // Splits at the first '=', so "--genes=a=b" gives the value "a=b". Only names with two dashes
    // are split; "-o=x" stays whole and is then an unknown option. "--genes=" gives an empty value
    // that is present, which is not the same as no value.
    if (const std::size_t equals = arg.find('='); arg.starts_with("--") && equals != arg.npos) {
        return {arg.substr(0, equals), arg.substr(equals + 1)};
    }
    return {arg, std::nullopt};
}

// Which command the line asks for, before its options are read (they depend on it): the
// word in first place, else the older spelling found anywhere. 0 when none.
unsigned FindCommandOf(int argc, char** argv, bool& older, bool& help, bool& version) {
    unsigned found = 0;
    // Stays true unless the first argument is a command word. Callers use it both to word messages
    // and to know whether the options start at argument 1 or 2.
    older = true;
    if (argc > 1) {
        if (const CommandWord* word = FindCommand(argv[1])) {
            found = word->mask;
            older = false;
        }
    }
    // Kept apart because several older spellings can stand on one line, and which of them wins is
    // settled only after the loop.
    unsigned summary = 0;
    unsigned draw = 0;
    unsigned import = 0;
    for (int i = older ? 1 : 2; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // What follows is file names, so a file called --help after "--" is not taken as a request
        // for help.
        if (arg == "--") {
            break;
        }
        const auto [name, value] = SplitValue(arg);
        help = help || name == "-h" || name == "--help";
        version = version || name == "--version";
        // Looked up for any command, as the command isn't known yet. The first row is enough here,
        // because the rows that share a name all take a value. Unknown options are passed over and
        // left for the second pass to report.
        const OptionSpec* option = arg.starts_with('-') ? FindOption(name, 0) : nullptr;
        if (option == nullptr) {
            continue;
        }
        summary |= name == "--summary" ? kSummary : 0;
        // --format counts as draw here although import has it too; in "--import a.gff --format
        // gtf" both bits are set, and import is tested first at the end.
        draw |= name == "--export" || name == "--format" ? kDraw : 0;
        import |= name == "--import" ? kImport : 0;
        if (!option->value.empty() && !value) {
            ++i;  // its value, whatever it looks like
        }
    }
    // A command word in first place settles it, whatever older spellings follow. In "draw
    // --summary" the command stays draw, and the second pass then reports that --summary doesn't
    // go with it.
    if (found != 0) {
        return found;
    }
    // --format is an annotation format after --import.
    return import != 0 ? kImport : summary != 0 ? kSummary : draw;
}

}  // namespace

// Built on the first call and kept until the program ends, so the returned reference stays good.
// The names must be in lower case, because ReadFormats lowers what was typed before it compares.
// The help texts list the same formats by hand.
const std::vector<std::string>& ExportFormats() {
    static const std::vector<std::string> formats = {"png",  "jpg", "jpeg", "bmp", "tif",
                                                     "tiff", "svg", "pdf",  "emf"};
    return formats;
}

// True for '-', /dev/stdin and the numbered descriptors, such as the /dev/fd/63 a shell passes for
// a process substitution. It judges the name alone and opens nothing.
bool IsStreamInput(std::string_view path) {
    if (path == kStandardStream || path == "/dev/stdin") {
        return true;
    }
    for (const std::string_view folder : {"/dev/fd/", "/proc/self/fd/"}) {
        // The size test makes "/dev/fd/" without a number false, and the search for a character
        // that is no digit does the same for "/dev/fd/3x".
        if (path.starts_with(folder) && path.size() > folder.size() &&
            path.substr(folder.size()).find_first_not_of("0123456789") == std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// Drops the suffix in any case and keeps the rest as typed: "Genes.GFF3.GZ" becomes "Genes.GFF3".
// A path that is just ".gz" is returned unchanged, since nothing would be left of it.
std::string WithoutGzipSuffix(const std::string& path) {
    if (path.size() > 3 && Lower(std::string_view(path).substr(path.size() - 3)) == ".gz") {
        return path.substr(0, path.size() - 3);
    }
    return path;
}

// Tells whether an argument belongs to the command line or to the window. Command words count only
// in first place, so a later file called "draw" is still a file; an argument with two dashes
// counts wherever it stands, even an unknown one, so that it ends in a usage error.
bool IsCommandLineArgument(const std::string& arg, bool first) {
    if (first && FindCommand(arg) != nullptr) {
        return true;
    }
    if (arg == kStandardStream || !arg.starts_with('-')) {
        return false;
    }
    if (arg.starts_with("--") || FindOption(SplitValue(arg).first, 0) != nullptr) {
        return true;
    }
    // Qt's own options of a window (-platform offscreen, -style fusion, ...) stay the
    // window's; any other single-dash option is a usage error, never the window.
    static constexpr std::string_view kWindowOptions[] = {"-platform",
                                                          "-platformpluginpath",
                                                          "-platformtheme",
                                                          "-plugin",
                                                          "-qwindowgeometry",
                                                          "-qwindowicon",
                                                          "-qwindowtitle",
                                                          "-reverse",
                                                          "-session",
                                                          "-style",
                                                          "-stylesheet",
                                                          "-widgetcount",
                                                          "-display",
                                                          "-geometry",
                                                          "-title",
                                                          "-name",
                                                          "-nograb",
                                                          "-dograb",
                                                          "-sync",
                                                          "-qmljsdebugger"};
    // Cut at '=', so "-style=fusion" is matched by "-style". Without an '=', find gives npos and
    // the whole argument is kept.
    const std::string_view name = std::string_view(arg).substr(0, arg.find('='));
    return std::find(std::begin(kWindowOptions), std::end(kWindowOptions), name) ==
           std::end(kWindowOptions);
}

std::variant<CliArguments, UsageProblem> ParseCliArguments(int argc, char** argv) {
    CliArguments args;
    bool older = true;
    bool help = false;
    bool version = false;
    // Must come before the options are read, since the meaning of -o and --format depends on the
    // command and on the spelling.
    const unsigned command = FindCommandOf(argc, argv, older, help, version);
    // Comes before any other check, so "draw --bogus --help" shows the help and not an error. When
    // both are asked for, help wins over the version.
    if (help || version) {
        args.command = help ? CliCommand::Help : CliCommand::Version;
        // Only a command word narrows the help to that command; with an older spelling or no
        // command the topic is the full text.
        args.helpTopic = command == 0 || older ? CliCommand::Help : CommandOf(command).command;
        return args;
    }
    if (command == 0) {
        // An unknown option in first place gets a message of its own; a known one that names no
        // command, such as --zoom, falls through to the general message.
        if (argc > 1 && std::string_view(argv[1]).starts_with('-')) {
            const auto [name, value] = SplitValue(argv[1]);
            if (FindOption(name, 0) == nullptr) {
                if (name == "-v" || name == "-V") {
                    return UsageProblem{"unknown option '" + std::string(name) +
                                        "' (the version: quorvel --version)"};
                }
                return UsageProblem{"unknown option '" + std::string(argv[1]) + "'"};
            }
        }
        return UsageProblem{"no command given (quorvel summary, draw or import)"};
    }
    ParseState state{args, command, older, false, {}};
    bool optionsEnded = false;
    // Starts after the command word when there is one. The index also moves inside the loop,
    // whenever an option takes the next argument as its value.
    for (int i = older ? 1 : 2; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Only the first "--" ends the options; a second one is then a file of that name.
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        // '-' alone has to be told apart from options here, as it starts with a dash but means
        // standard input.
        if (optionsEnded || arg == kStandardStream || !arg.starts_with('-')) {
            // Standard input by another name is standard input, read once like '-'.
            const bool standardInput =
                arg == "/dev/stdin" || arg == "/dev/fd/0" || arg == "/proc/self/fd/0";
            // Written as '-' so that CheckInputs can count it: "- /dev/stdin" is refused as
            // standard input read twice. Other descriptors, such as /dev/fd/3, keep their names.
            args.inputs.emplace_back(standardInput ? kStandardStream : arg);
            continue;
        }
        // Not const: when the option was given without '=', value is filled in further down from
        // the next argument.
        auto [name, value] = SplitValue(arg);
        const OptionSpec* option = FindOption(name, command);
        if (option == nullptr) {
            // The name exists, but not for this command, so the message can say where it belongs:
            // "--outdir goes with summary or draw, not with import".
            if (const OptionSpec* other = FindOption(name, 0)) {
                std::string with;
                for (const CommandWord& word : kCommands) {
                    if ((other->commands & word.mask) != 0) {
                        with += with.empty() ? "" : " or ";
                        with += word.word;
                    }
                }
                return UsageProblem{std::string(name) + " goes with " + with + ", not with " +
                                    std::string(CommandOf(command).word)};
            }
            if (name == "-v" || name == "-V") {
                return UsageProblem{"unknown option '" + std::string(name) +
                                    "' (the version: quorvel --version)"};
            }
            return UsageProblem{"unknown option '" + std::string(arg) + "'"};
        }
        // Catches a switch given a value, such as "--legend=yes".
        if (option->value.empty() && value) {
            return UsageProblem{std::string(name) + " takes no value"};
        }
        if (option->value.starts_with('[') && !value) {
            // A value that may be left out: the next argument only when it is one.
            int number = 0;
            // Tests the next argument without using it up, so in "--shorten-introns genes.txt" the
            // file stays an input. A file whose name is a bare number would be read as the length;
            // written as "./100" it is not. The number read here is thrown away, as the setter
            // reads the text again.
            if (i + 1 < argc && ReadIntronCap(argv[i + 1], number)) {
                value = argv[++i];
            }
        } else if (!option->value.empty() && !value) {
            if (i + 1 >= argc) {
                return UsageProblem{std::string(name) + " takes a " + std::string(option->value)};
            }
            // Taken whatever it looks like, so "-o -" gives '-' as the path and a value may begin
            // with a dash.
            value = argv[++i];
        }
        if (option->set != nullptr) {
            // A switch gets an empty view here, which its setter ignores.
            if (Problem problem = option->set(state, value.value_or(std::string_view()))) {
                return *problem;
            }
        }
    }
    // Lists are merged in the order of the line, so "--format png --format svg,png" gives png,
    // then svg. This has to be done before the checks below, which look at the finished list.
    for (const std::string_view list : state.formatLists) {
        if (auto problem = ReadFormats(list, args.formats)) {
            return *problem;
        }
    }
    Problem problem;
    switch (command) {
        case kSummary:
            args.command = CliCommand::Summary;
            problem = CheckSummary(args, older);
            break;
        case kDraw:
            args.command = CliCommand::Draw;
            problem = CheckDraw(args, older);
            // Tried only when CheckDraw found nothing, so the earlier message isn't replaced. An
            // explicit "--feature-coords aa" without --features can't be told from the default and
            // passes.
            if (!problem &&
                ((args.featurePaths.empty() && (args.featureCoords != "aa" || args.maxEvalue)) ||
                 (!args.HasFamily() && !args.idMapPath.empty()) ||
                 (args.treePath.empty() && (args.cladogram || args.supportValues)))) {
                problem = UsageProblem{
                    "--cladogram and --support go with --tree, --feature-coords and "
                    "--max-evalue with --features, --id-map with either"};
            }
            break;
        // The command 0 has returned above, so import is the only one left for this branch.
        default:
            args.command = CliCommand::Import;
            problem = CheckImport(args);
            break;
    }
    if (problem) {
        return *problem;
    }
    return args;
}

namespace {

// The column where descriptions begin and the full width of a line: 80 less 31 leaves 49
// characters of text on each line.
constexpr std::size_t kHelpColumn = 31;
constexpr std::size_t kHelpWidth = 80;

// text wrapped into the help column, each line indented to it; the first line goes on
// after start (or under it when start is too long).
void AppendWrapped(std::string& out, std::string start, std::string_view text) {
    // One space at least must remain between start and text. "      --shorten-introns [LEN]" has
    // 29 characters and shares its line; "      --long-names fit|ellipsis" has 31 and gets a line
    // to itself.
    if (start.size() + 1 > kHelpColumn) {
        out += start + "\n";
        start.clear();
    }
    start.resize(kHelpColumn, ' ');
    std::string line = start;
    bool lineEmpty = true;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        // Never breaks before the first word of a line, so a word wider than the column runs over
        // the edge instead of leaving a blank line above it.
        if (!lineEmpty && line.size() + 1 + word.size() > kHelpWidth) {
            out += line + "\n";
            line.assign(kHelpColumn, ' ');
            lineEmpty = true;
        }
        line += lineEmpty ? "" : " ";
        line += word;
        lineEmpty = false;
        // Removes the word and the one space after it; at the last word, where no space was found,
        // it removes all that is left and so ends the loop.
        text.remove_prefix(space == std::string_view::npos ? text.size() : space + 1);
    }
    // The last line is still pending after the loop, because lines are written out only when the
    // next word doesn't fit.
    out += line + "\n";
}

// A row is listed under each command in its mask, so --utr-lengths shows up under both summary and
// draw, while each --output row shows only the text for its own command.
void AppendOptions(std::string& out, unsigned mask) {
    for (const OptionSpec& option : kOptions) {
        // The older command spellings are in the usage lines; help and version at the end.
        if ((option.commands & mask) == 0 || option.longName == "--summary" ||
            option.longName == "--export" || option.longName == "--import" ||
            option.commands == kAll) {
            continue;
        }
        std::string names = "  ";
        // Four spaces stand in for "-o, ", which keeps the long names in one column whether or not
        // there is a short one.
        names += option.shortName.empty() ? "    " : std::string(option.shortName) + ", ";
        names += option.longName;
        if (!option.value.empty()) {
            names += " " + std::string(option.value);
        }
        AppendWrapped(out, names, option.help);
    }
}

void AppendCommonOptions(std::string& out) {
    for (const OptionSpec& option : kOptions) {
        // Tests for equality, not for a shared bit: rows for every command are left out by
        // AppendOptions and gathered here, so that they are printed once.
        if (option.commands == kAll) {
            std::string names = "  ";
            names += option.shortName.empty() ? "    " : std::string(option.shortName) + ", ";
            names += option.longName;
            if (!option.value.empty()) {
                names += " " + std::string(option.value);
            }
            AppendWrapped(out, names, option.help);
        }
    }
}

constexpr const char* kSummaryLine =
    "parse each FILE's gene records and write its summary beside it (FILE's name with _sum "
    "before the extension)";
constexpr const char* kDrawLine =
    "parse FILE once and save its diagram as each OUT, in the format of OUT's extension; and "
    "the summary beside FILE";
constexpr const char* kDrawFormatLine =
    "save each FILE's diagram in each format of LIST, named as FILE without its extension, "
    "beside FILE or in --outdir";
constexpr const char* kImportLine =
    "write the genes of an annotation file (GFF3, GTF, GFF2, GenBank, EMBL, BED; gzipped or "
    "not; '-' is standard input) as records to standard output or OUT; the report on "
    "standard error";

// Added as it stands, without AppendWrapped, so its line breaks are set by hand to stay within the
// width.
constexpr const char* kClosing =
    "Picture formats: png, jpg, jpeg, bmp, tif, tiff, svg, pdf, emf.\n"
    "Messages, on standard error: 'quorvel: FILE:LINE: text', 'quorvel: FILE: text'.\n"
    "Exit status, the worst over the FILEs: 0 done, 1 the records or an output file\n"
    "failed, 2 a usage error or an unreadable file.\n";

}  // namespace

// Help and Version as the topic give the full text with each command's usage and options. A single
// command gives its own usage lines and options, followed by the parts that are common to all.
std::string UsageText(CliCommand topic) {
    std::string out = "Usage:\n";
    const bool all = topic == CliCommand::Help || topic == CliCommand::Version;
    if (all) {
        AppendWrapped(out, "  quorvel [FILE]", "open FILE (or a new document) in the window");
    }
    if (all || topic == CliCommand::Summary) {
        AppendWrapped(out, "  quorvel summary FILE...", kSummaryLine);
    }
    if (all || topic == CliCommand::Draw) {
        AppendWrapped(out, "  quorvel draw -o OUT [-o OUT...] FILE", kDrawLine);
        AppendWrapped(out, "  quorvel draw --format LIST FILE...", kDrawFormatLine);
    }
    if (all || topic == CliCommand::Import) {
        AppendWrapped(out, "  quorvel import FILE", kImportLine);
    }
    if (all) {
        AppendWrapped(out, "  quorvel COMMAND --help", "the options of one command");
        out += "  quorvel --help | --version\n";
        out +=
            "\nThe older spellings still work: quorvel --summary FILE... (summary);\n"
            "quorvel --export OUT [--export OUT...] FILE and quorvel --format LIST FILE...\n"
            "(draw; -o then names the summary); quorvel --import FILE (import; its\n"
            "--format F is --input-format F).\n";
    }
    out +=
        "\nFILE '-' is standard input. The summary of standard input goes to standard\n"
        "output (summary) unless -o or --outdir say where; a drawing from standard input\n"
        "writes no summary unless --outdir (or the older -o) says where.\n";
    // Sets the order of the option lists. A new command needs a row here besides its bit, its
    // entry in kCommands and its usage line above.
    const struct {
        CliCommand command;
        unsigned mask;
        const char* title;
    } sections[] = {
        {CliCommand::Summary, kSummary, "\nOptions of summary:\n"},
        {CliCommand::Draw, kDraw, "\nOptions of draw:\n"},
        {CliCommand::Import, kImport, "\nOptions of import:\n"},
    };
    for (const auto& section : sections) {
        if (all || topic == section.command) {
            out += section.title;
            AppendOptions(out, section.mask);
        }
    }
    out += "\nOptions of every command:\n";
    AppendCommonOptions(out);
    out += "\n";
    out += kClosing;
    return out;
}

}  // namespace qv
