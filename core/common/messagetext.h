#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qv {

// How much of a message a sink shows. A record message echoes the record's text after
// "in Ln N At ", and that text can be a whole file's worth of one line; the part before it
// can hold a gene name of any length. Each part is cut to its limit in characters (UTF-8
// sequences are not split) and ends in the ellipsis when cut; a NUL byte is shown as "\0".
struct MessageLimits {
    std::size_t echoed;  // characters of the echoed text
    std::size_t rest;    // characters of the message before it (or of a message without it)
    std::string_view ellipsis;
};

// Message boxes: a short echo, so that the box stays small enough to read.
inline constexpr MessageLimits kMessageBoxLimits{200, 1000, "\u2026"};
// Standard error (and lists of problems): enough to find the place in the file.
inline constexpr MessageLimits kMessageLineLimits{1000, 1000, "..."};

namespace detail {

inline bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Appends at most limit characters of text, each NUL as "\0", and the ellipsis if cut.
inline void AppendShortened(std::string& out, std::string_view text, std::size_t limit,
                            std::string_view ellipsis) {
    std::size_t characters = 0;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        if (!IsContinuationByte(text[i]) && characters++ == limit) {
            break;
        }
        if (text[i] == '\0') {
            out += "\\0";
        } else {
            out += text[i];
        }
    }
    if (i < text.size()) {
        out += ellipsis;
    }
}

// Where the echoed text starts: after the first " At " that follows "Ln " and digits; npos
// when the message has none.
inline std::size_t EchoStart(std::string_view text) {
    constexpr std::string_view kAt = " At ";
    for (std::size_t at = text.find(kAt); at != std::string_view::npos;
         at = text.find(kAt, at + 1)) {
        std::size_t digits = at;
        while (digits > 0 && text[digits - 1] >= '0' && text[digits - 1] <= '9') {
            --digits;
        }
        if (digits < at && digits >= 3 && text.substr(digits - 3, 3) == "Ln ") {
            return at + kAt.size();
        }
    }
    return std::string_view::npos;
}

}  // namespace detail

// The message as a sink shows it under limits.
inline std::string ShortenedMessage(std::string_view text, const MessageLimits& limits) {
    const std::size_t echo = detail::EchoStart(text);
    std::string out;
    if (echo == std::string_view::npos) {
        detail::AppendShortened(out, text, limits.rest, limits.ellipsis);
        return out;
    }
    detail::AppendShortened(out, text.substr(0, echo - 4), limits.rest, limits.ellipsis);
    out += " At ";
    detail::AppendShortened(out, text.substr(echo), limits.echoed, limits.ellipsis);
    return out;
}

}  // namespace qv
