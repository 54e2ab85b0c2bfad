#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace platform {

/// The UI of one frame as textured triangles in screen pixels (origin bottom-left), drawn
/// last in one call: sprites sample the sprite atlas, glyphs the glyph atlas.
class UIDrawList {
public:
    /// What a vertex samples.
    enum class Source : int32_t { Sprite = 0, Glyph = 1 };

    struct Vertex {
        /// Screen pixels, origin bottom-left.
        float x = 0.0f;
        float y = 0.0f;
        /// Atlas coordinates.
        float u = 0.0f;
        float v = 0.0f;
        /// Source as a number (0 sprite, 1 glyph).
        float mode = 0.0f;
        /// Multiplies what is sampled.
        Color color;
    };

    /// Vertices of every quad and fan.
    std::vector<Vertex> vertices;
    /// Triangle list into `vertices`.
    std::vector<uint32_t> indices;

    /// A quad from four corners (bottom-left, bottom-right, top-right, top-left) with their
    /// atlas coordinates.
    void AddQuad(const Vector2 (&corners)[4], const Vector2 (&uvs)[4], const Color& color,
                 Source source);
    /// An axis-aligned quad: screen rect [x0, x1] x [y0, y1], atlas rect [u0, u1] x [v0, v1].
    void AddRect(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                 const Color& color, Source source);
    /// A fan of triangles around `centre` through `rim` points (radial fills).
    void AddFan(const Vector2& centre, const Vector2& centreUv, const Vector2* rim,
                const Vector2* rimUv, int count, const Color& color);
    /// Empties the lists, keeping their storage.
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    /// Whether nothing is to be drawn.
    bool Empty() const { return indices.empty(); }
};

}  // namespace platform
