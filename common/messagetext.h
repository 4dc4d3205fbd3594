#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qv {

// How much of a message a sink shows. A record message echoes the record's text after
// "in Ln N At ", and that text can be a whole file's worth of one line; the part before it
// can hold a gene name of any length. Each part is cut to its limit in characters (UTF-8
// sequences are not split) and ends in the ellipsis when cut. Control characters, which a
// name can carry (also percent-decoded from an annotation) and which a terminal would obey,
// are shown escaped: NUL as "\0", the others as "\x1b" (C1 ones as "\u009b"); a tab stays,
// and so does a line break, which separates a message's lines.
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

inline void AppendHexEscape(std::string& out, const char* prefix, unsigned value, int digits) {
    constexpr char kHex[] = "0123456789abcdef";
    out += prefix;
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
        out += kHex[(value >> shift) & 0xF];
    }
}

// Appends text[i] (and returns the bytes it took): as it is, or escaped when it is a
// control character. keepLineBreaks: a '\n' stays one.
inline std::size_t AppendCharacter(std::string& out, std::string_view text, std::size_t i,
                                   bool keepLineBreaks) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == 0) {
        out += "\\0";
    } else if ((byte < 0x20 && byte != '\t' && (byte != '\n' || !keepLineBreaks)) || byte == 0x7F) {
        AppendHexEscape(out, "\\x", byte, 2);
    } else if (byte == 0xC2 && i + 1 < text.size() &&
               static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
        AppendHexEscape(out, "\\u", static_cast<unsigned char>(text[i + 1]), 4);
        return 2;
    } else {
        out += text[i];
    }
    return 1;
}

// Appends at most limit characters of text, control characters escaped, and the ellipsis
// if cut.
inline void AppendShortened(std::string& out, std::string_view text, std::size_t limit,
                            std::string_view ellipsis) {
    std::size_t characters = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (!IsContinuationByte(text[i]) && characters++ == limit) {
            break;
        }
        i += AppendCharacter(out, text, i, true);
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

// text as one line of a message (a report line, a file name): every control character
// escaped, a line break too.
inline std::string EscapedLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        i += detail::AppendCharacter(out, text, i, false);
    }
    return out;
}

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
