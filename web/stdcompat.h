#pragma once
// Included ahead of every source of the web build: the few C++20 library parts the program
// uses that Emscripten's standard library (libc++ of LLVM 14) does not have yet, each only
// where the library lacks it. Native builds never see this file.

#include <charconv>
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

}  // namespace std
