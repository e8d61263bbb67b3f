// The drawing of a frame, kept as a list of renderer operations until the
// frame is presented. A frame that starts by clearing the whole back buffer
// and repeats, operation for operation, the frame last shown would put the
// same picture on screen again: Present then draws and shows nothing.
#include "d3d_objects.h"

#include <cstring>

namespace d3d {

namespace {

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool SameColor(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool SameCommand(const DrawCommand& a, const DrawCommand& b) {
    if (a.op != b.op || a.blend != b.blend || !SameColor(a.color, b.color) ||
        a.texture != b.texture || !SameRect(a.dst, b.dst) || a.clipped != b.clipped ||
        a.vertexCount != b.vertexCount)
        return false;
    if (a.clipped && !SameRect(a.clip, b.clip)) return false;
    if (a.op == DrawCommand::Op::Copy && !SameRect(a.src, b.src)) return false;
    return true;
}

}  // namespace

// The clip of the viewport in force, none for the whole back buffer.
SDL_Rect Device::ClipNow(bool* clipped) const {
    *clipped = viewport.X || viewport.Y || viewport.Width != parameters.BackBufferWidth ||
               viewport.Height != parameters.BackBufferHeight;
    return SDL_Rect{(int)viewport.X, (int)viewport.Y, (int)viewport.Width, (int)viewport.Height};
}

void Device::Queue(const DrawCommand& command) {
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
    return first.op == DrawCommand::Op::Fill && first.blend == SDL_BLENDMODE_NONE &&
           !first.clipped &&
           SameRect(first.dst, SDL_Rect{0, 0, (int)parameters.BackBufferWidth,
                                         (int)parameters.BackBufferHeight});
}

bool Device::FrameRepeatsShown(int outW, int outH) const {
    if (!shownValid || frameTainted || commandsDone != 0 || outW != shownW || outH != shownH ||
        frame.size() != shown.size() || frameVertices.size() != shownVertices.size() ||
        !FrameStartsCleared())
        return false;
    for (size_t i = 0; i < frame.size(); ++i)
        if (!SameCommand(frame[i], shown[i])) return false;
    return frameVertices.empty() ||
           std::memcmp(frameVertices.data(), shownVertices.data(),
                       frameVertices.size() * sizeof(SDL_Vertex)) == 0;
}

}  // namespace d3d
