#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qv::import {

// A hash map with string keys that is looked up by string_view without a copy.
struct StringKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class Value>
using StringMap = std::unordered_map<std::string, Value, StringKeyHash, std::equal_to<>>;

}  // namespace qv::import
