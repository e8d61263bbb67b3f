// The whole program in this process on the dummy drivers: WinMain, the frame
// loop, the window procedure, graphics and music, with random keys typed into
// the message queue, random frame times on the virtual clock and now and then
// a switch of the display mode.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app_globals.h"
#include "d3d_test.h"
#include "dmusic_test.h"
#include "game.h"
#include "program_run.h"
#include "soak_invariants.h"
#include "soak_player.h"
#include "soak_settings.h"
#include "win32_test.h"

namespace {

class ProgramSoakTest : public ProgramTest {};

TEST_F(ProgramSoakTest, RandomPlayKeepsEveryInvariantThroughEveryScene) {
    const SoakSettings s = SoakSettingsFor(8000);
    std::printf("program soak: %ld frames from seed %llu\n", s.frames, (unsigned long long)s.seed);
    SoakPlayer player(s.seed, FramePace::SLOW);
    SceneVisits visits;
    GameState before;
    std::vector<KeyChange> changes;
    std::string broken;
    long brokenAt = 0, displaySwitches = 0;
    bool quitting = false;
    programRun.frameLimit = s.frames + 100;

    programRun.beforeFrame = [&](long) {
        std::memcpy(&before, &gameState, sizeof before);
        visits.See(gameState.scene);
    };
    programRun.afterFrame = [&](long frame) {
        if (quitting) return;
        broken = BrokenInvariant(before, gameState);
        if (!broken.empty() || frame >= s.frames) {
            brokenAt = frame;
            quitting = true;
            // Escape alone: a held Shift would keep it from being the accelerator.
            for (int vk = 0; vk < 256; ++vk)
                if (player.IsDown(vk)) Win32TestPushKey(vk, false);
            Win32TestPushKey(VK_ESCAPE, true);
            return;
        }
        if (before.scene == SCENE_PLACEMENT && gameState.scene == SCENE_ENEMY_DEPLOY)
            std::srand(player.ChooseGameSeed());
        player.ChooseKeys(gameState, changes);
        for (const KeyChange& k : changes) Win32TestPushKey(k.virtualKey, k.down);
        if (player.OneIn(3000)) {
            Win32TestPushKey(VK_F4, true);
            Win32TestPushKey(VK_F4, false);
            ++displaySwitches;
        }
        programRun.frameMilliseconds = player.ChooseFrameMilliseconds();
    };

    EXPECT_EQ(RunProgram(), 1);

    ASSERT_TRUE(broken.empty()) << "frame " << brokenAt << ": " << broken << "\n"
                                << ReplayHint("program_soak_tests", s, brokenAt);
    std::printf("scene entries: %s; display switches %ld\n", VisitSummary(visits).c_str(),
                displaySwitches);
    EXPECT_EQ(programRun.frames, s.frames);
    EXPECT_FALSE(programRun.hitFrameLimit);
    EXPECT_TRUE(ShownMessages().empty());
    const long minimum = MinimumSceneVisits(s.frames);
    for (int scene = 0; scene <= 6; ++scene)
        EXPECT_GE(visits.count[scene], minimum)
            << "scene " << scene << "; " << ReplayHint("program_soak_tests", s, s.frames);

    // However long the play, the shut-down leaves nothing behind.
    EXPECT_EQ(D3DTestLiveObjects(), 0);
    const DmusicTestLiveObjects live = DmusicTestLive();
    EXPECT_EQ(live.loaders + live.performances + live.audioPaths + live.soundBuffers +
                  live.segments + live.segmentStates,
              0);
    EXPECT_EQ(DmusicTestComDepth(), 0);
}

}  // namespace
