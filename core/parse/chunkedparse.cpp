#include "parse/chunkedparse.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "parse/cdsparser.h"
#include "parse/headerchunks.h"
#include "parse/linesource.h"
#include "parse/parallelism.h"
#include "fileio/savefile.h"
#include "parse/summarywriter.h"

namespace qv {

namespace {

// A message as the parser gave it: about a line of the text (line above 0) or not.
struct PieceMessage {
    std::size_t line = 0;
    std::string text;
};

// What one piece of text gave: its genes (while kept), its messages in order, whether a
// line of it stopped Parse, and its summary lines.
struct ChunkResult {
    GeneArray genes;
    std::exception_ptr failure;  // what the piece's thread threw (out of memory)
    std::size_t lastLine = 0;    // the piece's last line number, counted from its start
    std::vector<PieceMessage> messages;
    std::size_t geneCount = 0;
    std::size_t nonCodingCount = 0;  // genes without a summary of their own
    bool stopped = false;
    SummaryText summary;
};

// Keeps a piece's messages for the in-order replay.
class ChunkMessages final : public MessageSink {
public:
    explicit ChunkMessages(std::vector<PieceMessage>& messages) : m_messages(messages) {}
    void Show(std::string_view text) override { m_messages.push_back({0, std::string(text)}); }
    void ShowAt(std::size_t line, std::string_view text) override {
        m_messages.push_back({line, std::string(text)});
    }

private:
    std::vector<PieceMessage>& m_messages;
};

// Parses piece (whose first line is line firstLine + 1 of the text) into result; formats
// its summary lines, where a summary is written, unless a line stopped it.
void ParsePiece(std::string_view piece, std::size_t firstLine, const ParseOptions& options,
                ChunkResult& result) {
    // A result used before keeps its buffers.
    result.genes.clear();
    result.messages.clear();
    result.failure = nullptr;
    result.geneCount = 0;
    result.nonCodingCount = 0;
    result.summary.size = 0;
    result.summary.error = nullptr;
    ChunkMessages messages(result.messages);
    CdsParser parser(result.genes, messages);
    const bool read = ForEachBufferLine(piece, [&](std::string_view line, std::size_t number) {
        result.lastLine = number;
        return parser.ReadLine(line, firstLine + number);
    });
    result.stopped = !read;
    if (!read) {
        return;
    }
    // A gene still open here is one the next piece's header would have discarded.
    parser.Finish();
    result.geneCount = result.genes.size();
    result.nonCodingCount = SummaryWriter::NonCodingCount(result.genes);
    if (options.writeSummary && !result.genes.empty()) {
        SummaryWriter::FormatInto(result.genes, result.summary, SummaryWriter::kLineBufferSize,
                                  options.utrLengths);
    }
    if (!options.keepGenes) {
        result.genes.clear();
    }
}

// The summary as the pieces arrive in order: the file is created with the first piece
// that has genes, and the first failure (a line too long, a write) ends the writing.
class SummaryAssembly {
public:
    explicit SummaryAssembly(std::string path) : m_path(std::move(path)) {}

    void Add(const SummaryText& summary) {
        if (m_bOpenFailed || m_error != nullptr) {
            return;  // nothing more is written
        }
        if (summary.error != nullptr) {
            m_error = summary.error;  // the file goes: its lines need not be written
            return;
        }
        if (summary.size == 0 || m_bWriteFailed) {
            return;
        }
        if (!m_file.IsOpen() && !m_file.Open(m_path)) {
            m_bOpenFailed = true;
            return;
        }
        if (!m_file.Append(summary.View())) {
            m_bWriteFailed = true;
        }
    }

    // After the last piece, with genes found: shows what went wrong and answers whether
    // the summary is in place.
    bool Finish(MessageSink& messages) {
        if (m_bOpenFailed || (!m_file.IsOpen() && !m_file.Open(m_path))) {
            messages.Show(m_path + " cannot be opened!");
            return false;
        }
        if (m_error != nullptr) {
            m_file.Discard();
            messages.Show(m_error);
            return false;
        }
        if (m_bWriteFailed || !m_file.Commit()) {
            m_file.Discard();
            // The system's reason (a full disk) on a second line.
            messages.Show(m_path + " cannot be written!" +
                          (m_file.Error().empty() ? "" : "\n" + m_file.Error()));
            return false;
        }
        return true;
    }

private:
    std::string m_path;
    SaveFile m_file;
    const char* m_error = nullptr;
    bool m_bOpenFailed = false;
    bool m_bWriteFailed = false;
};

// Hands pieces out in order to the threads, at most `window` ahead of the one being
// merged, and hands the results back in order.
class PieceQueue {
public:
    PieceQueue(std::size_t count, std::size_t window) : m_results(count), m_window(window) {}

    // The next piece to work on, or none when all are taken or the merge stopped.
    std::optional<std::size_t> Take() {
        const std::size_t index = m_next.fetch_add(1);
        if (index >= m_results.size()) {
            return std::nullopt;
        }
        std::unique_lock lock(m_mutex);
        m_room.wait(lock, [&] { return m_bCancelled || index < m_merged + m_window; });
        if (m_bCancelled) {
            return std::nullopt;
        }
        return index;
    }
    void Done(std::size_t index, std::unique_ptr<ChunkResult> result) {
        {
            const std::lock_guard lock(m_mutex);
            m_results[index] = std::move(result);
        }
        m_ready.notify_all();
    }
    std::unique_ptr<ChunkResult> WaitFor(std::size_t index) {
        std::unique_lock lock(m_mutex);
        m_ready.wait(lock, [&] { return m_results[index] != nullptr; });
        std::unique_ptr<ChunkResult> result = std::move(m_results[index]);
        m_merged = index + 1;
        lock.unlock();
        m_room.notify_all();
        return result;
    }
    // A result the merge is done with, for the next piece.
    void Recycle(std::unique_ptr<ChunkResult> result) {
        const std::lock_guard lock(m_mutex);
        m_free.push_back(std::move(result));
    }
    std::unique_ptr<ChunkResult> FreeResult() {
        {
            const std::lock_guard lock(m_mutex);
            if (!m_free.empty()) {
                std::unique_ptr<ChunkResult> result = std::move(m_free.back());
                m_free.pop_back();
                return result;
            }
        }
        return std::make_unique<ChunkResult>();
    }
    void Cancel() {
        {
            const std::lock_guard lock(m_mutex);
            m_bCancelled = true;
        }
        m_room.notify_all();
    }

private:
    std::vector<std::unique_ptr<ChunkResult>> m_results;
    std::vector<std::unique_ptr<ChunkResult>> m_free;
    std::size_t m_window;
    std::atomic<std::size_t> m_next{0};
    std::mutex m_mutex;
    std::condition_variable m_room;
    std::condition_variable m_ready;
    std::size_t m_merged = 0;
    bool m_bCancelled = false;
};

// Stops handing out pieces when the merge leaves, however it leaves, so the threads end.
class CancelOnExit {
public:
    explicit CancelOnExit(PieceQueue& queue) : m_queue(queue) {}
    CancelOnExit(const CancelOnExit&) = delete;
    CancelOnExit& operator=(const CancelOnExit&) = delete;
    ~CancelOnExit() { m_queue.Cancel(); }

private:
    PieceQueue& m_queue;
};

// What the threads count before the pieces are parsed: the line count before each piece,
// and the '>' in the whole text (no more genes than that can come out of it).
struct PieceCounts {
    std::vector<std::size_t> firstLines;
    std::size_t headers = 0;
};

PieceCounts CountPieces(const std::vector<std::string_view>& pieces, unsigned threads) {
    std::vector<std::size_t> counts(pieces.size());
    std::vector<std::size_t> headers(pieces.size());
    std::atomic<std::size_t> next{0};
    auto count = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < pieces.size();) {
            counts[i] =
                static_cast<std::size_t>(std::count(pieces[i].begin(), pieces[i].end(), '\n'));
            headers[i] =
                static_cast<std::size_t>(std::count(pieces[i].begin(), pieces[i].end(), '>'));
        }
    };
    {
        std::vector<std::jthread> helpers;
        for (unsigned t = 1; t < threads; ++t) {
            helpers.emplace_back(count);
        }
        count();
    }
    PieceCounts result;
    std::size_t before = 0;
    for (std::size_t& c : counts) {
        const std::size_t lines = c;
        c = before;
        before += lines;
    }
    result.firstLines = std::move(counts);
    for (const std::size_t h : headers) {
        result.headers += h;
    }
    return result;
}

// Empties the gene array (the last Parse's, when Parse runs again after an edit), freeing
// a large one's exon and intron lists on the cores first: two blocks a gene, which take one
// thread 20-80 ms for 450,000 genes and 8 threads 20-30 ms (more gain nothing: the frees
// wait for the allocator's locks).
void DeleteGenes(CQuorvelDoc& doc) {
    GeneArray& genes = doc.m_GeneArray;
    constexpr std::size_t kBlock = 4096;
    const unsigned threads =
        genes.size() < 16 * kBlock ? 1 : std::min<unsigned>(AvailableCores(), 8);
    if (threads > 1) {
        std::atomic<std::size_t> next{0};
        auto release = [&] {
            for (std::size_t first; (first = next.fetch_add(kBlock)) < genes.size();) {
                const std::size_t last = std::min(genes.size(), first + kBlock);
                for (std::size_t i = first; i < last; ++i) {
                    genes[i] = GeneStruct{};
                }
            }
        };
        std::vector<std::jthread> helpers;
        for (unsigned t = 1; t < threads; ++t) {
            helpers.emplace_back(release);
        }
        release();
    }
    doc.DeleteContents();
}

}  // namespace

ParseOutcome RunParseChunks(CQuorvelDoc& doc, std::string_view text, MessageSink& messages,
                            const ParseOptions& options) {
    if (doc.m_bParsed) {
        return ParseOutcome::AlreadyParsed;
    }
    // The old genes go first, so that a stopped Parse leaves only what it completed.
    DeleteGenes(doc);
    if (text.empty()) {
        messages.Show("Opening a NULL data file!");
        return ParseOutcome::Stopped;
    }

    const std::size_t chunkBytes =
        options.chunkBytes != 0 ? options.chunkBytes : ParseOptions::kChunkBytes;
    const std::vector<std::string_view> pieces = SplitAtHeaders(text, chunkBytes);
    unsigned threads = options.threads;
    if (threads == 0) {
        // A thread for every kBytesPerThread (more only hold more pieces' memory in flight
        // on a smaller text, for no gain in time), on the cores other work leaves idle.
        threads = ChooseThreads(text.size() / ParseOptions::kBytesPerThread, AvailableCores(),
                                BusyCores());
    }
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, pieces.size()));

    SummaryAssembly summary(options.summaryPath.empty()
                                ? SummaryWriter::SummaryPathFor(doc.GetPathName())
                                : options.summaryPath);
    std::size_t genes = 0;
    std::size_t nonCoding = 0;
    // Takes piece results in text order; false when one stopped Parse.
    auto merge = [&](ChunkResult& result) {
        if (result.failure) {
            std::rethrow_exception(result.failure);
        }
        for (const PieceMessage& message : result.messages) {
            if (message.line > 0) {
                messages.ShowAt(message.line, message.text);
            } else {
                messages.Show(message.text);
            }
        }
        if (options.keepGenes) {
            doc.m_GeneArray.insert(doc.m_GeneArray.end(),
                                   std::make_move_iterator(result.genes.begin()),
                                   std::make_move_iterator(result.genes.end()));
        }
        if (result.stopped) {
            return false;
        }
        genes += result.geneCount;
        nonCoding += result.nonCodingCount;
        summary.Add(result.summary);
        return true;
    };

    if (threads <= 1) {
        // One pass, a piece at a time: the line count carries on from piece to piece.
        std::size_t firstLine = 0;
        for (const std::string_view piece : pieces) {
            ChunkResult result;
            ParsePiece(piece, firstLine, options, result);
            if (!merge(result)) {
                return ParseOutcome::Stopped;
            }
            // A piece ends in a line break (all but the last): its empty last line is the
            // next piece's first.
            firstLine += result.lastLine - 1;
        }
    } else {
        const PieceCounts counts = CountPieces(pieces, threads);
        const std::vector<std::size_t>& firstLines = counts.firstLines;
        if (options.keepGenes) {
            // Room for every gene at once, rather than the array moving its genes (and
            // touching fresh pages) each time it grows; held to one gene per 64 bytes, as
            // RunParseText holds it.
            doc.m_GeneArray.reserve(std::min(counts.headers, text.size() / 64));
        }
        // Two pieces a thread in flight keep the writer fed; memory stays a few MB a thread.
        PieceQueue queue(pieces.size(), std::size_t{2} * threads);
        std::vector<std::jthread> workers;
        workers.reserve(threads);
        for (unsigned t = 0; t < threads; ++t) {
            workers.emplace_back([&] {
                while (const std::optional<std::size_t> index = queue.Take()) {
                    std::unique_ptr<ChunkResult> result = queue.FreeResult();
                    try {
                        ParsePiece(pieces[*index], firstLines[*index], options, *result);
                    } catch (...) {
                        result->failure = std::current_exception();
                    }
                    queue.Done(*index, std::move(result));
                }
            });
        }
        const CancelOnExit cancel(queue);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            std::unique_ptr<ChunkResult> result = queue.WaitFor(i);
            if (!merge(*result)) {
                return ParseOutcome::Stopped;
            }
            queue.Recycle(std::move(result));
        }
    }

    if (options.writeSummary && genes > 0) {
        if (!summary.Finish(messages)) {
            return ParseOutcome::SummaryFailed;
        }
        SummaryWriter::ReportLeftOut(nonCoding, messages);
    }
    if (threads > 1 && options.keepGenes) {
        // The pieces' summary buffers and messages were freed on the threads' heaps; the
        // genes stay for as long as the document is shown.
        ReturnFreeMemory();
    }
    doc.m_bParsed = true;
    return ParseOutcome::Completed;
}

}  // namespace qv
