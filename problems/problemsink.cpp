/*
 * Sends each message to the problem list and the first kBoxLimit of them to message boxes as well.
 * Begin starts a source afresh, Show and ShowAt add to it, and End closes it with one box for
 * those held back.
 */
#include "problems/problemsink.h"

#include "common/messagetext.h"
#include "drawing/textdecoding.h"
#include "problems/problemlistmodel.h"

namespace qv::problems {

ProblemSink::ProblemSink(ProblemListModel& model, MessageSink& boxes)
    : m_model(model), m_boxes(boxes) {}

void ProblemSink::Begin(const QString& source) {
    m_source = source;
    m_count = 0;
    m_last.reset();
    m_model.ClearSource(source);
}

int ProblemSink::End() {
    if (m_count > kBoxLimit) {
        // Goes straight to the boxes, so this notice is neither listed nor counted; two messages
        // over the limit give "2 more messages: see the Problems list".
        m_boxes.Show(MoreMessagesText(m_count - kBoxLimit).toStdString());
    }
    return m_count;
}

void ProblemSink::Show(std::string_view text) {
    ShowAt(0, text);
}

void ProblemSink::ShowAt(std::size_t line, std::string_view text) {
    // Control characters a name carries shown escaped, as on standard error.
    const std::string shown = ShortenedMessage(text, kMessageLineLimits);
    Problem problem{m_source, static_cast<int>(line), drawing::DecodeText(shown)};
    m_last = problem;
    m_model.Add(std::move(problem));
    if (++m_count <= kBoxLimit) {
        m_boxes.ShowAt(line, text);
    }
}

QString ProblemSink::MoreMessagesText(int count) {
    return count == 1 ? QStringLiteral("1 more message: see the Problems list")
                      : QStringLiteral("%1 more messages: see the Problems list").arg(count);
}

}  // namespace qv::problems
