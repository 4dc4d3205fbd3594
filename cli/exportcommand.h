#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/cliarguments.h"
#include "cli/familyinput.h"
#include "cli/filemessagesink.h"
#include "cli/progressline.h"
#include "cli/summarytarget.h"
#include "common/paperlength.h"

class QGuiApplication;

namespace qv {

// quorvel draw -o OUT... FILE (--export OUT... FILE), or --format LIST FILE...: one FILE
// parsed once, its diagram saved as every OUT, each in the format of its extension ("-":
// standard output, in the format --format names). Without the figure
// options a bitmap or metafile is the pane's own picture.
struct ExportRequest {
    std::string inputPath;
    std::vector<std::string> outputPaths;
    int zoomPercent = 100;
    std::optional<double> dpi;    // a bitmap's resolution; its pixels scale with it
    std::optional<double> scale;  // a bitmap's pixels per diagram pixel
    bool legend = false;
    bool colourBlindPhases = false;  // the phases in a colour-blind-safe trio
    bool strand = false;
    bool fitNames = false;
    // At paper size (see CliArguments).
    bool paperSize = false;
    std::optional<PaperLength> width;
    std::optional<PaperLength> height;
    std::optional<PaperPage> page;
    std::optional<double> fontSize;
    bool fitLongNames = false;
    bool scaleBar = false;
    int shortenIntrons = 0;
    FamilyRequest family;  // a tree and protein features
    std::string align = "row";
    int exonNumbers = 0;  // 1 the coding exons, 2 every exon
    std::string colorsPath;
    std::string genesPath;  // draw only the genes this list names, in its order
    // The format of a picture for standard output ("-"), by its extension.
    std::string standardOutputFormat;

    static ExportRequest For(const CliArguments& args, const std::string& input);
    bool HasFigureOptions() const {
        return dpi || scale || legend || strand || fitNames || paperSize || family.Any();
    }
};

// The pictures' names for input: the --export OUTs, or for --format one per format, named
// as the input without its extension ("Quorvel" for standard input), in --outdir or
// beside the input.
std::vector<std::string> ExportPathsFor(const CliArguments& args, const std::string& input);

// Runs exports, one FILE at a time, in one Qt application (fonts need one; without a
// display it renders off screen). argc and argv are the process's own.
class ExportCommand {
public:
    ExportCommand(int& argc, char** argv);
    ~ExportCommand();
    ExportCommand(const ExportCommand&) = delete;
    ExportCommand& operator=(const ExportCommand&) = delete;

    // Returns the file's exit status: 0 every picture saved, 1 the records failed or a
    // picture was not saved (the others still are), 2 the file cannot be read. progress
    // shows step (the file's place in the run) and how far each picture's render has come.
    int Run(const ExportRequest& request, const SummaryTarget& summary, FileMessageSink& messages,
            ProgressLine& progress, const std::string& step);

private:
    std::unique_ptr<QGuiApplication> m_app;
};

}  // namespace qv
