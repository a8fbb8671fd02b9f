#pragma once
// ChunkedList<T>: a list that grows a fixed-size chunk at a time, so a long one holds at most one
// chunk it does not use (a vector that doubles may hold as much again as it uses, and twice
// that while it moves). Elements stay where they are as the list grows. Indexing costs one more
// load than a vector's.

#include <cstddef>
#include <memory>
#include <vector>

namespace engine::phys {

template <typename T, size_t kChunkBits = 12>
class ChunkedList {
public:
    static constexpr size_t kChunk = size_t(1) << kChunkBits;

    T& operator[](size_t i) { return m_chunks[i >> kChunkBits][i & (kChunk - 1)]; }
    const T& operator[](size_t i) const { return m_chunks[i >> kChunkBits][i & (kChunk - 1)]; }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    T& back() { return (*this)[m_size - 1]; }

    void push_back(const T& value) {
        if (m_size == m_chunks.size() * kChunk) m_chunks.push_back(std::make_unique<T[]>(kChunk));
        (*this)[m_size++] = value;
    }
    // Gives the last chunk back once two stand empty, so a list that shrinks and grows at a
    // chunk's edge does not allocate every time.
    void pop_back() {
        --m_size;
        if (m_chunks.size() * kChunk >= m_size + 2 * kChunk) m_chunks.pop_back();
    }
    void clear() {
        m_chunks.clear();
        m_size = 0;
    }

    template <typename F>
    void ForEach(F&& f) {
        for (size_t i = 0; i < m_size; ++i) f((*this)[i]);
    }

private:
    std::vector<std::unique_ptr<T[]>> m_chunks;
    size_t m_size = 0;
};

}  // namespace engine::phys
