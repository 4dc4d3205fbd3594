#pragma once
// Included ahead of every source of the web build: the few C++20 library parts the program
// uses that Emscripten's standard library (libc++ of LLVM 14) does not have yet, each only
// where the library lacks it. Native builds never see this file.

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <memory>
#include <thread>
#include <type_traits>
#include <utility>
#include <version>

namespace std {

#if !defined(__cpp_lib_smart_ptr_for_overwrite)
template <class T>
requires is_unbounded_array_v<T> unique_ptr<T> make_unique_for_overwrite(size_t size) {
    return unique_ptr<T>(new remove_extent_t<T>[size]);
}
#endif

#if !defined(__cpp_lib_jthread)
// A thread joined when it goes; the program uses no stop token. (Without threads in the
// web build the parse never starts one, but the code that would must compile.)
class jthread {
public:
    template <class Function>
    explicit jthread(Function&& function) : m_thread(std::forward<Function>(function)) {}
    jthread(jthread&&) noexcept = default;
    jthread& operator=(jthread&&) = delete;
    ~jthread() {
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }

private:
    thread m_thread;
};
#endif

#if !defined(__cpp_lib_to_chars)
// Floating point in fixed notation at a precision: printf's "%.*f" rounds the exact binary
// value as std::to_chars does, so the digits are the same.
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format,
                                int precision) {
    if (format != chars_format::fixed) {
        return {last, errc::invalid_argument};
    }
    const int n = std::snprintf(first, static_cast<size_t>(last - first), "%.*f", precision, value);
    if (n < 0 || n >= last - first) {
        return {last, errc::value_too_large};
    }
    return {first + n, errc{}};
}
#endif

#if !defined(__cpp_lib_to_chars)
// Reading a double, as std::from_chars does in its general format: no leading space or '+',
// no hexadecimal; the value is left as it was when nothing or too much was read.
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    char text[400];
    const size_t size = std::min<size_t>(static_cast<size_t>(last - first), sizeof text - 1);
    std::memcpy(text, first, size);
    text[size] = '\0';
    const char* digits = text[0] == '-' ? text + 1 : text;
    if (size == 0 || text[0] == '+' || text[0] == ' ' || text[0] == '\t' ||
        (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))) {
        if (size != 0 && digits[0] == '0') {  // "0x..." reads as 0, as the standard's does
            value = text[0] == '-' ? -0.0 : 0.0;
            return {first + (digits - text) + 1, errc{}};
        }
        return {first, errc::invalid_argument};
    }
    char* end = nullptr;
    errno = 0;
    const double read = std::strtod(text, &end);
    if (end == text) {
        return {first, errc::invalid_argument};
    }
    if (errno == ERANGE) {
        return {first + (end - text), errc::result_out_of_range};
    }
    value = read;
    return {first + (end - text), errc{}};
}
#endif

}  // namespace std
