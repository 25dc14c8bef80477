#pragma once
// An axis-aligned rectangle: position of its bottom-left corner and its size.
// Screen rectangles are in pixels from the bottom-left of the screen.

#include "engine/Math.h"

namespace engine {

struct Rect {
  float x = 0, y = 0;  ///< bottom-left corner
  float width = 0, height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}

  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 position() const { return {x, y}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  /// Inside or on the lower and left edges; the upper and right edges are outside.
  bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }

  friend bool operator==(const Rect& a, const Rect& b) = default;
};

}  // namespace engine
