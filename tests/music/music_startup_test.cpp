/*
 * Checks how InitMusic succeeds or fails, and that ShutdownMusic cleans up from whatever point was
 * reached. The parameterised test makes one start-up step fail per case, compares the message and
 * the objects alive at that point with the case's row, then shuts down and expects nothing left.
 * The MusicStart tests cover a full start, two failures brought about by the environment instead
 * of a forced step, and a shutdown with no start before it.
 */
#include "music_fixture.h"

using ::testing::ElementsAre;

namespace {

// Each flag stands for both a live count and a non-null global: compared with a count, true means
// exactly one object, so a leaked second one fails too.
struct Made {
    bool loader, performance, audioPath, soundBuffer;
};

// Neither the message nor `made` identifies a step alone: creating the performance and InitAudio
// share a message and differ in `made`, while InitAudio and the audio path share `made` and differ
// in message.
struct StartupCase {
    const char* step;
    DmusicTestStep failing;
    const char* message;
    Made made;  // the objects made before the failing step
};

}  // namespace

class MusicStartup : public MusicFixture, public ::testing::WithParamInterface<StartupCase> {};

TEST_P(MusicStartup, AFailingStepShowsItsMessageAndShutdownReleasesWhatWasMade) {
    const StartupCase& c = GetParam();
    DmusicTestFail(c.failing, true);
    EXPECT_EQ(InitMusic(), 0);
    EXPECT_THAT(Messages(), ElementsAre(std::string(c.message)));

    // Taken before ShutdownMusic: a failed InitMusic leaves its objects in place, and releasing
    // them is the shutdown's work.
    DmusicTestLiveObjects live = DmusicTestLive();
    EXPECT_EQ(live.loaders, c.made.loader);
    EXPECT_EQ(live.performances, c.made.performance);
    EXPECT_EQ(live.audioPaths, c.made.audioPath);
    EXPECT_EQ(live.soundBuffers, c.made.soundBuffer);
    EXPECT_EQ(musicLoader != nullptr, c.made.loader);
    EXPECT_EQ(musicPerformance != nullptr, c.made.performance);
    EXPECT_EQ(defaultAudioPath != nullptr, c.made.audioPath);
    EXPECT_EQ(soundBuffer != nullptr, c.made.soundBuffer);

    ShutdownMusic();
    EXPECT_TRUE(NoMusicObjectsLive());
    EXPECT_EQ(musicLoader, nullptr);
    EXPECT_EQ(musicPerformance, nullptr);
    EXPECT_EQ(defaultAudioPath, nullptr);
    EXPECT_EQ(soundBuffer, nullptr);
    // Must be zero in the CoInitialize case as well, where there is no successful initialisation
    // to undo.
    EXPECT_EQ(DmusicTestComDepth(), 0);
    EXPECT_FALSE(DmusicTestOutputOpen());
}

INSTANTIATE_TEST_SUITE_P(
    EachStep, MusicStartup,
    ::testing::Values(
        StartupCase{"CoInitialize", DMUSIC_TEST_CO_INITIALIZE, "COMの初期化に失敗", {}},
        StartupCase{"loader", DMUSIC_TEST_CREATE_LOADER, "ローダーの初期化に失敗", {}},
        StartupCase{"performance", DMUSIC_TEST_CREATE_PERFORMANCE, "パフォーマンスの初期化に失敗",
                    {true, false, false, false}},
        StartupCase{"InitAudio", DMUSIC_TEST_INIT_AUDIO, "パフォーマンスの初期化に失敗",
                    {true, true, false, false}},
        StartupCase{"audio path", DMUSIC_TEST_GET_DEFAULT_AUDIO_PATH,
                    "デフォルト・オーディオパスの取得に失敗", {true, true, false, false}},
        StartupCase{"sound buffer", DMUSIC_TEST_GET_OBJECT_IN_PATH, "サウンドバッファの取得に失敗",
                    {true, true, true, false}},
        StartupCase{"search directory", DMUSIC_TEST_SET_SEARCH_DIRECTORY, "検索パスの設定に失敗",
                    {true, true, true, true}}),
    [](const ::testing::TestParamInfo<StartupCase>& info) {
        std::string name = info.param.step;
        // GoogleTest accepts only letters, digits and underscores in these names, so "audio path"
        // becomes "audio_path". The cast is needed because isalnum is undefined for negative char
        // values.
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

using MusicStart = MusicFixture;

TEST_F(MusicStart, SucceedsSilentlyWithTheProgramsFolderAsSearchDirectory) {
    miditest::Track t;
    t.NoteOn(0, 0, 60).NoteOff(100, 0, 60).End(0);
    WriteSound("title.mid", miditest::File(0, 96, {t}));
    ASSERT_EQ(InitMusic(), 1);
    EXPECT_THAT(Messages(), ElementsAre());
    EXPECT_NE(soundBuffer, nullptr);
    for (int slot = 0; slot < MUSIC_SLOT_COUNT; ++slot) {
        EXPECT_EQ(musicSegments[slot], nullptr);
        EXPECT_EQ(musicSegmentStates[slot], nullptr);
    }
    EXPECT_TRUE(DmusicTestOutputOpen());
    EXPECT_EQ(LoadMusic(BGM_TITLE, "Sound/title.mid"), 1);
    // Either slash finds the file, and one file may fill two slots.
    EXPECT_EQ(LoadMusic(BGM_SELECT, "Sound\\title.mid"), 1);
    EXPECT_EQ(DmusicTestSegment(musicSegments[BGM_TITLE]).path,
              (folder / "Sound" / "title.mid").string());
}

TEST_F(MusicStart, FailsWhenTheProgramsFolderCannotBeSearched) {
    // The last part is the program's own name; its folder, "gone", is not created here, so the
    // search directory fails without a forced step.
    std::string gone = (folder / "gone" / "tidemark").string();
    Win32TestSetModuleFileName(gone.c_str());
    EXPECT_EQ(InitMusic(), 0);
    EXPECT_THAT(Messages(), ElementsAre(std::string("検索パスの設定に失敗")));
}

TEST_F(MusicStart, FailsWhenNoAudioOutputCanBeOpened) {
    const char* was = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv may invalidate the string getenv returned.
    std::string saved = was ? was : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // An EXPECT, not an ASSERT: the test must go on to restore the variable for the tests after
    // it.
    EXPECT_EQ(InitMusic(), 0);
    if (was)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    EXPECT_THAT(Messages(), ElementsAre(std::string("パフォーマンスの初期化に失敗")));
}

TEST_F(MusicStart, ShutdownWithoutAStartIsHarmless) {
    ShutdownMusic();
    EXPECT_TRUE(NoMusicObjectsLive());
    EXPECT_EQ(DmusicTestComDepth(), 0);
}
