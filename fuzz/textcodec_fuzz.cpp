// Any bytes at all survive the text pane: decoding them for display and encoding the
// text again gives the same bytes, and no decoded character is one the pane would turn
// into structure.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "textpane/bytetextcodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const qv::ByteTextCodec::Decoded decoded = qv::ByteTextCodec::Decode(bytes);
    for (const QChar c : decoded.text) {
        const char16_t u = c.unicode();
        if (u == 0 || u == u'\r' || u == 0x2028 || u == 0x2029 || u == 0xFDD0 || u == 0xFDD1 ||
            u == 0xFFFC) {
            std::fprintf(stderr, "decoded text holds U+%04X\n", static_cast<unsigned>(u));
            std::abort();
        }
    }
    const std::string encoded = qv::ByteTextCodec::Encode(decoded.text, decoded.lineBreak);
    if (encoded != bytes) {
        std::size_t at = 0;
        while (at < encoded.size() && at < size && encoded[at] == bytes[at]) {
            ++at;
        }
        std::fprintf(stderr, "round trip differs at byte %zu (%zu bytes in, %zu out)\n", at, size,
                     encoded.size());
        std::abort();
    }
    return 0;
}
