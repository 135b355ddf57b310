// Texts a document keeps for as long as it lives (values, comments, attribute values): one pointer to a
// text block of their units and terminator (model/text_blocks.h), instead of a text buffer rounded up to
// its growth step.
#pragma once

#include <cstdint>
#include <utility>

#include "base/wstring.h"

class CCompactText {
public:
    CCompactText() = default;
    ~CCompactText() { Free(); }
    CCompactText(const CCompactText&) = delete;
    CCompactText& operator=(const CCompactText&) = delete;
    CCompactText(CCompactText&& other) noexcept : m_units(std::exchange(other.m_units, nullptr)) {}
    CCompactText& operator=(CCompactText&& other) noexcept {
        if (this != &other) {
            Free();
            m_units = std::exchange(other.m_units, nullptr);
        }
        return *this;
    }

    // Never null.
    const WCHAR* GetText() const { return m_units ? m_units : kEmptyText; }
    bool IsEmpty() const { return !m_units || !m_units[0]; }
    // Whether a block is held. Trimming a text of blanks only leaves a block of its terminator, which the
    // stored forms write as such, as they did the text buffer that trimming left.
    bool IsHeld() const { return m_units != nullptr; }
    std::int64_t GetLength() const;
    // The bytes of the held block: its units and terminator; 0 without a block.
    std::int64_t GetBlockBytes() const { return m_units ? (GetLength() + 1) * 2 : 0; }

    // A copy of the text, which may be part of this one's own; a null or empty text frees the block.
    void Set(const WCHAR* text);
    // The same for the first n units, which need not be terminated: the text up to a terminator among
    // them, as Set keeps it.
    void Set(const WCHAR* units, std::int64_t n);
    void Free();
    // Remove characters up to U+0020 at the start, at the end, or both; true when the text changed.
    bool TrimLeft();
    bool TrimRight();
    bool Trim();

private:
    // A block of n units and a terminator, even for n = 0.
    void Replace(const WCHAR* units, std::int64_t n);

    WCHAR* m_units = nullptr;
};
