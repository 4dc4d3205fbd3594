/*
 * Decides where the summary of one input goes and later writes it there. For takes the choice from
 * the arguments through Where, whose tests run in order of precedence, and the kind and path it
 * settles on steer Write. Write leaves files to SummaryWriter and sends standard output through
 * WriteToStandardOutput.
 */
#include "cli/summarytarget.h"

#include <cstdio>
#include <filesystem>

#include "parse/summarywriter.h"

namespace qv {

namespace {

bool WriteToStandardOutput(const GeneArray& genes, MessageSink& messages, bool utrLengths) {
    const SummaryText text =
        SummaryWriter::Format(genes, SummaryWriter::kLineBufferSize, utrLengths);
    if (text.error != nullptr) {
        messages.Show(text.error);
    }
    // The lines before one that did not fit are written, as to a file.
    const std::string_view bytes = text.View();
    // The flush is part of the test, since buffered bytes may fail only when they are pushed out.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() &&
                         std::fflush(stdout) == 0;
    if (!written) {
        messages.Show("standard output cannot be written!");
        return false;
    }
    // Left-out genes are reported only for a complete summary; after a format error the result is
    // false although the lines before it were written.
    if (text.error == nullptr) {
        SummaryWriter::ReportLeftOut(genes, messages);
    }
    return text.error == nullptr;
}

}  // namespace

std::string FileNameOf(const std::string& input) {
    // Standard input has no file name; the empty result makes SummaryPathFor fall back to its
    // default name.
    if (IsStreamInput(input)) {
        return {};
    }
    return std::filesystem::path(WithoutGzipSuffix(input)).filename().string();
}

SummaryTarget SummaryTarget::For(const CliArguments& args, const std::string& input) {
    SummaryTarget target = Where(args, input);
    // Set here once, so that it holds for whichever kind Where returned.
    target.m_bUtrLengths = args.utrLengths;
    return target;
}

SummaryTarget SummaryTarget::Where(const CliArguments& args, const std::string& input) {
    const bool drawing = args.command == CliCommand::Draw;
    if (drawing && args.noSummary) {
        return {Kind::None, {}};
    }
    // When drawing, the output path belongs to the picture, so the summary has its own.
    const std::string& path = drawing ? args.summaryPath : args.outputPath;
    if (path == kStandardStream) {
        return {Kind::StandardOutput, {}};
    }
    // A path given outright wins over the output folder.
    if (!path.empty()) {
        return {Kind::File, path};
    }
    if (!args.outputDir.empty()) {
        // Named as beside the input ("Quorvel_sum.txt" for standard input).
        const std::filesystem::path name = SummaryWriter::SummaryPathFor(FileNameOf(input));
        // For example, data/genes.txt.gz with the folder out gives out/genes_sum.txt: the input's
        // folder and gzip suffix are dropped first.
        return {Kind::File, (std::filesystem::path(args.outputDir) / name).string()};
    }
    if (IsStreamInput(input)) {
        // A picture drawn from a pipe keeps standard output for what the pipe goes on to.
        return {drawing ? Kind::None : Kind::StandardOutput, {}};
    }
    return {Kind::BesideDocument, {}};
}

bool SummaryTarget::Write(const GeneArray& genes, const std::string& documentPath,
                          MessageSink& messages) const {
    switch (m_kind) {
        case Kind::BesideDocument:
            return SummaryWriter::Write(genes, documentPath, messages, m_bUtrLengths);
        case Kind::File:
            return SummaryWriter::WriteFile(genes, m_path, messages, m_bUtrLengths);
        case Kind::None:
            // Having no summary to write counts as success.
            return true;
        case Kind::StandardOutput:
            break;
    }
    return WriteToStandardOutput(genes, messages, m_bUtrLengths);
}

}  // namespace qv
