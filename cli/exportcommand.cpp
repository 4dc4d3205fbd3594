/*
 * Turns one input's gene records into picture files. ExportRequest::For gathers the settings for
 * an input; ExportCommand::Run parses the input, writes the summary during that parse, narrows and
 * orders the genes, plans the figure once, and calls SavePicture for each output path. The order
 * in Run matters, because the gene list, the family files and the plan each work on the gene array
 * the step before has left. SavePicture picks the backend from the request and the output's
 * format. The Qt application must exist before Run is called, as fonts depend on it.
 */
#include "cli/exportcommand.h"

#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <QByteArray>
#include <QGuiApplication>
#include <QString>

#include "cli/inputfile.h"
#include "common/messagetext.h"
#include "diagram/diagramlayout.h"
#include "picture/diagrampart.h"
#include "diagram/diagramrenderer.h"
#include "diagram/diagramsettings.h"
#include "diagram/figureplan.h"
#include "diagram/genecolors.h"
#include "qtdrawing/rastersurface.h"
#include "export/figurefiles.h"
#include "export/paperfigure.h"
#include "export/picturefiles.h"
#include "export/rasterexport.h"
#include "export/rasterlimits.h"
#include "fileio/savefile.h"
#include "import/genelist.h"
#include "model/quorveldoc.h"
#include "parse/inputlimit.h"

namespace qv {

namespace {

// The command's standard error carries its own messages, one per line; Qt's chatter about
// the session (runtime folders, fonts) stays out of it. Critical messages still show.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // Debug, info and warning messages are dropped here.
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "quorvel: %s\n", message.toLocal8Bit().constData());
    }
}

// Appends to `text`, so the caller passes it in empty. After a read error `text` may hold the part
// that was read, and only the return value tells the two cases apart.
bool ReadListFile(const std::string& path, std::string& text, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    char chunk[1 << 16];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
        text.append(chunk, n);
    }
    // fread returns 0 both at the end and on an error, so the error flag has to be asked for, and
    // before fclose ends the stream's life.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        error = "read error";
    }
    return !failed;
}

// A name that matches none of the three, "row" among them, gives Row.
RowAlignment RowAlignmentOf(const std::string& align) {
    return align == "start"    ? RowAlignment::StartCodon
           : align == "stop"   ? RowAlignment::StopCodon
           : align == "genome" ? RowAlignment::Genome
                               : RowAlignment::Row;
}

FigureChoices FigureChoicesOf(const ExportRequest& request) {
    FigureChoices choices;
    choices.zoomPercent = request.zoomPercent;
    choices.legend = request.legend;
    choices.strand = request.strand;
    choices.fitNames = request.fitNames;
    choices.colourBlindPhases = request.colourBlindPhases;
    choices.exonNumbers = request.exonNumbers;
    choices.align = RowAlignmentOf(request.align);
    return choices;
}

PaperRequest PaperRequestOf(const ExportRequest& request) {
    PaperRequest paper;
    paper.align = RowAlignmentOf(request.align);
    paper.width = request.width;
    paper.height = request.height;
    paper.page = request.page;
    // An option that was not given keeps the value PaperRequest starts with; the same goes for the
    // resolution below.
    paper.fontPoints = request.fontSize.value_or(paper.fontPoints);
    paper.fitLongNames = request.fitLongNames;
    paper.scaleBar = request.scaleBar;
    paper.intronCap = request.shortenIntrons;
    paper.dpi = request.dpi.value_or(paper.dpi);
    return paper;
}

// False as well when there is no format, so a caller may pass the result of a failed lookup.
bool IsBitmap(std::optional<FigureFormat> format) {
    return format && *format != FigureFormat::Svg && *format != FigureFormat::Pdf &&
           *format != FigureFormat::Emf;
}

FigureRequest FigureRequestOf(FigureFormat format, const ExportRequest& request) {
    FigureRequest figure;
    figure.format = format;
    // A resolution wins over a scale when both are set, and its fraction is dropped: 150.7 is
    // passed on as 150. With neither, the figure keeps its default scale.
    if (request.dpi) {
        figure = FigureRequest::AtDpi(format, static_cast<int>(*request.dpi));
    } else if (request.scale) {
        figure.scale = *request.scale;
    }
    return figure;
}

// SVG, PDF and any picture with figure options come from the figure backends. Otherwise
// only what the file needs is drawn: the recording straight into the file for a metafile;
// for a raster file the bitmap, strip by strip for PNG and TIFF, in one piece for the other
// formats. Either is the picture the window shows. Nothing on success, else the message.
// `size` is set to the size of a bitmap written, for the warning about viewers' limits.
std::optional<std::string> SavePicture(const std::string& path, CQuorvelDoc& doc,
                                       const FigurePlan& plan, const ExportRequest& request,
                                       RenderProgress& progress, std::optional<Size>& size) {
    // Cleared for each picture, so that a message left by an earlier one is not reported as this
    // one's failure.
    ClearLastSaveError();
    const bool toStandardOutput = path == kStandardStream;
    // Standard output by the name the system gives the process's own.
    const QString out =
        toStandardOutput ? QStringLiteral("/proc/self/fd/1") : QString::fromLocal8Bit(path.c_str());
    // Standard output has no extension to go by, so a made-up name such as "-.png" carries the
    // format to the same lookup.
    const std::optional<FigureFormat> figure =
        toStandardOutput
            ? FigureFormatFor(QString::fromStdString("-." + request.standardOutputFormat))
            : FigureFormatFor(out);
    // Paper size is tested first because it also counts as a figure option and would otherwise be
    // taken by the next branch.
    if (request.paperSize) {
        const FigureSource source = plan.SourceFor(doc.m_GeneArray);
        const PaperRequest paper = PaperRequestOf(request);
        // `figure` is tested first, so an unknown extension skips the save and falls through to
        // the failure message.
        if (figure && SavePaperFigure(doc.m_GeneArray, plan.settings, source.options, paper, out,
                                      *figure, &progress)) {
            // The fit is worked out again just to learn the pixel size. For a vector format `size`
            // stays empty, and Run then gives no viewer warning.
            if (IsBitmap(figure)) {
                size =
                    FitPaperFigure(doc.m_GeneArray, plan.settings, source.options, paper, *figure)
                        .size;
            }
            return std::nullopt;
        }
        return SaveFailureMessage();
    }
    // Alignment, exon numbers and colour-blind phases are not among the options HasFigureOptions
    // tests. They go into the plan through FigureChoicesOf, so on their own they leave a bitmap on
    // the window's route below.
    if (request.HasFigureOptions() || toStandardOutput || figure == FigureFormat::Svg ||
        figure == FigureFormat::Pdf) {
        if (!figure) {
            return SaveFailureMessage();
        }
        const FigureSource source = plan.SourceFor(doc.m_GeneArray);
        const FigureRequest output = FigureRequestOf(*figure, request);
        // A bitmap going to a named file has its own saver, which returns its message directly.
        // Vector formats, and any format sent to standard output, go on to SaveFigure.
        if (!toStandardOutput && IsBitmap(figure) && figure != FigureFormat::Emf) {
            if (std::optional<std::string> failed =
                    SaveFigureBitmap(source, out, output, &progress)) {
                return failed;
            }
            const Size whole = FigureSizeOf(source);
            // Part pixels round up: a figure 801 by 500 at scale 1.5 is 1201.5 by 750, reported as
            // 1202 by 750.
            size = Size{static_cast<int>(std::ceil(whole.cx * output.scale)),
                        static_cast<int>(std::ceil(whole.cy * output.scale))};
            return std::nullopt;
        }
        if (SaveFigure(source, out, output, &progress)) {
            if (IsBitmap(figure)) {
                const Size whole = FigureSizeOf(source);
                size = Size{static_cast<int>(std::ceil(whole.cx * output.scale)),
                            static_cast<int>(std::ceil(whole.cy * output.scale))};
            }
            return std::nullopt;
        }
        return SaveFailureMessage();
    }
    GeneArray& genes = doc.m_GeneArray;
    const DiagramLayout& layout = plan.layout;
    const DiagramSettings& settings = plan.settings;
    const drawing::Font& nameFont = plan.nameFont;
    // Compared without regard to case, so OUT.EMF is a metafile too.
    if (FileExtension(out).compare(QStringLiteral("emf"), Qt::CaseInsensitive) == 0) {
        if (SaveEmfRecorded(out, [&](drawing::Surface& surface) {
                return RenderDiagram(surface, genes, layout, settings, nameFont, std::nullopt,
                                     &progress);
            })) {
            return std::nullopt;
        }
        return SaveFailureMessage();
    }
    // Kept in 64 bits because the height grows with the number of genes; the size reported after a
    // save is clamped to int.
    const std::int64_t width = DiagramWidth(genes, layout, settings.m_fScale);
    const std::int64_t height = layout.Height(genes.size());
    // Draws the rows from `top` up to, but not including, `top + rows`. Progress counts the rows
    // above the strip: at top 512 of a height of 2048 it stands at a quarter.
    const StripSource strips = [&](int top, int rows) {
        progress.Advance(static_cast<std::uint64_t>(top), static_cast<std::uint64_t>(height));
        return RenderDiagramPart(genes, layout, settings, nameFont,
                                 Rect{0, top, static_cast<int>(width), top + rows});
    };
    // Gives the layout's width at another zoom: 50 percent asks for scale 0.5.
    const WidthAtZoom widthAt = [&layout](int percent) {
        return layout.Width(static_cast<float>(percent / 100.0));
    };
    std::optional<std::string> saved = SaveRasterPicture(out, width, height, strips, widthAt);
    if (!saved) {
        size = Size{ClampToInt(width), ClampToInt(height)};
    }
    return saved;
}

// Keeps only the genes the list names, in its order (a gene named twice drawn twice);
// each name that is not there is reported. False when none is left, or the list cannot be
// read (reported).
bool KeepListedGenes(const std::string& listPath, GeneArray& genes) {
    std::string text;
    std::string error;
    if (!ReadListFile(listPath, text, error)) {
        std::fprintf(stderr, "quorvel: %s: %s\n", EscapedLine(listPath).c_str(), error.c_str());
        return false;
    }
    const import::GeneList list = import::GeneList::FromText(text);
    // The keys are views into the genes' own names, so `genes` must stay unchanged until the last
    // lookup. emplace keeps the first entry, so of several genes with one name the first is found.
    std::unordered_map<std::string_view, std::size_t> byName;
    for (std::size_t i = 0; i < genes.size(); ++i) {
        byName.emplace(genes[i].m_strName, i);
    }
    GeneArray kept;
    for (const import::GeneList::Entry& entry : list.Entries()) {
        const auto found = byName.find(entry.name);
        if (found == byName.end()) {
            std::fprintf(stderr, "quorvel: %s:%zu: %s: not found\n", EscapedLine(listPath).c_str(),
                         entry.line, EscapedLine(entry.name).c_str());
            continue;
        }
        // Copied, not moved, because the list may name the gene again. With genes A and B, a list
        // of B, X, A, B gives B, A, B and one report for X.
        kept.push_back(genes[found->second]);
    }
    genes = std::move(kept);
    // An empty list also ends here with false, as nothing was kept.
    return !genes.empty();
}

}  // namespace

// OutputClash and ExportRequest::For both take their names from here, so the clash check sees the
// very paths that are written later. Neither --export nor --format gives an empty result.
std::vector<std::string> ExportPathsFor(const CliArguments& args, const std::string& input) {
    if (!args.exportPaths.empty()) {
        return args.exportPaths;
    }
    namespace fs = std::filesystem;
    const bool standardInput = IsStreamInput(input);
    const fs::path stem =
        standardInput ? fs::path("Quorvel") : fs::path(WithoutGzipSuffix(input)).stem();
    // --outdir wins over the input's own folder. Standard input has no folder, so its pictures get
    // a relative name in the current one.
    const fs::path folder = !args.outputDir.empty() ? fs::path(args.outputDir)
                            : standardInput         ? fs::path()
                                                    : fs::path(input).parent_path();
    std::vector<std::string> paths;
    for (const std::string& format : args.formats) {
        // The format is appended as text instead of replacing an extension, so a dot inside the
        // stem survives: run.v2.gff as svg gives run.v2.svg.
        paths.push_back((folder / stem).string() + "." + format);
    }
    return paths;
}

ExportRequest ExportRequest::For(const CliArguments& args, const std::string& input) {
    ExportRequest request;
    request.inputPath = input;
    request.outputPaths = ExportPathsFor(args, input);
    request.zoomPercent = args.zoomPercent;
    request.dpi = args.dpi;
    request.scale = args.scale;
    request.legend = args.legend;
    request.strand = args.strand;
    request.fitNames = args.fitNames;
    request.paperSize = args.PaperSize();
    request.width = args.width;
    request.height = args.height;
    request.page = args.page;
    request.fontSize = args.fontSize;
    request.fitLongNames = args.fitLongNames;
    request.scaleBar = args.scaleBar;
    request.shortenIntrons = args.shortenIntrons;
    request.family.treePath = args.treePath;
    request.family.featurePaths = args.featurePaths;
    request.family.idMapPath = args.idMapPath;
    request.family.options.treeStyle =
        args.cladogram ? family::TreeStyle::Cladogram : family::TreeStyle::Phylogram;
    request.family.options.supportValues = args.supportValues;
    // A value other than "cds" and "genome" gives Aa.
    request.family.options.coords = args.featureCoords == "cds"      ? family::FeatureCoords::Cds
                                    : args.featureCoords == "genome" ? family::FeatureCoords::Genome
                                                                     : family::FeatureCoords::Aa;
    request.family.options.maxEvalue = args.maxEvalue;
    request.align = args.align;
    request.exonNumbers = args.exonNumbers;
    request.colorsPath = args.colorsPath;
    request.genesPath = args.genesPath;
    // front() on an empty list is undefined, hence the test. When several formats are given, the
    // first one is used for standard output.
    if (!args.formats.empty()) {
        request.standardOutputFormat = args.formats.front();
    }
    request.colourBlindPhases = args.colourBlindPhases;
    return request;
}

ExportCommand::ExportCommand(int& argc, char** argv) {
    // Installed before the application is made, so messages from Qt's start-up are filtered too.
    // The handler holds for the whole process.
    qInstallMessageHandler(QuietQtMessages);
    // An application that already exists is used as it is, and m_app stays empty, so this object
    // does not destroy it.
    if (QCoreApplication::instance() == nullptr) {
        // A platform set by the user is kept. The variable has to be in place before
        // QGuiApplication is constructed, which is when the platform is chosen.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        m_app = std::make_unique<QGuiApplication>(argc, argv);
    }
}

// Defined here because the header only declares QGuiApplication, and unique_ptr needs the full
// type to delete it.
ExportCommand::~ExportCommand() = default;

int ExportCommand::Run(const ExportRequest& request, const SummaryTarget& summary,
                       FileMessageSink& messages, ProgressLine& progress, const std::string& step) {
    CQuorvelDoc doc;
    // The summary is written from inside the parse, before a gene list or a tree has touched the
    // array, so it covers the records as they were read.
    const std::optional<ParseOutcome> outcome = ParseInputFile(
        request.inputPath, doc, messages,
        [&summary, &doc](const GeneArray& genes, MessageSink& m) {
            return summary.Write(genes, doc.GetPathName(), m);
        },
        kDiagramBytesPerInputByte);
    if (!outcome) {
        return 2;
    }
    if (outcome == ParseOutcome::Stopped) {
        return 1;
    }
    // The genes are whole when only their summary could not be written (a read-only
    // folder, a full disk): that is reported, and the pictures are still drawn.
    int status = 0;
    if (outcome == ParseOutcome::SummaryFailed) {
        // Set by hand on this path because PlanFigure is given the flag along with the genes.
        doc.m_bParsed = true;
        status = 1;
    }

    // Comes before the family files, so the tree and the features are matched against the kept
    // genes only.
    if (!request.genesPath.empty() && !KeepListedGenes(request.genesPath, doc.m_GeneArray)) {
        messages.Show("no gene of " + request.genesPath + " is in the records");
        return 1;
    }

    // A family figure's rows follow its tree; the summary above keeps the records' order.
    std::optional<family::FamilyPanel> panel;
    // An id map alone does not count, as Any() asks for a tree or a feature file.
    if (request.family.Any()) {
        FamilyLoad load = LoadFamily(request.family, doc.m_GeneArray, messages);
        if (!load.panel) {
            return load.status;
        }
        panel = std::move(load.panel);
    }

    // Lay out as the diagram pane does for a new document.
    const family::FamilyPanel* const familyPanel = panel ? &*panel : nullptr;
    drawing::RasterSurface measure(Size{1, 1});
    std::optional<FigurePlan> plan =
        PlanFigure(doc.m_GeneArray, doc.m_bParsed, FigureChoicesOf(request), familyPanel, measure);
    if (!plan) {
        messages.Show("No image to save!");
        return 1;
    }
    // Read after planning because the colours are applied to a finished plan. A file that cannot
    // be opened or parsed ends the input with 2 before a picture is drawn.
    if (!request.colorsPath.empty()) {
        std::string bytes;
        std::string error;
        std::FILE* file = std::fopen(request.colorsPath.c_str(), "rb");
        if (file == nullptr) {
            messages.ShowFor(request.colorsPath, "cannot be read");
            return 2;
        }
        char chunk[1 << 14];
        for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
            bytes.append(chunk, n);
        }
        std::fclose(file);
        std::optional<GeneColors> colors = GeneColors::Parse(bytes, error);
        if (!colors) {
            messages.ShowFor(request.colorsPath, error);
            return 2;
        }
        UseGeneColors(*plan, std::move(*colors));
    }

    // One parse and layout for every picture; each is drawn into its own file.
    for (const std::string& path : request.outputPaths) {
        std::string state = step;
        state += ": drawing ";
        state += path;
        progress.Update(state);
        std::optional<Size> size;
        if (const std::optional<std::string> failure =
                SavePicture(path, doc, *plan, request, progress, size)) {
            messages.ShowFor(path, *failure);
            status = 1;
        } else if (size) {
            if (const std::optional<std::string> warning = ViewerLimitWarning(size->cx, size->cy)) {
                messages.ShowFor(path, *warning);
            }
        }
    }
    return status;
}

}  // namespace qv
