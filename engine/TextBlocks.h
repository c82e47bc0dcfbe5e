// TextBlocks.h - texts carved from large blocks, and the growable array of
// plain values that keeps the blocks.
//
// A large help file keeps tens of thousands of short texts (contents titles
// and pages, link targets): a heap block of its own for each text, or a
// string object for each, cost as much again in headers and rounding as the
// texts. Both classes take their memory from a Memory class with two static
// functions, Allocate(bytes) (null when memory runs out) and Release(block)
// (null is ignored), so that the job can use its own allocator, which its
// tests replace to make memory run out at chosen points. Every call that
// needs memory says when there was none, and leaves what was there.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>


// A growable array of plain values in blocks of Memory. Reserve and Append
// return false when memory runs out, and leave the array as it was.
template <class T, class Memory>
class BlockArray {
    static_assert(std::is_trivially_copyable<T>::value, "items are moved as bytes");

public:
    BlockArray() = default;
    BlockArray(const BlockArray&) = delete;
    BlockArray& operator=(const BlockArray&) = delete;
    ~BlockArray() { Free(); }

    size_t Size() const { return m_size; }
    T& operator[](size_t i) { return m_items[i]; }
    const T& operator[](size_t i) const { return m_items[i]; }
    const T* begin() const { return m_items; }
    const T* end() const { return m_items + m_size; }

    // Room for n items in all; grown by half again at the least, so that
    // items appended one by one are copied a few times only.
    bool Reserve(size_t n) {
        if (n <= m_capacity) return true;
        size_t capacity = std::max<size_t>({n, m_capacity + m_capacity / 2, 16});
        if (capacity > SIZE_MAX / sizeof(T)) return false;
        T* items = static_cast<T*>(Memory::Allocate(capacity * sizeof(T)));
        if (!items) return false;
        if (m_size) std::memcpy(static_cast<void*>(items), m_items, m_size * sizeof(T));
        Memory::Release(m_items);
        m_items = items;
        m_capacity = capacity;
        return true;
    }
    bool Append(const T& item) {
        if (!Reserve(m_size + 1)) return false;
        m_items[m_size++] = item;
        return true;
    }
    // Drops the items from n on (n no more than Size).
    void Shrink(size_t n) { m_size = n; }
    void Free() {
        Memory::Release(m_items);
        m_items = nullptr;
        m_size = m_capacity = 0;
    }

private:
    T* m_items = nullptr;
    size_t m_size = 0, m_capacity = 0;
};

// Texts carved from blocks of Memory and freed together; a text never
// moves. A text is named by 32 bits, its block's number (high 16) and its
// offset in the block (low 16); a text too long for a block has one of its
// own. Blocks start small and double up to the largest, so that a small
// help file keeps little.
template <class Memory>
class TextBlocks {
public:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;

    TextBlocks() = default;
    TextBlocks(const TextBlocks&) = delete;
    TextBlocks& operator=(const TextBlocks&) = delete;
    ~TextBlocks() { Free(); }

    // Copies head (headLength bytes) and text (length bytes) as one text,
    // with a NUL after it; the text's name, or kNone when memory runs out.
    uint32_t Add(const char* head, size_t headLength, const char* text, size_t length) {
        const size_t need = headLength + length + 1;
        if (need <= length) return kNone;
        size_t block = m_current, offset = m_used;
        if (m_size - m_used >= need) {
            m_used += need;
        } else {
            if (m_blocks.Size() >= kMostBlocks || !m_blocks.Reserve(m_blocks.Size() + 1)) return kNone;
            const bool own = need > kLargest;
            const size_t size = own ? need : std::max(need, m_nextSize);
            char* memory = static_cast<char*>(Memory::Allocate(size));
            if (!memory) return kNone;
            m_blocks.Append(memory);
            block = m_blocks.Size() - 1;
            offset = 0;
            if (!own) {
                m_current = block;
                m_used = need;
                m_size = size;
                m_nextSize = std::min(m_nextSize * 2, kLargest);
            }
        }
        char* p = m_blocks[block] + offset;
        if (headLength) std::memcpy(p, head, headLength);
        if (length) std::memcpy(p + headLength, text, length);
        p[headLength + length] = '\0';
        return static_cast<uint32_t>(block << 16 | offset);
    }
    uint32_t Add(const char* text, size_t length) { return Add("", 0, text, length); }
    const char* At(uint32_t name) const { return m_blocks[name >> 16] + (name & 0xFFFF); }

    // Where the texts end; Rollback drops the texts added since (and gives
    // back the blocks they took).
    struct Position {
        size_t blocks, current, used, size, nextSize;
    };
    Position Mark() const { return Position{m_blocks.Size(), m_current, m_used, m_size, m_nextSize}; }
    void Rollback(const Position& mark) {
        for (size_t i = mark.blocks; i < m_blocks.Size(); ++i) Memory::Release(m_blocks[i]);
        m_blocks.Shrink(mark.blocks);
        m_current = mark.current;
        m_used = mark.used;
        m_size = mark.size;
        m_nextSize = mark.nextSize;
    }

    void Free() {
        for (char* block : m_blocks) Memory::Release(block);
        m_blocks.Free();
        m_current = m_used = m_size = 0;
        m_nextSize = kSmallest;
    }

private:
    static constexpr size_t kSmallest = 4096, kLargest = 65536, kMostBlocks = 65535;
    BlockArray<char*, Memory> m_blocks;
    size_t m_current = 0;           // the block that texts are carved from
    size_t m_used = 0, m_size = 0;  // of that block
    size_t m_nextSize = kSmallest;
};
