#pragma once

#include <string>

#include "cli/cliarguments.h"
#include "common/messagesink.h"
#include "model/genestruct.h"

namespace qv {

// Where the command line writes one input's summary: the file -o names, standard output
// (-o -, or the summary of standard input), the --outdir folder, beside the input as the
// window writes it, or nowhere (draw --no-summary, or a drawing from standard input).
class SummaryTarget {
public:
    static SummaryTarget For(const CliArguments& args, const std::string& input);

    // The summary step of Parse, for documentPath (the input's absolute path, or empty for
    // standard input). False, with the message shown, when it failed.
    bool Write(const GeneArray& genes, const std::string& documentPath,
               MessageSink& messages) const;

    // True for a file, named by FilePath() (empty: beside the document, as SummaryWriter
    // names it).
    bool IsFile() const { return m_kind == Kind::File || m_kind == Kind::BesideDocument; }
    const std::string& FilePath() const { return m_path; }
    // --utr-lengths: gene lines with their UTR lengths.
    bool UtrLengths() const { return m_bUtrLengths; }

private:
    enum class Kind { BesideDocument, File, StandardOutput, None };
    SummaryTarget(Kind kind, std::string path) : m_kind(kind), m_path(std::move(path)) {}
    static SummaryTarget Where(const CliArguments& args, const std::string& input);

    Kind m_kind;
    std::string m_path;
    bool m_bUtrLengths = false;
};

// The file name without its folder: what an output in --outdir is named after.
std::string FileNameOf(const std::string& input);

}  // namespace qv
