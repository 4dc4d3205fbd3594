// The Python module's native half: parse, summary and import on the program's own code.
// The package in quorvel/ wraps it in the names and types Python users expect.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/messagesink.h"
#include "import/genelist.h"
#include "import/importer.h"
#include "model/genestruct.h"
#include "model/quorveldoc.h"
#include "parse/chunkedparse.h"
#include "parse/parseoptions.h"
#include "parse/summarywriter.h"
#include "python/figure.h"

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

std::shared_ptr<Genes> ParseText(const std::string& text, unsigned threads) {
    auto result = std::make_shared<Genes>();
    KeepingSink sink;
    ParseOutcome outcome;
    {
        py::gil_scoped_release unlocked;
        CQuorvelDoc doc;
        ParseOptions options;
        options.threads = threads;
        options.writeSummary = false;
        outcome = RunParseChunks(doc, text, sink, options);
        result->genes = std::move(doc.m_GeneArray);
    }
    if (outcome == ParseOutcome::Stopped) {
        const std::string why = sink.messages.empty() ? "Parse stopped" : sink.messages.back().text;
        PyErr_SetString(g_recordError, why.c_str());
        throw py::error_already_set();
    }
    result->messages = std::move(sink.messages);
    return result;
}

py::bytes SummaryOf(const Genes& genes) {
    SummaryText text;
    {
        py::gil_scoped_release unlocked;
        text = SummaryWriter::Format(genes.genes);
    }
    if (text.error != nullptr) {
        PyErr_SetString(g_recordError, text.error);
        throw py::error_already_set();
    }
    return py::bytes(text.bytes.get(), text.size);
}

py::dict ImportAnnotation(const std::string& path, const std::optional<std::string>& geneList,
                          const std::string& transcripts,
                          const std::optional<std::string>& format) {
    import::ImportOptions options;
    if (transcripts == "all") {
        options.transcripts = import::TranscriptChoice::All;
    } else if (transcripts != "longest") {
        throw py::value_error("transcripts must be 'longest' or 'all', not '" + transcripts + "'");
    }
    if (format) {
        options.format = import::FormatFromName(*format);
        if (!options.format) {
            throw py::value_error("unknown annotation format '" + *format + "'");
        }
    }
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
    return py::make_tuple(py::bytes(gene.m_strName), gene.m_nFullLength, exons, introns);
}

}  // namespace
}  // namespace qv::python

PYBIND11_MODULE(_quorvel, m) {
    using namespace qv::python;
    m.doc() = "The native half of the quorvel package; use the package's own functions.";
    g_recordError = PyErr_NewException("quorvel.RecordError", PyExc_ValueError, nullptr);
    m.attr("RecordError") = py::handle(g_recordError);

    py::class_<Genes, std::shared_ptr<Genes>>(m, "Genes")
        .def("__len__", [](const Genes& g) { return g.genes.size(); })
        .def(
            "gene",
            [](const Genes& g, std::size_t i) {
                if (i >= g.genes.size()) {
                    throw py::index_error("gene index out of range");
                }
                return GeneTuple(g.genes[i]);
            },
            py::arg("index"))
        .def_property_readonly("messages", [](const Genes& g) {
            py::list out;
            for (const Message& message : g.messages) {
                out.append(py::make_tuple(message.line, py::bytes(message.text)));
            }
            return out;
        });

    m.def("parse_text", &ParseText, py::arg("text"), py::arg("threads") = 0);
    m.def("summary", &SummaryOf, py::arg("genes"));
    m.def("import_annotation", &ImportAnnotation, py::arg("path"), py::arg("genes") = py::none(),
          py::arg("transcripts") = "longest", py::arg("format") = py::none());
    m.def(
        "figure_svg",
        [](const Genes& genes, const qv::python::FigureOptions& options) {
            std::string svg;
            {
                py::gil_scoped_release unlocked;
                svg = qv::python::FigureSvg(genes.genes, options);
            }
            return py::bytes(svg);
        },
        py::arg("genes"), py::arg("options"));
    m.def(
        "figure_save",
        [](const Genes& genes, const qv::python::FigureOptions& options, const std::string& path) {
            std::optional<std::string> failure;
            {
                py::gil_scoped_release unlocked;
                failure = qv::python::SaveFigureFile(genes.genes, options, path);
            }
            if (failure) {
                PyErr_SetString(PyExc_OSError, failure->c_str());
                throw py::error_already_set();
            }
        },
        py::arg("genes"), py::arg("options"), py::arg("path"));
    m.attr("have_qt") = qv::python::kHaveQtBackends;

    py::class_<qv::python::FigureOptions>(m, "FigureOptions")
        .def(py::init<>())
        .def_readwrite("zoom", &qv::python::FigureOptions::zoomPercent)
        .def_readwrite("legend", &qv::python::FigureOptions::legend)
        .def_readwrite("strand", &qv::python::FigureOptions::strand)
        .def_readwrite("fit_names", &qv::python::FigureOptions::fitNames)
        .def_readwrite("dpi", &qv::python::FigureOptions::dpi);
}
