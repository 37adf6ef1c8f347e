/*
 * Compares the wanted visibility and picture with those last applied and calls SDL just for a
 * difference. A picture id seen for the first time is built into an SDL cursor through a temporary
 * surface. A failed build is stored as null, so it is logged once, not retried, and shows the
 * default cursor. The destructor frees the cursors, so it must run before SDL_Quit.
 */
#include "engine/sdl/sdl_cursor.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/render_system.h"

namespace eng {

SdlCursor::~SdlCursor() {
    for (auto& [id, c] : made_)
        if (c) SDL_FreeCursor(c);
}

void SdlCursor::apply(const Input& in) {
    int visible = in.cursorVisible() ? 1 : 0;
    if (visible != visible_) {
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
        visible_ = visible;
    }
    CursorPicture pic = in.cursor();
    if (pic == current_) return;
    current_ = pic;
    if (pic.id == 0) {
        SDL_SetCursor(SDL_GetDefaultCursor());
        return;
    }
    auto it = made_.find(pic.id);
    if (it == made_.end()) {
        SDL_Cursor* c = nullptr;
        if (const Bitmap* b = rs_.cursorBitmap(pic.id)) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
                const_cast<uint8_t*>(b->pixels.data()), b->width, b->height, 32, b->width * 4,
                SDL_PIXELFORMAT_RGBA32);
            if (s) {
                int hx = int(std::lround(pic.hotSpot.x)), hy = int(std::lround(pic.hotSpot.y));
                // SDL refuses a hot spot outside the surface: 32 on a 32-wide picture becomes 31.
                c = SDL_CreateColorCursor(s, std::clamp(hx, 0, b->width - 1),
                                          std::clamp(hy, 0, b->height - 1));
                SDL_FreeSurface(s);
            }
        }
        if (!c)
            logWarning("SdlCursor: cursor picture " + std::to_string(pic.id) + " cannot be shown");
        it = made_.emplace(pic.id, c).first;
    }
    SDL_SetCursor(it->second ? it->second : SDL_GetDefaultCursor());
}

}  // namespace eng
