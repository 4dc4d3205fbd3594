#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include <QString>

#include "common/messagesink.h"
#include "problems/problem.h"

namespace qv::problems {

class ProblemListModel;

// Where a command's messages go while it runs: each one is kept as a row of the Problems
// list, and the first kBoxLimit are shown as boxes too. A run with more messages than
// that ends with one box that says how many more the list holds, so a file with hundreds
// of bad records asks for a handful of clicks, not hundreds.
class ProblemSink final : public MessageSink {
public:
    static constexpr int kBoxLimit = 3;

    ProblemSink(ProblemListModel& model, MessageSink& boxes);

    // A run of `source` starts: the rows of its last run go.
    void Begin(const QString& source);
    // The run is over; returns how many messages it had.
    int End();

    void Show(std::string_view text) override;
    void ShowAt(std::size_t line, std::string_view text) override;

    // The last message of the current or last run (a stopping error is always the last).
    const std::optional<Problem>& LastProblem() const { return m_last; }

    // "N more messages: see the Problems list".
    static QString MoreMessagesText(int count);

private:
    ProblemListModel& m_model;
    MessageSink& m_boxes;
    QString m_source;
    int m_count = 0;
    std::optional<Problem> m_last;
};

}  // namespace qv::problems
