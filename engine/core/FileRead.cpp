#include "engine/core/FileRead.h"

#include <SDL.h>

namespace zn {

bool readWholeFile(const std::string& path, std::string& out) {
    out.clear();
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return false;
    // Read in chunks: an asset stream's size is known, but a pipe's or a special file's
    // may not be, and the loop serves both.
    // A directory or a special file reports no size or a nonsense one: reserve only for a
    // size a content file may have.
    const Sint64 size = SDL_RWsize(rw);
    if (size > 0 && size <= (Sint64(1) << 28)) out.reserve(size_t(size));
    char buffer[64 * 1024];
    bool ok = true;
    for (;;) {
        const size_t got = SDL_RWread(rw, buffer, 1, sizeof buffer);
        if (got == 0) {
            // Zero is the end or an error: all of a known size is the end; with no size
            // known (a directory, a special file), nothing read is a failure.
            ok = size >= 0 ? Sint64(out.size()) == size : !out.empty();
            break;
        }
        out.append(buffer, got);
    }
    SDL_RWclose(rw);
    if (!ok) out.clear();
    return ok;
}

bool fileReadable(const std::string& path) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return false;
    SDL_RWclose(rw);
    return true;
}

}  // namespace zn
