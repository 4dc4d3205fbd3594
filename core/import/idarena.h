#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace qv::import {

// The bytes of many short strings (a file's IDs, Parents and names) in large blocks: one
// allocation per block instead of one per string, and the views it hands out stay valid
// as long as the arena lives.
class StringArena {
public:
    std::string_view Keep(std::string_view text) {
        if (text.empty()) {
            return {};
        }
        if (m_left < text.size()) {
            const std::size_t size = std::max(kBlock, text.size());
            m_blocks.push_back(std::make_unique_for_overwrite<char[]>(size));
            m_next = m_blocks.back().get();
            m_left = size;
            m_bytes += size;
        }
        char* const at = m_next;
        std::copy(text.begin(), text.end(), at);
        m_next += text.size();
        m_left -= text.size();
        return {at, text.size()};
    }
    std::size_t BytesHeld() const { return m_bytes; }

private:
    static constexpr std::size_t kBlock = std::size_t{1} << 20;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    char* m_next = nullptr;
    std::size_t m_left = 0;
    std::size_t m_bytes = 0;
};

// IDs to numbers (the index of what the caller keeps for each), the keys' bytes kept by
// the caller (in a StringArena): open addressing in one array, so that an insert allocates
// nothing until the table grows, and a table reserved for the file's size seldom grows.
class IdTable {
public:
    static constexpr std::uint32_t npos = UINT32_MAX;

    // Room for about count IDs without growing.
    void Reserve(std::size_t count) {
        std::size_t capacity = 16;
        while (capacity * 3 < count * 4) {
            capacity *= 2;
        }
        if (capacity > m_slots.size()) {
            Rehash(capacity);
        }
    }

    std::uint32_t Find(std::string_view key) const {
        if (m_slots.empty()) {
            return npos;
        }
        const std::uint64_t hash = Hash(key);
        for (std::size_t i = hash & m_mask;; i = (i + 1) & m_mask) {
            const Slot& slot = m_slots[i];
            if (slot.value == npos) {
                return npos;
            }
            if (slot.hash == hash && slot.key == key) {
                return slot.value;
            }
        }
    }

    // Adds a key that Find does not know; key's bytes must outlive the table.
    void Insert(std::string_view key, std::uint32_t value) {
        if ((m_count + 1) * 4 > m_slots.size() * 3) {
            Rehash(m_slots.empty() ? 16 : m_slots.size() * 2);
        }
        const std::uint64_t hash = Hash(key);
        std::size_t i = hash & m_mask;
        while (m_slots[i].value != npos) {
            i = (i + 1) & m_mask;
        }
        m_slots[i] = {key, hash, value};
        ++m_count;
    }

    std::size_t Size() const { return m_count; }
    std::size_t BytesHeld() const { return m_slots.size() * sizeof(Slot); }

private:
    struct Slot {
        std::string_view key;
        std::uint64_t hash = 0;
        std::uint32_t value = npos;
    };

    // 8 bytes at a time, then mixed: IDs are short and much alike ("FBtr0078144-c12").
    static std::uint64_t Hash(std::string_view key) {
        std::uint64_t h = 0x9e3779b97f4a7c15ull ^ key.size();
        std::size_t i = 0;
        for (; i + 8 <= key.size(); i += 8) {
            std::uint64_t word;
            std::memcpy(&word, key.data() + i, 8);
            h = (h ^ word) * 0xff51afd7ed558ccdull;
            h ^= h >> 32;
        }
        std::uint64_t tail = 0;
        if (i < key.size()) {
            std::memcpy(&tail, key.data() + i, key.size() - i);
        }
        // A full mix at the end (MurmurHash3's finaliser): the table takes the low bits.
        h ^= tail;
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        h *= 0xc4ceb9fe1a85ec53ull;
        h ^= h >> 33;
        return h;
    }

    void Rehash(std::size_t capacity) {
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(capacity, Slot{});
        m_mask = capacity - 1;
        for (const Slot& slot : old) {
            if (slot.value != npos) {
                std::size_t i = slot.hash & m_mask;
                while (m_slots[i].value != npos) {
                    i = (i + 1) & m_mask;
                }
                m_slots[i] = slot;
            }
        }
    }

    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
    std::size_t m_count = 0;
};

}  // namespace qv::import
