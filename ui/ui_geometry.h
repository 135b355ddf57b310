// Points, sizes and rectangles in pixels, as the drawing and layout code of the user interface uses them.
#pragma once

#include <algorithm>
#include <cstdint>

struct UiPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

struct UiSize {
    std::int32_t cx = 0;
    std::int32_t cy = 0;
};

// Left and top inside, right and bottom outside.
struct UiRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    std::int32_t Width() const { return right - left; }
    std::int32_t Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(std::int32_t x, std::int32_t y) const {
        return left <= x && x < right && top <= y && y < bottom;
    }
    bool Intersects(const UiRect& other) const {
        return !IsEmpty() && !other.IsEmpty() && left < other.right && other.left < right &&
               top < other.bottom && other.top < bottom;
    }
    void Offset(std::int32_t dx, std::int32_t dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    // The smallest rectangle holding both; an empty rectangle adds nothing.
    void Unite(const UiRect& other) {
        if (other.IsEmpty()) return;
        if (IsEmpty()) {
            *this = other;
            return;
        }
        left = std::min(left, other.left);
        top = std::min(top, other.top);
        right = std::max(right, other.right);
        bottom = std::max(bottom, other.bottom);
    }
    bool operator==(const UiRect&) const = default;
};
