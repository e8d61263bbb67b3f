// The drawing of a frame, kept as a list of renderer operations until the
// frame is presented. A frame that starts by clearing the whole back buffer
// and repeats, operation for operation, the frame last shown would put the
// same picture on screen again: Present then draws and shows nothing.
#include "d3d_objects.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace d3d {

namespace {

bool SameViewport(const D3DVIEWPORT8& a, const D3DVIEWPORT8& b) {
    return a.X == b.X && a.Y == b.Y && a.Width == b.Width && a.Height == b.Height;
}

long Area(const SDL_Rect& r) { return (long)r.w * r.h; }

// Changed parts this close (in pixels of area their joining adds) are one.
constexpr long JOIN_SLACK = 32 * 32;
constexpr size_t MOST_PARTS = 8;

// A changed rectangle joins the parts it overlaps or nearly touches; past
// the most parts kept, the one it grows least.
void AddPart(std::vector<SDL_Rect>& parts, SDL_Rect part) {
    if (SDL_RectEmpty(&part)) return;
    for (size_t i = 0; i < parts.size();) {
        SDL_Rect both = Unite(parts[i], part);
        if (Area(both) > Area(parts[i]) + Area(part) + JOIN_SLACK) {
            ++i;
            continue;
        }
        part = both;
        parts.erase(parts.begin() + (long)i);
        i = 0;
    }
    if (parts.size() < MOST_PARTS) {
        parts.push_back(part);
        return;
    }
    size_t best = 0;
    for (size_t i = 1; i < parts.size(); ++i)
        if (Area(Unite(parts[i], part)) - Area(parts[i]) <
            Area(Unite(parts[best], part)) - Area(parts[best]))
            best = i;
    SDL_Rect both = Unite(parts[best], part);
    parts.erase(parts.begin() + (long)best);
    AddPart(parts, both);
}

}  // namespace

// The pixels an operation may touch: its rectangle, or its triangles' bounds
// a pixel wider, within its clip.
SDL_Rect Device::Cover(const DrawCommand& c, const std::vector<SDL_Vertex>& vertices) const {
    SDL_Rect area = c.dst;
    if (c.op == DrawCommand::Op::Geometry) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (size_t i = c.firstVertex; i < c.firstVertex + c.vertexCount; ++i) {
            const SDL_FPoint& p = vertices[i].position;
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        if (x0 > x1) return SDL_Rect{};
        x0 = std::max(x0, -1.0f), y0 = std::max(y0, -1.0f);
        x1 = std::min(x1, 1e6f), y1 = std::min(y1, 1e6f);
        int left = (int)std::floor(x0) - 1, top = (int)std::floor(y0) - 1;
        area = SDL_Rect{left, top, (int)std::ceil(x1) + 2 - left, (int)std::ceil(y1) + 2 - top};
    }
    SDL_Rect bounds{0, 0, (int)parameters.BackBufferWidth, (int)parameters.BackBufferHeight};
    if (c.clipped) SDL_IntersectRect(&bounds, &c.clip, &bounds);
    SDL_Rect inside{};
    if (!SDL_IntersectRect(&area, &bounds, &inside)) return SDL_Rect{};
    return inside;
}

bool Device::SameCommand(const DrawCommand& a, const DrawCommand& b) const {
    if (a.op != b.op || a.blend != b.blend || a.texture != b.texture || a.clipped != b.clipped)
        return false;
    if (std::memcmp(&a.color, &b.color, sizeof a.color) != 0 || !SDL_RectEquals(&a.dst, &b.dst) ||
        (a.clipped && !SDL_RectEquals(&a.clip, &b.clip)))
        return false;
    if (a.op == DrawCommand::Op::Copy) return SDL_RectEquals(&a.src, &b.src);
    if (a.op != DrawCommand::Op::Geometry) return true;
    return a.vertexCount == b.vertexCount &&
           std::memcmp(frameVertices.data() + a.firstVertex, shownVertices.data() + b.firstVertex,
                       a.vertexCount * sizeof(SDL_Vertex)) == 0;
}

// Where the frame, drawn from a cleared buffer as the one on screen was, can
// differ from it: the pixels of the operations that differ, those of the
// frame and those they replace (an operation one frame has past the other's
// end differs too), in parts that lie apart. False when it cannot be told.
bool Device::ChangedParts(std::vector<SDL_Rect>* parts) const {
    if (!shownValid || frameTainted || !FrameStartsCleared()) return false;
    parts->clear();
    for (size_t i = 0; i < std::max(frame.size(), shown.size()); ++i) {
        if (i >= frame.size()) AddPart(*parts, Cover(shown[i], shownVertices));
        else if (i >= shown.size()) AddPart(*parts, Cover(frame[i], frameVertices));
        else if (!SameCommand(frame[i], shown[i]))
            AddPart(*parts, Unite(Cover(frame[i], frameVertices), Cover(shown[i], shownVertices)));
    }
    return true;
}

// The clip of the viewport in force, none for the whole back buffer.
SDL_Rect Device::ClipNow(bool* clipped) const {
    *clipped = viewport.X || viewport.Y || viewport.Width != parameters.BackBufferWidth ||
               viewport.Height != parameters.BackBufferHeight;
    return SDL_Rect{(int)viewport.X, (int)viewport.Y, (int)viewport.Width, (int)viewport.Height};
}

void Device::Queue(const DrawCommand& command) {
    Diverge();
    frame.push_back(command);
    DrawCommand& queued = frame.back();
    queued.clip = ClipNow(&queued.clipped);
}

void Device::Fill(const SDL_Rect& dst, SDL_BlendMode blend, SDL_Color color) {
    Queue(DrawCommand{DrawCommand::Op::Fill, blend, color, nullptr, SDL_Rect{}, dst, false,
                      SDL_Rect{}, 0, 0});
}

void Device::Copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& dst,
                  SDL_BlendMode blend, SDL_Color modulation) {
    Queue(DrawCommand{DrawCommand::Op::Copy, blend, modulation, texture, src, dst, false,
                      SDL_Rect{}, 0, 0});
}

void Device::Geometry(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices,
                      SDL_BlendMode blend) {
    size_t first = frameVertices.size();
    frameVertices.insert(frameVertices.end(), vertices.begin(), vertices.end());
    Queue(DrawCommand{DrawCommand::Op::Geometry, blend, SDL_Color{255, 255, 255, 255}, texture,
                      SDL_Rect{}, SDL_Rect{}, false, SDL_Rect{}, first, vertices.size()});
}

void Device::ForgetShownFrame() {
    RunPendingCommands();
    frameTainted = true;
    shownValid = false;
}

void Device::RunPendingCommands() {
    // Nothing drawn or taken over yet: nothing to run, and the frame may
    // still turn out to repeat the one on screen.
    if (!diverged && matchedDraws == 0) return;
    Diverge();
    for (; commandsDone < frame.size(); ++commandsDone) RunCommand(frame[commandsDone]);
}

void Device::RunCommand(const DrawCommand& c) {
    SDL_RenderSetClipRect(renderer, c.clipped ? &c.clip : nullptr);
    switch (c.op) {
        case DrawCommand::Op::Fill:
            SDL_SetRenderDrawBlendMode(renderer, c.blend);
            SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderFillRect(renderer, &c.dst);
            break;
        case DrawCommand::Op::Copy:
            SDL_SetTextureBlendMode(c.texture, c.blend);
            SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
            SDL_SetTextureAlphaMod(c.texture, c.color.a);
            SDL_RenderCopy(renderer, c.texture, &c.src, &c.dst);
            break;
        case DrawCommand::Op::Geometry:
            SDL_SetTextureBlendMode(c.texture, c.blend);
            SDL_SetTextureColorMod(c.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(c.texture, 255);
            SDL_RenderGeometry(renderer, c.texture, frameVertices.data() + c.firstVertex,
                               (int)c.vertexCount, nullptr, 0);
            break;
    }
    ++commandsRun;
}

bool Device::FrameStartsCleared() const {
    if (frame.empty()) return false;
    const DrawCommand& first = frame.front();
    SDL_Rect whole{0, 0, (int)parameters.BackBufferWidth, (int)parameters.BackBufferHeight};
    return first.op == DrawCommand::Op::Fill && first.blend == SDL_BLENDMODE_NONE &&
           !first.clipped && SDL_RectEquals(&first.dst, &whole);
}


// While every draw of the frame repeats the one at its place in the frame on
// screen, nothing is queued: the frame is that frame so far. The first draw
// that differs (or anything that needs the queue) takes over the operations
// of the draws before it.
bool Device::Replay(const void* key, size_t keySize, const void* bytes, size_t size, long* result) {
    if (diverged) return false;
    size_t index = matchedDraws;
    if (shownValid && !frameTainted && index < shownDraws.size()) {
        const DrawMemo& memo = shownDraws[index];
        const uint8_t* shownKey = shownDrawKeys.data() + memo.keyOffset;
        if (memo.keySize == keySize + size && SameViewport(memo.viewport, viewport) &&
            std::memcmp(shownKey, key, keySize) == 0 &&
            (!size || std::memcmp(shownKey + keySize, bytes, size) == 0)) {
            ++matchedDraws;
            *result = memo.result;
            return true;
        }
    }
    Diverge();
    return false;
}

void Device::Diverge() {
    if (diverged) return;
    diverged = true;
    size_t commands = matchedDraws < shownDraws.size() ? shownDraws[matchedDraws].firstCommand
                                                       : shown.size();
    size_t keys = matchedDraws < shownDraws.size() ? shownDraws[matchedDraws].keyOffset
                                                   : shownDrawKeys.size();
    frame.assign(shown.begin(), shown.begin() + (long)commands);
    frameDraws.assign(shownDraws.begin(), shownDraws.begin() + (long)matchedDraws);
    frameDrawKeys.assign(shownDrawKeys.begin(), shownDrawKeys.begin() + (long)keys);
    // Vertices are kept in the order of their operations.
    size_t vertices = 0;
    for (const DrawCommand& c : frame)
        if (c.op == DrawCommand::Op::Geometry) vertices = c.firstVertex + c.vertexCount;
    frameVertices.assign(shownVertices.begin(), shownVertices.begin() + (long)vertices);
}

bool Device::FrameRepeatsShown(int outW, int outH) const {
    return !diverged && shownValid && !frameTainted && matchedDraws == shownDraws.size() &&
           outW == shownW && outH == shownH;
}

void Device::Remember(const void* key, size_t keySize, const void* bytes, size_t size,
                      size_t firstCommand, long result) {
    size_t offset = frameDrawKeys.size();
    const uint8_t* k = static_cast<const uint8_t*>(key);
    const uint8_t* b = static_cast<const uint8_t*>(bytes);
    frameDrawKeys.insert(frameDrawKeys.end(), k, k + keySize);
    if (size) frameDrawKeys.insert(frameDrawKeys.end(), b, b + size);
    frameDraws.push_back(
        DrawMemo{offset, keySize + size, firstCommand, frame.size() - firstCommand, result, viewport});
}

}  // namespace d3d
