#include "soak_player.h"

#include <windows.h>

namespace {

// The keys the game reads, and one it does not.
const int ARROWS[] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT};
const int DIGITS[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9',
                      VK_NUMPAD1, VK_NUMPAD2, VK_NUMPAD3, VK_NUMPAD4, VK_NUMPAD5,
                      VK_NUMPAD6, VK_NUMPAD7, VK_NUMPAD8, VK_NUMPAD9};

// Chances per frame, in 1/10000, that a key changes (pressed if up, let go
// if down). Q is rare in battle so that battles end, and common on the
// result screen, which only Q leaves.
struct Rates {
    int arrows, space, x, digits, y, n, v, q, other;
};

Rates RatesFor(Scene scene) {
    switch (scene) {
        case SCENE_TITLE: return {100, 400, 100, 100, 100, 100, 100, 0, 100};
        case SCENE_FLEET_SIZE: return {100, 100, 100, 600, 500, 150, 100, 30, 100};
        case SCENE_PLACEMENT: return {900, 200, 100, 100, 100, 100, 900, 3, 100};
        case SCENE_BATTLE: return {900, 500, 900, 100, 100, 100, 100, 1, 100};
        case SCENE_RESULT: return {300, 300, 300, 100, 100, 100, 100, 300, 100};
        default: return {100, 100, 100, 100, 100, 100, 100, 10, 100};
    }
}

}  // namespace

void SoakPlayer::ChooseKeys(const GameState& g, std::vector<KeyChange>& changes) {
    changes.clear();
    const Rates r = RatesFor(g.scene);
    auto maybe = [&](int vk, int rate) {
        if ((int)(dice_() % 10000) >= rate) return;
        down_[vk] = !down_[vk];
        changes.push_back({vk, down_[vk]});
    };
    for (int vk : ARROWS) maybe(vk, r.arrows);
    maybe(VK_SPACE, r.space);
    maybe('X', r.x);
    for (int vk : DIGITS) maybe(vk, r.digits / 6);
    maybe('Y', r.y);
    maybe('N', r.n);
    maybe('V', r.v);
    maybe('Q', r.q);
    maybe('A', r.other);
    maybe(VK_SHIFT, r.other);
}

uint32_t SoakPlayer::ChooseFrameMilliseconds() {
    const uint32_t roll = (uint32_t)(dice_() % 100000);
    if (roll < 10) return 60000 + (uint32_t)(dice_() % 60000);   // the machine slept
    if (roll < 500) return 200 + (uint32_t)(dice_() % 1800);     // a stall
    if (roll < 10000) return 30 + (uint32_t)(dice_() % 170);     // a slow frame
    if (roll < 25000) return (uint32_t)(dice_() % 6);            // frames back to back
    if (pace_ == FramePace::SLOW) return 50 + (uint32_t)(dice_() % 120);
    return 16 + (uint32_t)(dice_() % 2);                         // 60 frames a second
}
