#pragma once

#include <string_view>

#include <QPointer>
#include <QWidget>

#include "common/messagesink.h"

namespace qv {

// Shows each message in a modal warning box captioned "Quorvel" with one OK button; the
// echo of a record's text is cut to 200 characters, so that the box stays readable.
class MessageBoxSink final : public MessageSink {
public:
    explicit MessageBoxSink(QWidget* parent = nullptr) : m_parent(parent) {}

    void SetParent(QWidget* parent) { m_parent = parent; }
    void Show(std::string_view text) override;

private:
    QPointer<QWidget> m_parent;
};

}  // namespace qv
