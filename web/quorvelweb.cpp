// The web page's core: parse, summary, import and the SVG figure on the program's own code,
// compiled to WebAssembly. Each call takes text and options and answers a JSON document that
// the page's script reads (web/quorvel.js); nothing is kept between calls but the last
// figure's layout, for the hover read-out.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <charconv>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/messagesink.h"
#include "diagram/diagramlayout.h"
#include "diagram/diagramsettings.h"
#include "diagram/figurelayout.h"
#include "diagram/figureplan.h"
#include "diagram/figuresource.h"
#include "diagram/hoverrows.h"
#include "diagram/svgfigure.h"
#include "drawing/measuresurface.h"
#include "drawing/tabletextmeasure.h"
#include "family/familytexts.h"
#include "import/genelist.h"
#include "import/importer.h"
#include "model/genestruct.h"
#include "model/quorveldoc.h"
#include "parse/chunkedparse.h"
#include "parse/summarywriter.h"

namespace qv::web {
namespace {

// JSON text, written by hand: the answers are small and flat.
class Json {
public:
    // A value (or a separator written by hand): the next key or item is preceded by a comma.
    Json& Raw(std::string_view text) {
        // The text goes in unescaped, so the caller must pass valid JSON. A hand-written ","
        // causes no doubled comma, because Number, String and Open never add one themselves; only
        // Key and Item do.
        m_out += text;
        m_bFresh = false;
        return *this;
    }
    // Writes a quoted JSON string and escapes what JSON forbids inside one: quotes, backslashes
    // and control characters below 0x20. Bytes from 0x80 up pass through untouched, so UTF-8 text
    // stays UTF-8.
    Json& String(std::string_view text) {
        m_out += '"';
        for (const char c : text) {
            // Where char is signed, a byte such as 0xC3 is negative and would pass the test for
            // control characters below, which would break every non-ASCII name.
            const auto byte = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                m_out += '\\';
                m_out += c;
            } else if (c == '\n') {
                m_out += "\\n";
            } else if (c == '\r') {
                m_out += "\\r";
            } else if (byte < 0x20) {
                // A backslash, 'u', four hex digits and the terminator take seven bytes, so eight
                // are enough.
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
                m_out += escaped;
            } else {
                m_out += c;
            }
        }
        m_out += '"';
        m_bFresh = false;
        return *this;
    }
    Json& Number(long long value) {
        m_out += std::to_string(value);
        m_bFresh = false;
        return *this;
    }
    // Writes the comma that is due, the quoted key and the colon; one value must follow.
    // Open('{'), Key("a"), Number(1), Key("b"), Number(2) gives {"a":1,"b":2 because Number clears
    // the flag that the first Key found set.
    Json& Key(std::string_view key) {
        Separate();
        String(key);
        m_out += ':';
        m_bFresh = true;
        return *this;
    }
    // Starts an array element by writing only the comma that is due, so the element itself must be
    // written next.
    Json& Item() {
        Separate();
        m_bFresh = true;
        return *this;
    }
    // Brackets are not checked against each other, so callers must pair each Open with its Close.
    // One flag is enough for nesting: after a Close the enclosing object or array has at least one
    // member, so it is no longer fresh.
    Json& Open(char bracket) {
        m_out += bracket;
        m_bFresh = true;
        return *this;
    }
    Json& Close(char bracket) {
        m_out += bracket;
        m_bFresh = false;
        return *this;
    }
    // Moves the text out, so this is the last call on the object.
    std::string Take() { return std::move(m_out); }

private:
    void Separate() {
        if (!m_bFresh) {
            m_out += ',';
        }
        m_bFresh = false;
    }
    std::string m_out;
    // True where a comma would be wrong: at the very start, just after an opening bracket, and
    // between a key or a started item and its value.
    bool m_bFresh = true;
};

struct Message {
    std::size_t line = 0;
    std::string text;
};

// Keeps the messages in the order they arrive, which WriteOutcome relies on when it takes the last
// one as the reason for a stop. The text is copied because a string_view does not own its
// characters.
class KeepingSink final : public MessageSink {
public:
    void Show(std::string_view text) override { messages.push_back({0, std::string(text)}); }
    void ShowAt(std::size_t line, std::string_view text) override {
        messages.push_back({line, std::string(text)});
    }
    std::vector<Message> messages;
};

// The genes are whatever the document held when the parse ended, even after a stop, so callers
// that need a complete set test stopped first.
struct Parsed {
    GeneArray genes;
    std::vector<Message> messages;
    bool stopped = false;
};

// Parses into a document and a sink that live only for this call, so one answer cannot leak into
// the next. Genes and messages are moved out of them just before they are destroyed.
Parsed ParseRecords(const std::string& text) {
    Parsed parsed;
    KeepingSink sink;
    CQuorvelDoc doc;
    ParseOptions options;
    options.threads = 1;
    // SummaryJson formats the summary from the genes itself, so the parse need not write one.
    options.writeSummary = false;
    parsed.stopped = RunParseChunks(doc, text, sink, options) == ParseOutcome::Stopped;
    parsed.genes = std::move(doc.m_GeneArray);
    parsed.messages = std::move(sink.messages);
    return parsed;
}

// The array is written even when it is empty, so the script finds the key in every answer that
// reports a parse.
void WriteMessages(Json& json, const std::vector<Message>& messages) {
    json.Key("messages").Open('[');
    for (const Message& message : messages) {
        json.Item().Open('{');
        json.Key("line").Number(static_cast<long long>(message.line));
        json.Key("text").String(message.text);
        json.Close('}');
    }
    json.Close(']');
}

// The outcome every answer starts with: whether a record stopped the parse, and why.
void WriteOutcome(Json& json, const Parsed& parsed) {
    json.Key("stopped").Raw(parsed.stopped ? "true" : "false");
    // A stop without any message gives "stopped" alone, with no "error" key.
    if (parsed.stopped && !parsed.messages.empty()) {
        json.Key("error").String(parsed.messages.back().text);
    }
    WriteMessages(json, parsed.messages);
}

// Genes are listed even when the parse stopped. To keep the answer small, exons and introns are
// bare arrays read by position: [start, end, length] for an exon, with the phase as a fourth
// number for an intron.
std::string ParseJson(const std::string& text) {
    const Parsed parsed = ParseRecords(text);
    Json json;
    json.Open('{');
    WriteOutcome(json, parsed);
    json.Key("genes").Open('[');
    for (const GeneStruct& gene : parsed.genes) {
        json.Item().Open('{');
        json.Key("name").String(gene.m_strName);
        json.Key("fullLength").Number(gene.m_nFullLength);
        json.Key("exons").Open('[');
        for (const Exon& exon : gene.m_ExonList) {
            // Item places the comma between two exons; the commas inside one are written by hand,
            // since Number adds none. Two exons come out as [1,112,112],[200,250,51].
            json.Item().Open('[').Number(exon.m_nStart).Raw(",").Number(exon.m_nEnd);
            json.Raw(",").Number(exon.m_nLength).Close(']');
        }
        json.Close(']');
        json.Key("introns").Open('[');
        for (const Intron& intron : gene.m_IntronList) {
            json.Item().Open('[').Number(intron.m_nStart).Raw(",").Number(intron.m_nEnd);
            json.Raw(",").Number(intron.m_nLength).Raw(",").Number(intron.m_nPhase).Close(']');
        }
        json.Close(']');
        json.Close('}');
    }
    json.Close(']').Close('}');
    return json.Take();
}

// The "summary" key appears only when the parse ran through, found genes and could be formatted.
// The two places that write "error" exclude each other: WriteOutcome does so only after a stop,
// and the formatter runs only without one.
std::string SummaryJson(const std::string& text) {
    const Parsed parsed = ParseRecords(text);
    Json json;
    json.Open('{');
    WriteOutcome(json, parsed);
    if (!parsed.stopped && !parsed.genes.empty()) {
        const SummaryText summary = SummaryWriter::Format(parsed.genes);
        if (summary.error != nullptr) {
            json.Key("error").String(summary.error);
        } else {
            json.Key("summary").String(summary.View());
        }
    }
    json.Close('}');
    return json.Take();
}

// The last figure drawn, for the hover read-out over it.
struct LastFigure {
    // A hit names its gene by index, so these must be the same genes, in the same order, as the
    // ones the rows were set from.
    GeneArray genes;
    HoverRows rows;
};
// The one piece of state shared between calls: SvgJson replaces it and HoverJson reads it.
LastFigure g_last;

// "#rrggbb" as a colour; anything else leaves the default.
void ReadColor(const std::string& text, drawing::Color& color) {
    unsigned value = 0;
    // All six characters must be hex digits: "#12g456" stops at the 'g', so the end pointer falls
    // short and the colour is left alone.
    if (text.size() != 7 || text[0] != '#' ||
        std::from_chars(text.data() + 1, text.data() + 7, value, 16).ptr != text.data() + 7) {
        return;
    }
    // "#ff8000" reads as 0xff8000, which splits into 255, 128 and 0.
    color = drawing::Rgb(static_cast<int>(value >> 16), static_cast<int>((value >> 8) & 0xff),
                         static_cast<int>(value & 0xff));
}

// A member of a script's options object, or `fallback` where it is missing or null.
std::string StringOf(const emscripten::val& object, const char* key,
                     const std::string& fallback = {}) {
    // A value of another type, such as a number, also gives the fallback, while an empty string
    // counts as present and is returned empty.
    const emscripten::val value = object[key];
    return value.isString() ? value.as<std::string>() : fallback;
}
bool FlagOf(const emscripten::val& object, const char* key, bool fallback = false) {
    // An explicit false wins over a fallback of true, which is how a page can switch the phase
    // digits off.
    const emscripten::val value = object[key];
    return value.isUndefined() || value.isNull() ? fallback : value.as<bool>();
}
std::optional<double> NumberOf(const emscripten::val& object, const char* key) {
    // Missing is kept apart from zero, so a maxEvalue of 0 is still a given limit. A numeric
    // string such as "5" counts as missing.
    const emscripten::val value = object[key];
    if (!value.isNumber()) {
        return std::nullopt;
    }
    return value.as<double>();
}

// A file of the figure's: {text, name} (the name for its messages).
std::optional<family::FamilyText> FileOf(const emscripten::val& options, const char* key,
                                         const char* defaultName) {
    const emscripten::val file = options[key];
    // The null test is needed because JavaScript's typeof answers "object" for null too.
    if (!file.isString() && !(file.typeOf().as<std::string>() == "object" && !file.isNull())) {
        return std::nullopt;
    }
    // A bare string is the file's text and takes the default name for its messages; an object may
    // bring its own name.
    if (file.isString()) {
        return family::FamilyText{defaultName, file.as<std::string>()};
    }
    return family::FamilyText{StringOf(file, "name", defaultName), StringOf(file, "text")};
}

// The tree, feature and id-map files and their choices, as the command line's options.
family::FamilyTexts FamilyTextsOf(const emscripten::val& options) {
    family::FamilyTexts texts;
    texts.tree = FileOf(options, "tree", "tree");
    texts.idMap = FileOf(options, "idMap", "id-map");
    const emscripten::val features = options["features"];
    // Anything but an array means no feature files. Inside it, entries that are neither strings
    // nor objects are skipped, and the others keep their order.
    if (features.isArray()) {
        const unsigned count = features["length"].as<unsigned>();
        for (unsigned i = 0; i < count; ++i) {
            const emscripten::val entry = features[i];
            // A bare string has no place to name its format, so the format is left unset; an
            // object may name one.
            if (entry.isString()) {
                texts.features.push_back({"features", entry.as<std::string>(), std::nullopt});
            } else if (entry.typeOf().as<std::string>() == "object" && !entry.isNull()) {
                texts.features.push_back(
                    {StringOf(entry, "name", "features"), StringOf(entry, "text"),
                     family::FeatureFormatFromName(StringOf(entry, "format"))});
            }
        }
    }
    const std::string coords = StringOf(options, "featureCoords", "aa");
    // Matching is exact, and an unknown word falls back to Aa just as a missing option does.
    texts.options.coords = coords == "cds"      ? family::FeatureCoords::Cds
                           : coords == "genome" ? family::FeatureCoords::Genome
                                                : family::FeatureCoords::Aa;
    texts.options.maxEvalue = NumberOf(options, "maxEvalue");
    texts.options.treeStyle =
        FlagOf(options, "cladogram") ? family::TreeStyle::Cladogram : family::TreeStyle::Phylogram;
    texts.options.supportValues = FlagOf(options, "support");
    return texts;
}

// Turns the script's words into the plan's choices. Unknown words are not reported: they give the
// same result as leaving the option out, such as Row for align and 0 for exonNumbers.
FigureChoices ChoicesOf(const emscripten::val& options) {
    FigureChoices choices;
    choices.zoomPercent = NumberOf(options, "zoom").value_or(100.0);
    choices.legend = FlagOf(options, "legend");
    choices.strand = FlagOf(options, "strand");
    choices.fitNames = FlagOf(options, "fitNames");
    const std::string style = StringOf(options, "style");
    choices.colourBlindPhases = style == "colour-blind" || style == "colorblind";
    const std::string numbers = StringOf(options, "exonNumbers");
    choices.exonNumbers = numbers == "cds" ? 1 : numbers == "all" ? 2 : 0;
    const std::string align = StringOf(options, "align", "row");
    choices.align = align == "start"    ? RowAlignment::StartCodon
                    : align == "stop"   ? RowAlignment::StopCodon
                    : align == "genome" ? RowAlignment::Genome
                                        : RowAlignment::Row;
    return choices;
}

// The page's own style choices over the figure's settings, as the window's Color and phase
// digit settings set them: the exon colour, one colour for every intron phase (as the
// colour dialog's intron choice sets them) and whether the phase digits are drawn.
void ApplyPageStyle(DiagramSettings& settings, const emscripten::val& options) {
    // A missing option arrives as an empty string, which ReadColor ignores, so the plan's exon
    // colour stays.
    ReadColor(StringOf(options, "exonColor"), settings.m_clrExon);
    const std::string intron = StringOf(options, "intronColor");
    // The guard protects the three phase colours: without it, a page that sets no intron colour
    // would still have them all overwritten with the single intron colour.
    if (!intron.empty()) {
        ReadColor(intron, settings.m_clrIntron);
        settings.m_clrPhase0 = settings.m_clrPhase1 = settings.m_clrPhase2 = settings.m_clrIntron;
    }
    settings.m_bShowPhase = FlagOf(options, "phaseDigits", true);
}

void WriteFamilyMessages(Json& json, const std::vector<family::FamilyMessage>& messages) {
    json.Key("familyMessages").Open('[');
    for (const family::FamilyMessage& message : messages) {
        json.Item().Open('{');
        json.Key("file").String(message.file);
        json.Key("line").Number(static_cast<long long>(message.line));
        json.Key("text").String(message.text);
        json.Close('}');
    }
    json.Close(']');
}

// Parses, reads the family files if there are any, plans, styles and renders, then remembers the
// layout for HoverJson. Each early return closes the object first, so the answer is valid JSON
// that names what went wrong where there is something to say, and simply lacks "svg".
std::string SvgJson(const std::string& text, const emscripten::val& options) {
    Parsed parsed = ParseRecords(text);
    Json json;
    json.Open('{');
    WriteOutcome(json, parsed);
    // Cleared before the first early return, so that a call that draws nothing does not leave the
    // previous figure's rows for HoverJson.
    g_last.rows.Clear();
    if (parsed.stopped || parsed.genes.empty()) {
        json.Close('}');
        return json.Take();
    }
    // A family figure's rows follow its tree.
    const family::FamilyTexts texts = FamilyTextsOf(options);
    // Declared outside the block because PlanFigure is given a pointer to it; a null pointer
    // stands for a figure without a family.
    std::optional<family::FamilyPanel> panel;
    if (texts.Any()) {
        family::FamilyRead read = family::ReadFamily(texts, parsed.genes);
        // A bad tree ends the call before any family messages are written. The message names the
        // tree's file, so this relies on a tree error coming only when a tree was given.
        if (read.treeError) {
            json.Key("treeError")
                .String(family::TreeErrorPlace(texts.tree->file, *read.treeError) + ": " +
                        family::NewickErrorText(*read.treeError));
            json.Close('}');
            return json.Take();
        }
        WriteFamilyMessages(json, read.messages);
        panel = std::move(read.panel);
    }
    drawing::MeasureSurface measure;
    std::optional<FigurePlan> plan =
        PlanFigure(parsed.genes, true, ChoicesOf(options), panel ? &*panel : nullptr, measure);
    if (!plan) {
        json.Close('}');
        return json.Take();
    }
    // Style and gene colours change the plan, so both must come before the figure is rendered from
    // it.
    ApplyPageStyle(plan->settings, options);
    const std::string colors = StringOf(options, "colors");
    if (!colors.empty()) {
        std::string error;
        std::optional<GeneColors> parsedColors = GeneColors::Parse(colors, error);
        // Gene colours that cannot be read give "colorsError" in place of a figure, not a figure
        // in default colours.
        if (!parsedColors) {
            json.Key("colorsError").String(error);
            json.Close('}');
            return json.Take();
        }
        UseGeneColors(*plan, std::move(*parsedColors));
    }
    json.Key("svg").String(
        RenderSvgFigure(plan->SourceFor(parsed.genes), drawing::TableTextMeasureSource()));
    // The read-out follows the figure's own column of names, widened when fitted.
    if (plan->options.fitNames) {
        drawing::MeasureSurface names;
        FitNameColumn(plan->layout, parsed.genes, plan->nameFont, names, plan->options.nameLeft);
    }
    // The gene count is read here, before the next statement moves the genes away; swapping the
    // two would count a moved-from array.
    g_last.rows.Set(plan->layout, plan->settings.m_fScale, parsed.genes.size());
    g_last.genes = std::move(parsed.genes);
    json.Close('}');
    return json.Take();
}

// What the pane's hover read-out says at a point of the last figure: the tip's length and
// the status line ("geneA : Exon2(112)"); empty where nothing is hit.
std::string HoverJson(int x, int y) {
    // With no hit the answer is an empty object, so the script can test for the keys. The box is
    // given as left, top, right, bottom, not as a width and height.
    Json json;
    json.Open('{');
    if (const std::optional<HoverHit> hit = g_last.rows.Find(g_last.genes, Point{x, y})) {
        const bool exon = hit->kind == HoverHit::Kind::Exon;
        const std::string status = g_last.genes[hit->gene].m_strName +
                                   (exon ? " : Exon" : " : Intron") + std::to_string(hit->number) +
                                   "(" + std::to_string(hit->length) + ")";
        json.Key("tip").String(std::to_string(hit->length));
        json.Key("status").String(status);
        json.Key("box").Open('[').Number(hit->box.left).Raw(",").Number(hit->box.top);
        json.Raw(",").Number(hit->box.right).Raw(",").Number(hit->box.bottom).Close(']');
    }
    json.Close('}');
    return json.Take();
}

// Converts an annotation file's bytes to gene records. The answer holds either "error" alone, or
// the records with the closing line and the report.
std::string ImportJson(const std::string& bytes, const std::string& geneList,
                       const std::string& transcripts, const std::string& format) {
    import::ImportOptions options;
    options.transcripts =
        transcripts == "all" ? import::TranscriptChoice::All : import::TranscriptChoice::Longest;
    // An empty name leaves the format unset in the options.
    if (!format.empty()) {
        options.format = import::FormatFromName(format);
    }
    // Declared outside the block because the options keep a pointer to it, which must stay valid
    // until ImportBytes returns.
    std::optional<import::GeneList> genes;
    if (!geneList.empty()) {
        genes = import::GeneList::FromText(geneList);
        options.genes = &*genes;
    }
    const import::ImportResult result = import::ImportBytes(bytes, options);
    Json json;
    json.Open('{');
    if (result.status != import::ImportResult::Status::Done) {
        json.Key("error").String(result.error.empty() ? "the file could not be read"
                                                      : result.error);
    } else {
        json.Key("records").String(result.records);
        json.Key("closing").String(result.report.ClosingLine());
        json.Key("report").Open('[');
        for (const import::ReportLine& line : result.report.Lines()) {
            json.Item().Open('{');
            json.Key("line").Number(static_cast<long long>(line.line));
            json.Key("text").String(line.Format());
            json.Close('}');
        }
        json.Close(']');
    }
    json.Close('}');
    return json.Take();
}

}  // namespace
}  // namespace qv::web

// These names are what the page's script calls, so renaming one means changing the script as well.
// The functions sit in an unnamed namespace, which can be reached only from this same source file.
EMSCRIPTEN_BINDINGS(quorvel) {
    emscripten::function("parseJson", &qv::web::ParseJson);
    emscripten::function("summaryJson", &qv::web::SummaryJson);
    emscripten::function("svgJson", &qv::web::SvgJson);
    emscripten::function("hoverJson", &qv::web::HoverJson);
    emscripten::function("importJson", &qv::web::ImportJson);
}
