// CScratchArray: the items one call works through, on the stack up to a few and on the heap past that.
// Most groups of a program hold an operator's one or two operands, so their walks need no allocation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

template <typename T, std::size_t kOnStack = 8>
class CScratchArray {
public:
    explicit CScratchArray(std::int64_t count) {
        if (count > static_cast<std::int64_t>(kOnStack)) {
            m_onHeap.reset(new T[static_cast<std::size_t>(count)]);
            m_items = m_onHeap.get();
        }
    }
    CScratchArray(const CScratchArray&) = delete;
    CScratchArray& operator=(const CScratchArray&) = delete;

    T* Get() { return m_items; }
    T& operator[](std::int64_t index) { return m_items[index]; }

private:
    T m_onStack[kOnStack];
    std::unique_ptr<T[]> m_onHeap;
    T* m_items = m_onStack;
};
