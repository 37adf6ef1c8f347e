// The mouse cursor: the engine's cursor picture (made from a sprite by the render system)
// and its visibility, handed to SDL when they change. Pictures are made into SDL cursors
// once and kept for the run.
#pragma once

#include <unordered_map>

#include "engine/core/input.h"

struct SDL_Cursor;

namespace eng {

class RenderSystem;

class SdlCursor {
public:
    explicit SdlCursor(RenderSystem& rs) : rs_(rs) {}
    ~SdlCursor();
    /// Shows the input's cursor picture and visibility (cheap when unchanged).
    void apply(const Input& in);

private:
    RenderSystem& rs_;
    std::unordered_map<int, SDL_Cursor*> made_;
    CursorPicture current_{-1, {}};
    int visible_ = -1;
};

}  // namespace eng
