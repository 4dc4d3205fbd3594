/*
 * Holds the program's commands as one constant array and gives it out in two ways: whole, as a
 * span for code that walks the rows, and one row at a time, looked up by id. Both results point
 * into the same array, so nothing is copied and a caller has nothing to free. The array is built
 * at compile time and cannot change, so neither function needs a set-up call first. A row holds an
 * id and texts but no action: handlers and update rules are registered under ids on a
 * CommandTarget, and the id is what ties the two together.
 */
#include "commands/commandtable.h"

#include <algorithm>
#include <array>

#include "commands/commandids.h"

namespace qv {

namespace {

// The values of a row go by position, and the five after the id have one type, so two swapped
// texts still compile. A text that does not apply is written as "", since a value left off the end
// would become a null pointer. Where a menu text has a tab, the shortcut after it repeats the
// first sequence in keys: Undo shows Ctrl+Z, and its keys go on to Alt+Backspace. A changed
// shortcut therefore needs both edited. The recent file rows take consecutive ids from
// ID_FILE_MRU_FILE1, 57616 to 57619, and only the first of them has a menu text.
constexpr std::array kCommands = {
    CommandInfo{ID_FILE_NEW, "&New\tCtrl+N", "Ctrl+N", "Create a new document", "New",
                ":/toolbar/new.png"},
    CommandInfo{ID_FILE_OPEN, "&Open...\tCtrl+O", "Ctrl+O", "Open an existing document", "Open",
                ":/toolbar/open.png"},
    CommandInfo{ID_FILE_IMPORT, "&Import...", "",
                "Draw genes from an annotation file (GFF3, GTF, GenBank, EMBL, BED)", "Import", ""},
    CommandInfo{ID_FILE_SAVE, "&Save\tCtrl+S", "Ctrl+S", "Save the active document", "Save",
                ":/toolbar/save.png"},
    CommandInfo{ID_FILE_SAVE_AS, "Save &As...", "", "Save the active document with a new name",
                "Save As", ""},
    CommandInfo{ID_FILE_PRINT, "&Print...\tCtrl+P", "Ctrl+P", "Print the active document", "Print",
                ""},
    CommandInfo{ID_FILE_PRINT_PREVIEW, "Print Pre&view", "", "Display full pages", "Print Preview",
                ""},
    CommandInfo{ID_FILE_PRINT_SETUP, "P&rint Setup...", "",
                "Change the printer and printing options", "Print Setup", ""},
    CommandInfo{ID_FILE_MRU_FILE1, "Recent File", "", "Open this document", "", ""},
    CommandInfo{ID_FILE_MRU_FILE1 + 1, "", "", "Open this document", "", ""},
    CommandInfo{ID_FILE_MRU_FILE1 + 2, "", "", "Open this document", "", ""},
    CommandInfo{ID_FILE_MRU_FILE1 + 3, "", "", "Open this document", "", ""},
    CommandInfo{ID_APP_EXIT, "E&xit", "", "Quit the application; prompts to save documents", "Exit",
                ""},
    CommandInfo{ID_EDIT_UNDO, "&Undo\tCtrl+Z", "Ctrl+Z; Alt+Backspace", "Undo the last action",
                "Undo", ""},
    CommandInfo{ID_EDIT_CUT, "Cu&t\tCtrl+X", "Ctrl+X; Shift+Del",
                "Cut the selection and put it on the Clipboard", "Cut", ":/toolbar/cut.png"},
    CommandInfo{ID_EDIT_COPY, "&Copy\tCtrl+C", "Ctrl+C; Ctrl+Ins",
                "Copy the selection and put it on the Clipboard", "Copy", ":/toolbar/copy.png"},
    CommandInfo{ID_EDIT_PASTE, "&Paste\tCtrl+V", "Ctrl+V; Shift+Ins", "Insert Clipboard contents",
                "Paste", ":/toolbar/paste.png"},
    CommandInfo{ID_EDIT_FIND, "&Find...\tCtrl+F", "Ctrl+F", "Find the specified text", "Find", ""},
    CommandInfo{ID_EDIT_GOTO_LINE, "&Go to Line...\tCtrl+G", "Ctrl+G",
                "Move the caret to a line of the text", "Go to Line", ""},
    CommandInfo{ID_PLOT_PARSE, "P&arse\tF5", "F5; Ctrl+R",
                "Parse gene structure data and draw the diagram", "Parse'n draw",
                ":/toolbar/parse.png"},
    CommandInfo{ID_PLOT_SCALE, "&Scale", "", "Set scale proportion", "Scale", ""},
    CommandInfo{ID_PLOT_COLOR, "&Color", "", "Set exon or intron color", "Color",
                ":/toolbar/color.png"},
    CommandInfo{ID_PLOT_FONT, "&Font", "", "Set gene name font", "Font", ":/toolbar/font.png"},
    CommandInfo{ID_PLOT_SHORTEN_INTRONS, "Shorten &Introns", "",
                "Draw introns over 100 bp 100 bp long, with a break mark, so that small exons show",
                "Shorten Introns", ""},
    CommandInfo{ID_PLOT_RESET_STYLE, "&Reset Style", "",
                "Put back the default colours and phase digit settings", "Reset Style", ""},
    CommandInfo{ID_PLOT_ALIGN_ROW, "Rows from Their &Own Start", "",
                "Draw each row from its own start, a gene's transcripts on one axis", "Own start",
                ""},
    CommandInfo{ID_PLOT_ALIGN_START, "Rows at the Start &Codon", "",
                "Line the rows up at their start codons", "Start codon", ""},
    CommandInfo{ID_PLOT_ALIGN_STOP, "Rows at the S&top Codon", "",
                "Line the rows up at their stop codons", "Stop codon", ""},
    CommandInfo{ID_PLOT_ALIGN_GENOME, "Rows on the &Genome", "",
                "Draw every row on one axis of the sequence's coordinates", "Genome", ""},
    CommandInfo{ID_PLOT_TREE, "&Tree...", "",
                "Draw a Newick tree left of the names, the rows in its leaves' order", "Tree", ""},
    CommandInfo{ID_PLOT_FEATURES, "Feat&ures...", "",
                "Draw protein domains or motifs (HMMER, InterProScan, MEME, TSV) over the exons",
                "Features", ""},
    CommandInfo{ID_PLOT_CLEAR_FAMILY, "Clear Tree and Features", "",
                "Draw the rows without the tree and the features again", "Clear Tree and Features",
                ""},
    CommandInfo{ID_PLOT_EXON_NUMBERS_OFF, "No Exon &Numbers", "", "Draw no exon numbers",
                "No exon numbers", ""},
    CommandInfo{ID_PLOT_EXON_NUMBERS_CDS, "Number the C&DS Exons", "",
                "Number the coding exons above their boxes", "CDS exon numbers", ""},
    CommandInfo{ID_PLOT_EXON_NUMBERS_ALL, "Nu&mber All Exons", "",
                "Number every exon, untranslated ones too, above its box", "All exon numbers", ""},
    CommandInfo{ID_PLOT_GENE_COLORS, "Gene Co&lors...", "",
                "Colour genes and kinds of element from a table of names and colours",
                "Gene Colors", ""},
    CommandInfo{ID_PLOT_CLEAR_GENE_COLORS, "Clear Gene Colors", "",
                "Draw every gene in the exon colour again", "Clear Gene Colors", ""},
    CommandInfo{ID_PLOT_SAVE_BITMAP, "Save as &bitmap", "", "", "", ""},
    CommandInfo{ID_PLOT_SAVE_EMF, "Save as &EMF", "", "", "", ""},
    CommandInfo{ID_PLOT_EXPORT_FIGURE, "E&xport figure...", "",
                "Export the diagram as a figure: SVG, PDF or a bitmap at a chosen resolution",
                "Export figure", ""},
    CommandInfo{ID_VIEW_TOOLBAR, "&Toolbar", "", "Show or hide the toolbar", "Toggle ToolBar", ""},
    CommandInfo{ID_VIEW_STATUS_BAR, "&Status Bar", "", "Show or hide the status bar",
                "Toggle StatusBar", ""},
    CommandInfo{ID_VIEW_PROBLEMS, "&Problems", "", "Show or hide the Problems list", "Problems",
                ""},
    CommandInfo{ID_VIEW_ZOOM_IN, "Zoom &In\tCtrl++",
                "Ctrl++; Ctrl+=", "Show the diagram at the next larger zoom", "Zoom In", ""},
    CommandInfo{ID_VIEW_ZOOM_OUT, "Zoom &Out\tCtrl+-", "Ctrl+-",
                "Show the diagram at the next smaller zoom", "Zoom Out", ""},
    CommandInfo{ID_VIEW_ZOOM_100, "&Actual Size\tCtrl+0", "Ctrl+0", "Show the diagram at 100%",
                "Actual Size", ""},
    CommandInfo{ID_VIEW_ZOOM_FIT, "Zoom to Fit &Width", "",
                "Zoom the diagram to the largest size that fits the pane's width", "Fit Width", ""},
    CommandInfo{ID_VIEW_FIT_NAMES, "Fit &Names", "",
                "Widen the name column to the longest gene name", "Fit Names", ""},
    CommandInfo{ID_VIEW_CDSTEXT, "&CDS Text", "", "Show gene CDS text", "CDS Text",
                ":/toolbar/cdstext.png"},
    CommandInfo{ID_VIEW_DIAGRAM, "&Diagram", "", "Show gene structures", "Diagram",
                ":/toolbar/diagram.png"},
    CommandInfo{ID_HELP_RECORD_FORMAT, "&Record Format\tF1", "F1",
                "Show how gene records are written", "Record Format", ""},
    CommandInfo{ID_APP_ABOUT, "&About Quorvel...", "",
                "Display program information, version number and copyright", "About", ""},
    CommandInfo{ID_ZOOM_COMBO, "", "", "Set gene length scale", "Scale", ""},
    CommandInfo{ID_NEXT_PANE, "", "F6", "Switch to the next window pane", "Next Pane", ""},
    CommandInfo{ID_PREV_PANE, "", "Shift+F6", "Switch back to the previous window pane",
                "Previous Pane", ""},
};

}  // namespace

// The span views the array itself, which lives as long as the program, so it may be kept and so
// may pointers to its rows. Its length comes from the array's type, which is deduced from the
// rows: adding a row needs no count changed here. Rows come in the order they are written above,
// which is not the order of their ids.
std::span<const CommandInfo> CommandTable() {
    return kCommands;
}

// Scans from the top, because the rows are not sorted by id (57600 stands before 32793) and a
// binary search would miss some. The first match wins, so an id must appear once: a second row
// with the same id would still be in the span but could not be found here. For example, 57618
// equals ID_FILE_MRU_FILE1 + 2 and gives the third recent file row, whose menu text is empty.
const CommandInfo* FindCommand(int id) {
    const auto it = std::find_if(kCommands.begin(), kCommands.end(),
                                 [id](const CommandInfo& info) { return info.id == id; });
    // The end test has to come before the dereference, as an unknown id leaves the iterator past
    // the last row. &*it turns the iterator into a plain pointer, since a std::array iterator need
    // not be one. Callers have to check for null before they read a field.
    return it == kCommands.end() ? nullptr : &*it;
}

}  // namespace qv
