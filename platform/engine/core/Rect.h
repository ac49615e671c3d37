/*
 * Stores a rectangle as corner and size, and derives its edges and centre from them on request.
 */
#pragma once
#include "platform/engine/core/Math.h"

namespace Quornix::Engine {

// An axis-aligned rectangle: position of its minimum corner and its size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr bool operator==(const Rect&) const = default;
    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        // Corners (1, 2) and (4, 6) give width 3 and height 4.
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }
    constexpr float XMin() const { return x; }
    constexpr float YMin() const { return y; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    Vector2 Size() const { return {width, height}; }
    constexpr bool Contains(const Vector2& p) const {
        // The maximum edges are excluded, so a point on the border of two adjoining rectangles
        // belongs to one, and an empty rectangle contains nothing.
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
};

}  // namespace Quornix::Engine
