// CCatalogueChildList: the children of one catalogue tree item, in order. Most items have no child or a
// single one (a folder chain, a package of one class): that one is kept inline, so only items of two or
// more children allocate, a block that grows at least twofold. Iterators are pointers, valid until the
// list changes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>

class CCatalogueChildList {
public:
    using value_type = std::int64_t;
    using iterator = value_type*;
    using const_iterator = const value_type*;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    CCatalogueChildList() = default;
    CCatalogueChildList(const CCatalogueChildList&) = delete;
    CCatalogueChildList& operator=(const CCatalogueChildList&) = delete;
    CCatalogueChildList(CCatalogueChildList&& other) noexcept { Take(other); }
    CCatalogueChildList& operator=(CCatalogueChildList&& other) noexcept {
        if (this != &other) {
            Free();
            Take(other);
        }
        return *this;
    }
    ~CCatalogueChildList() { Free(); }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    std::size_t capacity() const { return m_capacity; }
    value_type* data() { return IsInline() ? &m_inline : m_block; }
    const value_type* data() const { return IsInline() ? &m_inline : m_block; }
    iterator begin() { return data(); }
    iterator end() { return data() + m_size; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + m_size; }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
    value_type operator[](std::size_t index) const { return data()[index]; }
    value_type back() const { return data()[m_size - 1]; }

    // Room for at least count children.
    void reserve(std::size_t count) {
        if (count <= m_capacity) return;
        auto* block = new value_type[count];
        std::memcpy(block, data(), m_size * sizeof(value_type));
        Free();
        m_block = block;
        m_capacity = std::uint32_t(count);
    }
    void push_back(value_type child) {
        Grow();
        data()[m_size++] = child;
    }
    // Inserts the child before at (an iterator of this list).
    void insert(const_iterator at, value_type child) {
        const std::size_t index = std::size_t(at - data());
        Grow();
        value_type* first = data();
        std::memmove(first + index + 1, first + index, (m_size - index) * sizeof(value_type));
        first[index] = child;
        ++m_size;
    }
    // Removes the children from first to last (iterators of this list).
    void erase(const_iterator first, const_iterator last) {
        value_type* items = data();
        const std::size_t from = std::size_t(first - items), to = std::size_t(last - items);
        std::memmove(items + from, items + to, (m_size - to) * sizeof(value_type));
        m_size -= std::uint32_t(to - from);
    }

    friend bool operator==(const CCatalogueChildList& a, const CCatalogueChildList& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    bool IsInline() const { return m_capacity <= 1; }
    void Grow() {
        if (m_size == m_capacity) reserve(2 * std::size_t(m_capacity));
    }
    void Free() {
        if (!IsInline()) delete[] m_block;
    }
    void Take(CCatalogueChildList& other) {
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 1);
        if (IsInline())
            m_inline = other.m_inline;
        else
            m_block = other.m_block;
    }

    union {
        value_type m_inline = 0;  // the child of a list of one
        value_type* m_block;      // the children of a larger list
    };
    std::uint32_t m_size = 0;
    std::uint32_t m_capacity = 1;
};
