/*
 * Appends UI shapes to one shared vertex list and one index list, so that a single draw call can
 * show them in the order they were added. Each shape's indices start from the vertex count before
 * it, which is why that count is read before pushing.
 */
#include "platform/render/UIDrawList.h"

namespace platform {

void UIDrawList::AddQuad(const Vector2 (&c)[4], const Vector2 (&t)[4], const Color& color,
                         Source source) {
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    const float mode = static_cast<float>(source);
    for (int i = 0; i < 4; ++i)
        vertices.push_back({c[i].x, c[i].y, t[i].x, t[i].y, mode, color});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void UIDrawList::AddRect(float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                         float v1, const Color& color, Source source) {
    const Vector2 c[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    const Vector2 t[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    AddQuad(c, t, color, source);
}

void UIDrawList::AddFan(const Vector2& centre, const Vector2& centreUv, const Vector2* rim,
                        const Vector2* rimUv, int count, const Color& color) {
    if (count < 2) return;
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    vertices.push_back({centre.x, centre.y, centreUv.x, centreUv.y, 0.0f, color});
    for (int i = 0; i < count; ++i) {
        vertices.push_back({rim[i].x, rim[i].y, rimUv[i].x, rimUv[i].y, 0.0f, color});
    }
    // The fan is left open: four rim points give three triangles. A full circle needs its first
    // rim point repeated at the end. With count 0 or 1 there is no triangle to form.
    for (int i = 0; i + 1 < count; ++i) {
        indices.insert(indices.end(), {base, base + 1 + static_cast<uint32_t>(i),
                                       base + 2 + static_cast<uint32_t>(i)});
    }
}

}  // namespace platform
