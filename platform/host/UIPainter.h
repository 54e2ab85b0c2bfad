#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/UIDrawList.h"
#include "platform/ui/UISystem.h"

namespace platform {

class FontAtlas;
class SpriteAtlas;
class TextLabel;
class UIImage;
class UIParticles;

/// Turns the UI model of the running engine (canvases, images, text labels, in UISystem's
/// draw order) into a UIDrawList: images from the sprite atlas (simple, nine-sliced or
/// filled), labels as distance-field glyphs. Hosts install it as the RenderSystem's UI
/// source. Keeps its scratch storage between frames.
class UIPainter {
public:
    /// Draws with these atlases (the render system's); both must outlive the painter.
    UIPainter(FontAtlas& font, SpriteAtlas& sprites);

    /// Fills `out` with this frame's UI (screen pixels, origin bottom-left).
    void Paint(UIDrawList& out);

    /// The four screen corners of a graphic (bottom-left, top-left, top-right,
    /// bottom-right) and the local pixel basis the painter lays it out in.
    struct Frame {
        /// Bottom-left corner on the screen.
        Vector2 origin;
        /// One local pixel along the rect's x and y axes, in screen pixels.
        Vector2 ex;
        Vector2 ey;
        /// Size in screen pixels.
        float width = 0;
        float height = 0;
        /// Screen pixels per canvas unit along x and y.
        float unitsX = 1;
        float unitsY = 1;
        /// Screen point of local pixel (x, y).
        Vector2 At(float x, float y) const { return origin + ex * x + ey * y; }
    };

private:
    void PaintImage(const UIImage& image, const Frame& f, UIDrawList& out);
    void PaintText(const TextLabel& label, const Frame& f, UIDrawList& out);
    // Each particle a sprite quad around its point (Local effects: canvas units about the
    // pivot at `pivotX`, `pivotY` local pixels).
    void PaintParticles(const UIParticles& particles, const Frame& f, float pivotX, float pivotY,
                        UIDrawList& out);
    // A piece of the frame in local pixels [x0, x1] x [y0, y1] with atlas coordinates.
    void Piece(const Frame& f, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
               float v1, const Color& c, UIDrawList::Source src, UIDrawList& out);

    FontAtlas& font_;
    SpriteAtlas& sprites_;
    std::vector<UIDrawItem> items_;
    struct Line {
        size_t begin = 0;
        size_t end = 0;
        float width = 0;
    };
    std::vector<Line> lines_;
    std::vector<Vector2> rim_;
    std::vector<Vector2> rimUv_;
    std::unordered_set<std::string> reported_;
};

}  // namespace platform
