// The Python module's native half: parse, summary and import on the program's own code.
// The package in quorvel/ wraps it in the names and types Python users expect.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "common/messagesink.h"
#include "common/paperlength.h"
#include "import/genelist.h"
#include "import/importer.h"
#include "model/genestruct.h"
#include "model/quorveldoc.h"
#include "parse/chunkedparse.h"
#include "parse/parseoptions.h"
#include "parse/summarywriter.h"
#include "python/figure.h"
#include "family/familytexts.h"
#include "diagram/diagramlayout.h"

namespace py = pybind11;

namespace qv::python {
namespace {

// A message with the line of the text it is about (0: none).
struct Message {
    std::size_t line = 0;
    std::string text;
};

class KeepingSink final : public MessageSink {
public:
    void Show(std::string_view text) override { messages.push_back({0, std::string(text)}); }
    void ShowAt(std::size_t line, std::string_view text) override {
        messages.push_back({line, std::string(text)});
    }
    std::vector<Message> messages;
};

// The genes of one parse, kept on the C++ side: a Python object is made for a gene only
// when it is asked for, so a genome's worth costs no more than the program's own parse.
struct Genes {
    GeneArray genes;
    std::vector<Message> messages;
};

// Raised when a record stops the parse; its text is the program's message.
PyObject* g_recordError = nullptr;

// Parses the text without writing a summary file and returns the genes with the messages. Only a
// Stopped outcome raises RecordError; after any other outcome the messages travel with the genes
// for Python to read.
std::shared_ptr<Genes> ParseText(const std::string& text, unsigned threads) {
    auto result = std::make_shared<Genes>();
    KeepingSink sink;
    ParseOutcome outcome;
    {
        // Other Python threads can run during the parse, so nothing in this block may use a Python
        // object. The block ends before the error handling below because PyErr_SetString needs the
        // interpreter lock.
        py::gil_scoped_release unlocked;
        CQuorvelDoc doc;
        ParseOptions options;
        options.threads = threads;
        options.writeSummary = false;
        outcome = RunParseChunks(doc, text, sink, options);
        // Moved out because doc is destroyed at the end of this block; the move hands over the
        // array without copying the genes.
        result->genes = std::move(doc.m_GeneArray);
    }
    if (outcome == ParseOutcome::Stopped) {
        // The last message is taken as the reason for the stop. The fixed text covers a stop that
        // left no message, where back() on an empty vector would be undefined.
        const std::string why = sink.messages.empty() ? "Parse stopped" : sink.messages.back().text;
        PyErr_SetString(g_recordError, why.c_str());
        // error_already_set picks up the Python error that is pending when it is constructed, so
        // PyErr_SetString has to come first.
        throw py::error_already_set();
    }
    result->messages = std::move(sink.messages);
    return result;
}

// Formats the summary in memory with the lock released, then raises RecordError if the writer set
// an error. The result is bytes, not str, so text that is not valid UTF-8 reaches Python unchanged
// instead of failing to decode.
py::bytes SummaryOf(const Genes& genes, bool utrLengths) {
    SummaryText text;
    {
        py::gil_scoped_release unlocked;
        text = SummaryWriter::Format(genes.genes, SummaryWriter::kLineBufferSize, utrLengths);
    }
    if (text.error != nullptr) {
        PyErr_SetString(g_recordError, text.error);
        throw py::error_already_set();
    }
    // py::bytes copies the given number of bytes, so the buffer owned by text can go when the
    // function returns.
    return py::bytes(text.bytes.get(), text.size);
}

// Checks the option names before the file is touched, so a wrong name raises ValueError, while an
// import that does not finish raises OSError with the path in front. On success the dict holds the
// records as bytes, the report as (line, text) tuples and the closing line.
py::dict ImportAnnotation(const std::string& path, const std::optional<std::string>& geneList,
                          const std::string& transcripts,
                          const std::optional<std::string>& format) {
    import::ImportOptions options;
    if (transcripts == "all") {
        options.transcripts = import::TranscriptChoice::All;
    } else if (transcripts != "longest") {
        // "longest" passes both tests and leaves options.transcripts at the value ImportOptions
        // starts with.
        throw py::value_error("transcripts must be 'longest' or 'all', not '" + transcripts + "'");
    }
    if (format) {
        options.format = import::FormatFromName(*format);
        if (!options.format) {
            throw py::value_error("unknown annotation format '" + *format + "'");
        }
    }
    // options.genes points into this object, so it is declared outside the if and has to stay in
    // place until ImportFile has returned. With no gene list given, the pointer is left as
    // ImportOptions sets it.
    std::optional<import::GeneList> genes;
    if (geneList) {
        genes = import::GeneList::FromText(*geneList);
        options.genes = &*genes;
    }
    import::ImportResult result;
    {
        py::gil_scoped_release unlocked;
        result = import::ImportFile(path, options);
    }
    if (result.status != import::ImportResult::Status::Done) {
        PyErr_SetString(PyExc_OSError, (path + ": " + result.error).c_str());
        throw py::error_already_set();
    }
    py::list report;
    for (const import::ReportLine& line : result.report.Lines()) {
        report.append(py::make_tuple(line.line, py::bytes(line.Format())));
    }
    py::dict out;
    out["records"] = py::bytes(result.records);
    out["report"] = report;
    out["closing"] = result.report.ClosingLine();
    return out;
}

// Builds the plain tuple that stands for one gene in Python: name, full length, exons, introns,
// transcript exons. Exons are (start, end, length) and introns add the phase as a fourth item.
// Python code reads these by position, so a change of order or length here must be matched there.
py::tuple GeneTuple(const GeneStruct& gene) {
    py::list exons;
    for (const Exon& exon : gene.m_ExonList) {
        exons.append(py::make_tuple(exon.m_nStart, exon.m_nEnd, exon.m_nLength));
    }
    py::list introns;
    for (const Intron& intron : gene.m_IntronList) {
        introns.append(
            py::make_tuple(intron.m_nStart, intron.m_nEnd, intron.m_nLength, intron.m_nPhase));
    }
    py::list transcript;
    for (const Exon& exon : gene.m_TranscriptExons) {
        transcript.append(py::make_tuple(exon.m_nStart, exon.m_nEnd, exon.m_nLength));
    }
    return py::make_tuple(py::bytes(gene.m_strName), gene.m_nFullLength, exons, introns,
                          transcript);
}

// Row leaves the switch and shares the last return, which also answers for a value that is none of
// the enumerators. These names are the ones AlignmentNamed accepts, so renaming one changes what
// Python may assign to align.
const char* AlignmentName(RowAlignment align) {
    switch (align) {
        case RowAlignment::StartCodon:
            return "start";
        case RowAlignment::StopCodon:
            return "stop";
        case RowAlignment::Genome:
            return "genome";
        case RowAlignment::Row:
            break;
    }
    return "row";
}

// Finds the alignment by comparing with AlignmentName's answers, so each spelling is written once.
// An enumerator added to RowAlignment must join this list as well, or its name would be refused.
// The match is exact: "Start" raises ValueError.
RowAlignment AlignmentNamed(const std::string& name) {
    for (const RowAlignment align : {RowAlignment::Row, RowAlignment::StartCodon,
                                     RowAlignment::StopCodon, RowAlignment::Genome}) {
        if (name == AlignmentName(align)) {
            return align;
        }
    }
    throw py::value_error("align takes row, start, stop or genome, not '" + name + "'");
}

// Gathers the tree, feature and id map texts and checks the names that go with them. The pairs are
// taken by value so that their strings, which can be whole files, are moved and not copied again.
family::FamilyTexts FamilyTextsOf(
    std::optional<std::pair<std::string, std::string>> tree,
    const std::vector<std::tuple<std::string, std::string, std::string>>& features,
    std::optional<std::pair<std::string, std::string>> idMap, const std::string& coords) {
    family::FamilyTexts texts;
    if (tree) {
        texts.tree = family::FamilyText{std::move(tree->first), std::move(tree->second)};
    }
    for (const auto& [file, text, format] : features) {
        // Stays empty when Python passes an empty format, so the feature text goes on with no
        // format named; a name that is given but unknown raises ValueError.
        std::optional<family::FeatureFormat> named;
        if (!format.empty()) {
            named = family::FeatureFormatFromName(format);
            if (!named) {
                throw py::value_error("feature format '" + format +
                                      "' is none of hmmer, interproscan, meme, tsv");
            }
        }
        texts.features.push_back({file, text, named});
    }
    if (idMap) {
        texts.idMap = family::FamilyText{std::move(idMap->first), std::move(idMap->second)};
    }
    // "aa" is accepted by the last test and leaves coords at the value the options start with;
    // other names raise ValueError.
    if (coords == "cds") {
        texts.options.coords = family::FeatureCoords::Cds;
    } else if (coords == "genome") {
        texts.options.coords = family::FeatureCoords::Genome;
    } else if (coords != "aa") {
        throw py::value_error("feature_coords takes aa, cds or genome, not '" + coords + "'");
    }
    return texts;
}

// A length on paper as the command line's --width and --height read it.
std::optional<PaperLength> PaperLengthOf(const std::optional<std::string>& text, const char* name) {
    // No text means the length was not asked for, which is not an error. Text that cannot be read
    // is one, and name puts the Python argument at the head of the message.
    if (!text) {
        return std::nullopt;
    }
    std::optional<PaperLength> length = ReadPaperLength(*text);
    if (!length) {
        throw py::value_error(std::string(name) + " takes a number of mm or a length with its " +
                              "unit: mm, cm, in, pt or px ('180mm'), not '" + *text + "'");
    }
    return length;
}

// The figure laid out at paper size, as the command line's paper-size options ask.
PaperRequest PaperRequestOf(const std::optional<std::string>& width,
                            const std::optional<std::string>& height,
                            const std::optional<std::string>& fontSize,
                            const std::optional<std::string>& page,
                            const std::optional<std::string>& longNames, bool scaleBar,
                            int shortenIntrons, double dpi, RowAlignment align) {
    // Starts from PaperRequest's own defaults and changes what was asked for. A value that is
    // refused throws before the request is returned, so set_paper leaves the options' earlier
    // paper as it was.
    PaperRequest paper;
    paper.align = align;
    paper.width = PaperLengthOf(width, "width");
    paper.height = PaperLengthOf(height, "height");
    if (fontSize) {
        const std::optional<double> points = ReadPointSize(*fontSize);
        if (!points) {
            throw py::value_error("font_size takes points from 2 to 72 ('8pt'), not '" + *fontSize +
                                  "'");
        }
        paper.fontPoints = *points;
    }
    if (page) {
        paper.page = ReadPaperPage(*page);
        if (!paper.page) {
            throw py::value_error("page takes 'a4' or 'letter', not '" + *page + "'");
        }
    }
    if (longNames && *longNames != "fit" && *longNames != "ellipsis") {
        throw py::value_error("long_names takes 'fit' or 'ellipsis', not '" + *longNames + "'");
    }
    // False both for "ellipsis" and for no choice at all; the check above has already refused
    // other words.
    paper.fitLongNames = longNames && *longNames == "fit";
    paper.scaleBar = scaleBar;
    if (shortenIntrons < 0) {
        throw py::value_error("shorten_introns takes a length in bp, 1 and up");
    }
    // Zero, which the binding passes when shorten_introns is left out, gets here and is stored as
    // it is.
    paper.intronCap = shortenIntrons;
    // FigureOptions uses 0 for the screen's pixels, which is no resolution for paper, so then the
    // request keeps its own default dpi.
    if (dpi > 0) {
        paper.dpi = dpi;
    }
    return paper;
}

}  // namespace
}  // namespace qv::python

// Runs when Python imports _quorvel and ties the functions above to their Python names. Keyword
// names and defaults given here are what the package calls with, so renaming one breaks those
// calls.
PYBIND11_MODULE(_quorvel, m) {
    using namespace qv::python;
    m.doc() = "The native half of the quorvel package; use the package's own functions.";
    // Created before any function can be called, since ParseText and SummaryOf raise through this
    // pointer. It derives from ValueError, so a Python handler for ValueError catches it too. The
    // reference returned here is kept for the life of the process; the module attribute holds
    // another.
    g_recordError = PyErr_NewException("quorvel.RecordError", PyExc_ValueError, nullptr);
    m.attr("RecordError") = py::handle(g_recordError);

    // The shared_ptr holder matches what ParseText returns, so the Python object shares ownership
    // of the parsed genes and does not copy them.
    py::class_<Genes, std::shared_ptr<Genes>>(m, "Genes")
        .def("__len__", [](const Genes& g) { return g.genes.size(); })
        .def(
            "gene",
            [](const Genes& g, std::size_t i) {
                // The index is unsigned, so a negative Python index is refused by pybind11's
                // conversion and does not count from the end.
                if (i >= g.genes.size()) {
                    throw py::index_error("gene index out of range");
                }
                return GeneTuple(g.genes[i]);
            },
            py::arg("index"))
        .def_property_readonly("messages", [](const Genes& g) {
            // A new list is built at each access, so changing it in Python does not change the
            // stored messages. The texts go out as bytes for the same reason as the summary.
            py::list out;
            for (const Message& message : g.messages) {
                out.append(py::make_tuple(message.line, py::bytes(message.text)));
            }
            return out;
        });

    m.def("parse_text", &ParseText, py::arg("text"), py::arg("threads") = 0);
    m.def("summary", &SummaryOf, py::arg("genes"), py::arg("utr_lengths") = false);
    m.def("import_annotation", &ImportAnnotation, py::arg("path"), py::arg("genes") = py::none(),
          py::arg("transcripts") = "longest", py::arg("format") = py::none());
    m.attr("have_qt") = kHaveQtBackends;

    // The setters write straight into the C++ options. align crosses as a name, so a wrong one
    // raises ValueError on assignment and not later when the figure is made.
    py::class_<FigureOptions>(m, "FigureOptions")
        .def(py::init<>())
        .def_property(
            "zoom", [](const FigureOptions& o) { return o.choices.zoomPercent; },
            [](FigureOptions& o, double v) { o.choices.zoomPercent = v; })
        .def_property(
            "legend", [](const FigureOptions& o) { return o.choices.legend; },
            [](FigureOptions& o, bool v) { o.choices.legend = v; })
        .def_property(
            "strand", [](const FigureOptions& o) { return o.choices.strand; },
            [](FigureOptions& o, bool v) { o.choices.strand = v; })
        .def_property(
            "fit_names", [](const FigureOptions& o) { return o.choices.fitNames; },
            [](FigureOptions& o, bool v) { o.choices.fitNames = v; })
        .def_property(
            "colour_blind", [](const FigureOptions& o) { return o.choices.colourBlindPhases; },
            [](FigureOptions& o, bool v) { o.choices.colourBlindPhases = v; })
        .def_property(
            "exon_numbers", [](const FigureOptions& o) { return o.choices.exonNumbers; },
            [](FigureOptions& o, int v) { o.choices.exonNumbers = v; })
        .def_property(
            "align", [](const FigureOptions& o) { return AlignmentName(o.choices.align); },
            [](FigureOptions& o, const std::string& v) { o.choices.align = AlignmentNamed(v); })
        .def_readwrite("dpi", &FigureOptions::dpi)
        .def_readwrite("colors", &FigureOptions::colors)
        .def_readwrite("colors_file", &FigureOptions::colorsFile)
        // The paper-size options: lengths and sizes as the command line writes them.
        .def(
            "set_paper",
            [](FigureOptions& o, const std::optional<std::string>& width,
               const std::optional<std::string>& height, const std::optional<std::string>& fontSize,
               const std::optional<std::string>& page, const std::optional<std::string>& longNames,
               bool scaleBar, int shortenIntrons) {
                // dpi and align are copied into the request at this moment, so Python has to set
                // them before it calls set_paper. Setting dpi to 300 afterwards changes o.dpi but
                // leaves o.paper with the earlier value.
                o.paper = PaperRequestOf(width, height, fontSize, page, longNames, scaleBar,
                                         shortenIntrons, o.dpi, o.choices.align);
            },
            py::arg("width") = py::none(), py::arg("height") = py::none(),
            py::arg("font_size") = py::none(), py::arg("page") = py::none(),
            py::arg("long_names") = py::none(), py::arg("scale_bar") = false,
            py::arg("shorten_introns") = 0)
        .def_property_readonly("paper", [](const FigureOptions& o) { return o.paper.has_value(); })
        .def_property_readonly("default_intron_cap",
                               [](const FigureOptions&) { return qv::kPaperDefaultIntronCap; });

    // Tree and feature files come as (name, text) pairs; features as (name, text, format).
    py::class_<Figure>(m, "Figure")
        .def(py::init(
                 [](const Genes& genes, const FigureOptions& options,
                    std::optional<std::pair<std::string, std::string>> tree,
                    const std::vector<std::tuple<std::string, std::string, std::string>>& features,
                    std::optional<std::pair<std::string, std::string>> idMap,
                    const std::string& coords, std::optional<double> maxEvalue, bool cladogram,
                    bool support) {
                     // Made while the lock is still held. From here on the constructor works on
                     // C++ strings and needs nothing from Python.
                     qv::family::FamilyTexts texts =
                         FamilyTextsOf(std::move(tree), features, std::move(idMap), coords);
                     texts.options.maxEvalue = maxEvalue;
                     texts.options.treeStyle = cladogram ? qv::family::TreeStyle::Cladogram
                                                         : qv::family::TreeStyle::Phylogram;
                     texts.options.supportValues = support;
                     // Reading a large tree and its features need not hold up other threads. If
                     // Figure throws, this guard is destroyed on the way out and takes the lock
                     // back before pybind11 turns the exception into a Python one.
                     py::gil_scoped_release unlocked;
                     return std::make_unique<Figure>(genes.genes, options, texts);
                 }),
             py::arg("genes"), py::arg("options"), py::arg("tree") = py::none(),
             py::arg("features") = std::vector<std::tuple<std::string, std::string, std::string>>{},
             py::arg("id_map") = py::none(), py::arg("feature_coords") = "aa",
             py::arg("max_evalue") = py::none(), py::arg("cladogram") = false,
             py::arg("support") = false)
        .def("__len__", [](const Figure& f) { return f.Genes().size(); })
        .def("gene",
             [](const Figure& f, std::size_t i) {
                 if (i >= f.Genes().size()) {
                     throw py::index_error("gene index out of range");
                 }
                 return GeneTuple(f.Genes()[i]);
             })
        .def("svg",
             [](const Figure& figure) {
                 // Declared outside the block so the text outlives it: the drawing runs unlocked,
                 // but the bytes object may be made only once the lock is held again.
                 std::string svg;
                 {
                     py::gil_scoped_release unlocked;
                     svg = figure.Svg();
                 }
                 return py::bytes(svg);
             })
        .def(
            "save",
            [](const Figure& figure, const std::string& path) {
                // Save reports failure as text and does not raise, which lets it run unlocked; the
                // text becomes an OSError below, when the lock is back. Python gets None on
                // success.
                std::optional<std::string> failure;
                {
                    py::gil_scoped_release unlocked;
                    failure = figure.Save(path);
                }
                if (failure) {
                    PyErr_SetString(PyExc_OSError, failure->c_str());
                    throw py::error_already_set();
                }
            },
            py::arg("path"))
        .def_property_readonly("messages", [](const Figure& figure) {
            py::list out;
            for (const qv::family::FamilyMessage& message : figure.Messages()) {
                out.append(
                    py::make_tuple(py::bytes(message.file), message.line, py::bytes(message.text)));
            }
            return out;
        });
    // Gives FigureError a Python class under ValueError, with the C++ exception's text as its
    // message. Without it pybind11 would raise the constructor's errors as RuntimeError, the class
    // it uses for std::runtime_error.
    py::register_exception<FigureError>(m, "FigureError", PyExc_ValueError);
}
