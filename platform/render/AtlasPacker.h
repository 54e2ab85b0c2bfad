#pragma once

#include <algorithm>

namespace platform {

/// Shelf packing of rectangles into a square atlas that fills bottom-up, plus the range of
/// rows written since the last upload, so a GPU copy can take just those.
class AtlasPacker {
public:
    /// `padding` pixels are kept free after every rectangle and every shelf.
    AtlasPacker(int size, int padding) : size_(size), padding_(padding) {}

    /// Finds room for a w x h rectangle; false when the atlas is full. Its rows, with the
    /// one-pixel frame around it that atlases fill to keep sampling clean, count as changed.
    bool Place(int w, int h, int& x, int& y) {
        if (penX_ + w + padding_ > size_) {
            penX_ = 1;
            penY_ += rowHeight_ + padding_;
            rowHeight_ = 0;
        }
        if (penY_ + h + padding_ > size_ || w + 2 > size_) return false;
        x = penX_;
        y = penY_;
        penX_ += w + padding_;
        rowHeight_ = std::max(rowHeight_, h);
        MarkDirty(std::max(0, y - 1), std::min(size_, y + h + 1));
        return true;
    }
    /// Records that rows [y0, y1) changed.
    void MarkDirty(int y0, int y1) {
        if (dirtyBegin_ == dirtyEnd_) {
            dirtyBegin_ = y0;
            dirtyEnd_ = y1;
        } else {
            dirtyBegin_ = std::min(y0, dirtyBegin_);
            dirtyEnd_ = std::max(y1, dirtyEnd_);
        }
    }
    /// Rows [DirtyBegin(), DirtyEnd()) changed since the last ClearDirty() (empty when equal).
    int DirtyBegin() const { return dirtyBegin_; }
    int DirtyEnd() const { return dirtyEnd_; }
    void ClearDirty() { dirtyBegin_ = dirtyEnd_ = 0; }
    /// Rows [0, UsedRows()) hold everything placed so far.
    int UsedRows() const { return std::min(penY_ + rowHeight_ + padding_, size_); }
    int Size() const { return size_; }

private:
    int size_;
    int padding_;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    int dirtyBegin_ = 0;
    int dirtyEnd_ = 0;
};

}  // namespace platform
