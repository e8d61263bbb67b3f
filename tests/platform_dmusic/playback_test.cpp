/*
 * Plays small generated MIDI pieces through DirectMusic and checks when they sound, how long, and
 * what looping, queueing, stopping and tempo do to them. A test builds a track, loads it as a
 * file, starts it with Play and pulls the audio with Render, so the times compared are positions
 * in the rendered sound, not clock time; one test near the end lets the audio device drive
 * instead. Short wood-block strokes mark exact moments, while held organ notes show whether
 * something still sounds. The cases of a test share one performance, so loops stop what they
 * started before the next case plays.
 */
#include <chrono>
#include <thread>

#include "dmusic_fixture.h"

using namespace miditest;
using ::testing::ElementsAre;

namespace {

// The note-off moves the track 60 ticks on, so a caller that wants the next stroke a full quarter
// after this one passes TPQ - 60 as its delta.
Track& Stroke(Track& t, uint32_t delta) {
    return t.NoteOn(delta, DRUM_CHANNEL, WOOD_BLOCK, 127).NoteOff(60, DRUM_CHANNEL, WOOD_BLOCK);
}

// A stroke at the start of a piece of `ticks` length.
std::vector<uint8_t> StrokePiece(uint32_t ticks) {
    Track t;
    // The stroke has used up 60 ticks already, and End takes the rest, which makes the track
    // exactly `ticks` long. A value below 60 would wrap round to a huge delta.
    Stroke(t, 0).End(ticks - 60);
    return File(0, TPQ, {t});
}

// The end event alone gives the piece its length, so it takes up time without adding a hit.
std::vector<uint8_t> SilentPiece(uint32_t ticks) {
    Track t;
    t.End(ticks);
    return File(0, TPQ, {t});
}

// Leaves out `to` itself; the small margin keeps rounding in the repeated addition from letting it
// in. Every(0.25, 0, 2.0) gives eight times, 0 to 1.75. The step must be above zero or the loop
// does not end.
std::vector<double> Every(double step, double from, double to) {
    std::vector<double> times;
    for (double t = from; t < to - 1e-9; t += step) times.push_back(t);
    return times;
}

}  // namespace

using Playback = DmusicFixture;

// The piece is 240 ticks or 0.25 s long, so a gap between passes would shift the later hits. The
// repeat count is of extra passes: 2 gives three hits.
TEST_F(Playback, APieceRepeatsWithoutAGapAsOftenAsAsked) {
    struct Case {
        DWORD repeats;
        std::vector<double> hits;
    } cases[] = {
        {DMUS_SEG_REPEAT_INFINITE, Every(0.25, 0, 2.0)},
        {0, {0.0}},
        {2, {0.0, 0.25, 0.5}},
    };
    IDirectMusicSegment8* s = Load("stroke.mid", StrokePiece(TPQ / 2));
    for (const Case& c : cases) {
        Play(s, DMUS_SEGF_QUEUE, c.repeats);
        std::vector<float> audio = Render(2.0);
        EXPECT_THAT(Hits(audio), HitsAt(c.hits)) << "repeats " << c.repeats;
        // Without this the endless case would still be the primary when the next one is queued
        // behind it.
        performance->StopEx(s, 0, 0);
    }
}

TEST_F(Playback, NoNoteHangsOnAfterTheEndOfAPiece) {
    Track held;  // a note never released
    held.Program(0, 0, ORGAN).NoteOn(0, 0, 60).End(TPQ / 2);
    Track pedal;  // a note released while the pedal stays down
    // Controller 64 is the sustain pedal: at 127 it holds the note past its note-off, and no later
    // event in the track lifts it.
    pedal.Program(0, 0, ORGAN).At(0, {0xB0, 64, 127}).NoteOn(0, 0, 60).NoteOff(60, 0, 60).End(TPQ / 2);
    int n = 0;
    for (const Track& t : {held, pedal}) {
        IDirectMusicSegment8* s = Load("piece" + std::to_string(n++) + ".mid", File(0, TPQ, {t}));
        // One repeat makes two passes of 0.25 s, over at 0.5 s. The first window below lies inside
        // the second pass; the other begins three seconds after the end, when the tail should be
        // gone.
        Play(s, DMUS_SEGF_QUEUE, 1);
        std::vector<float> audio = Render(4.0);
        EXPECT_GT(Peak(audio, 0.4, 0.5), AUDIBLE) << "plays a second time";
        EXPECT_LT(Peak(audio, 3.5, 4.0), 1e-4f) << "still sounding " << n;
        performance->StopEx(s, 0, 0);
    }
}

TEST_F(Playback, EveryWayOfStoppingSilencesTheOutputAtOnce) {
    IDirectMusicSegment8* s = Load("chord.mid", HeldChord(4));
    struct Case {
        const char* how;
        // A plain function pointer is enough because the lambdas capture nothing; each picks the
        // argument its way of stopping needs.
        void (*stop)(IDirectMusicPerformance8*, IDirectMusicSegment8*, IDirectMusicSegmentState*);
    } cases[] = {
        {"StopEx segment", [](auto* p, auto* seg, auto*) { p->StopEx(seg, 0, 0); }},
        {"StopEx state", [](auto* p, auto*, auto* st) { p->StopEx(st, 0, 0); }},
        {"StopEx all", [](auto* p, auto*, auto*) { p->StopEx(nullptr, 0, 0); }},
        {"Stop segment", [](auto* p, auto* seg, auto*) { p->Stop(seg, nullptr, 0, 0); }},
        {"Stop all", [](auto* p, auto*, auto*) { p->Stop(nullptr, nullptr, 0, 0); }},
    };
    for (const Case& c : cases) {
        IDirectMusicSegmentState* state = Play(s, DMUS_SEGF_QUEUE, DMUS_SEG_REPEAT_INFINITE);
        IDirectMusicSegmentState8* state8 = nullptr;
        ASSERT_EQ(state->QueryInterface(IID_IDirectMusicSegmentState8, (void**)&state8), S_OK);
        std::vector<float> before = Render(0.5);
        // The chord must be heard before the stop, or the silence after it would prove nothing.
        ASSERT_GT(Peak(before, 0.4, 0.5), AUDIBLE) << c.how;
        c.stop(performance, s, state8);
        std::vector<float> after = Render(1.0);
        // Only the first 3 ms after the stop go unchecked, so a chord left to fade out at its own
        // pace would fail here.
        EXPECT_LT(Peak(after, 0.003, 1.0), SILENT) << c.how;
        EXPECT_EQ(DmusicTestSegment(s).playingPrimary, 0) << c.how;
        // Gives back the reference that QueryInterface added.
        state8->Release();
    }
}

TEST_F(Playback, StoppingOnePieceLeavesTheOtherSounding) {
    IDirectMusicSegment8* primary = Load("primary.mid", HeldChord(4));
    IDirectMusicSegment8* secondary = Load("secondary.mid", HeldChord(4));
    for (bool stopPrimary : {false, true}) {
        Play(primary, DMUS_SEGF_QUEUE, DMUS_SEG_REPEAT_INFINITE);
        Play(secondary, DMUS_SEGF_SECONDARY, DMUS_SEG_REPEAT_INFINITE);
        EXPECT_EQ(DmusicTestSegment(primary).playingPrimary, 1);
        EXPECT_EQ(DmusicTestSegment(secondary).playingSecondary, 1);
        Render(0.5);
        IDirectMusicSegment8* stopped = stopPrimary ? primary : secondary;
        IDirectMusicSegment8* kept = stopPrimary ? secondary : primary;
        performance->StopEx(stopped, 0, 0);
        std::vector<float> after = Render(1.0);
        // The first half second is skipped so that a tail of the stopped piece cannot pass for the
        // one still playing.
        EXPECT_GT(Peak(after, 0.5, 1.0), AUDIBLE) << "stopped the primary: " << stopPrimary;
        DmusicTestSegmentInfo info = DmusicTestSegment(kept);
        // The kept piece is the primary in one round and the secondary in the other, so the sum
        // serves both.
        EXPECT_EQ(info.playingPrimary + info.playingSecondary, 1);
        performance->StopEx(nullptr, 0, 0);
    }
}

TEST_F(Playback, QueuedPiecesFollowThePrimaryAndSecondaryOnesPlayOverIt) {
    IDirectMusicSegment8* first = Load("first.mid", SilentPiece(TPQ));  // 0.5 s of nothing
    IDirectMusicSegment8* second = Load("second.mid", StrokePiece(TPQ));
    // The first piece is silent and the second strikes at its very start, so the one hit tells
    // when the second began: 0.5 s if it waited for the first to end, 0 if it did not.
    struct Case {
        const char* how;
        DWORD flags;
        int queued;
        std::vector<double> hits;
    } cases[] = {
        {"queued", DMUS_SEGF_QUEUE, 1, {0.5}},
        {"secondary", DMUS_SEGF_SECONDARY, 0, {0.0}},
        {"primary at once", 0, 0, {0.0}},
    };
    for (const Case& c : cases) {
        Play(first, DMUS_SEGF_QUEUE, 0);
        Play(second, c.flags, 0);
        // Has to be read before rendering, which moves the queued piece on to playing.
        EXPECT_EQ(DmusicTestSegment(second).queued, c.queued) << c.how;
        std::vector<float> audio = Render(1.5);
        EXPECT_THAT(Hits(audio), HitsAt(c.hits)) << c.how;
        performance->StopEx(nullptr, 0, 0);
    }
}

TEST_F(Playback, StoppingASegmentAlsoDropsItsQueuedPlays) {
    IDirectMusicSegment8* first = Load("first.mid", SilentPiece(TPQ));
    IDirectMusicSegment8* second = Load("second.mid", StrokePiece(TPQ));
    Play(first, DMUS_SEGF_QUEUE, 0);
    Play(second, DMUS_SEGF_QUEUE, 0);
    performance->StopEx(second, 0, 0);
    EXPECT_EQ(DmusicTestSegment(second).queued, 0);
    // The render runs well past 0.5 s, where the dropped piece would have struck.
    EXPECT_THAT(Hits(Render(1.5)), ElementsAre());
}

TEST_F(Playback, TempoEventsAndTheMasterTempoSetTheTimes) {
    auto strokes = [](std::initializer_list<uint32_t> tempo) {
        // Strokes at one and two quarters; the tempo events given come first.
        Track t;
        for (uint32_t us : tempo) t.Tempo(0, us);
        Stroke(t, TPQ);
        Stroke(t, TPQ - 60).End(TPQ);
        return t;
    };
    Track conductor;
    // This track has no notes and ends at once; in a format 1 file its tempo must still govern the
    // strokes of the other track.
    conductor.Tempo(0, 250000).End(0);
    Track changeMidway;  // the tempo doubles at the first stroke
    // The first quarter passes at the default 0.5 s and the second at 0.25 s, which puts the
    // strokes at 0.5 and 0.75 s.
    changeMidway.Tempo(TPQ, 250000);
    Stroke(changeMidway, 0);
    Stroke(changeMidway, TPQ - 60).End(TPQ);
    // The master tempo is a factor on speed, so times are divided by it: strokes at 0.5 and 1.0 s
    // come at 0.25 and 0.5 s with 2.0, and those at 0.25 and 0.5 s come at 0.5 and 1.0 s with 0.5.
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        float masterTempo;
        std::vector<double> hits;
    } cases[] = {
        {"default tempo", File(0, TPQ, {strokes({})}), 1.0f, {0.5, 1.0}},
        {"tempo event", File(0, TPQ, {strokes({250000})}), 1.0f, {0.25, 0.5}},
        {"tempo in the first track", File(1, TPQ, {conductor, strokes({})}), 1.0f, {0.25, 0.5}},
        {"tempo change", File(0, TPQ, {changeMidway}), 1.0f, {0.5, 0.75}},
        {"master tempo", File(0, TPQ, {strokes({})}), 2.0f, {0.25, 0.5}},
        {"master tempo over a tempo event", File(0, TPQ, {strokes({250000})}), 0.5f, {0.5, 1.0}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Set for every case, 1.0 included, so that none inherits the factor of the one before.
        performance->SetGlobalParam(GUID_PerfMasterTempo, (void*)&c.masterTempo, sizeof(float));
        IDirectMusicSegment8* s = Load("tempo" + std::to_string(n++) + ".mid", c.file);
        Play(s, DMUS_SEGF_QUEUE, 0);
        EXPECT_THAT(Hits(Render(2.0)), HitsAt(c.hits)) << c.what;
        performance->StopEx(nullptr, 0, 0);
    }
}

TEST_F(Playback, EachPassOfALoopStartsAtTheDefaultTempo) {
    // One quarter at 0.5 s, then one at 0.25 s: each pass lasts 0.75 s.
    Track t;
    Stroke(t, 0).Tempo(TPQ - 60, 250000);
    Stroke(t, 0).End(TPQ - 60);
    IDirectMusicSegment8* s = Load("loop.mid", File(0, TPQ, {t}));
    Play(s, DMUS_SEGF_QUEUE, DMUS_SEG_REPEAT_INFINITE);
    // Passes start at 0, 0.75 and 1.5 s. If the faster tempo carried over into the second pass,
    // its second stroke would come at 1.0 s instead of 1.25 s.
    EXPECT_THAT(Hits(Render(2.0)), HitsAt(std::vector<double>{0, 0.5, 0.75, 1.25, 1.5}));
}

TEST_F(Playback, PlayingAgainStartsFromTheBeginning) {
    Track t;
    Stroke(t, 0);
    Stroke(t, TPQ / 2 - 60).End(TPQ - 60);  // strokes at 0 and 0.25 s of a 0.75 s piece
    IDirectMusicSegment8* s = Load("again.mid", File(0, TPQ, {t}));
    Play(s, DMUS_SEGF_QUEUE, DMUS_SEG_REPEAT_INFINITE);
    EXPECT_THAT(Hits(Render(0.4)), HitsAt(std::vector<double>{0, 0.25}));
    // Stops at 0.4 s, midway through the piece. A play that resumed there would have its next
    // stroke only 0.35 s later, at the start of the next pass.
    performance->StopEx(s, 0, 0);
    Play(s, DMUS_SEGF_QUEUE, DMUS_SEG_REPEAT_INFINITE);
    EXPECT_THAT(Hits(Render(0.4)), HitsAt(std::vector<double>{0, 0.25}));
}

TEST_F(Playback, TheAudioDeviceMovesTheMusicOnByItself) {
    IDirectMusicSegment8* s = Load("short.mid", StrokePiece(TPQ / 4));  // 0.125 s
    // From here the device asks for the audio, and the test only watches the state of the segment.
    DmusicTestSetManualRender(false);
    Play(s, DMUS_SEGF_QUEUE, 0);
    // A bound on the wait, so that a device which never moves the music on fails the test rather
    // than hanging it.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (DmusicTestSegment(s).playingPrimary && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(DmusicTestSegment(s).playingPrimary, 0);
}

TEST_F(Playback, NothingPlaysOnceClosedDown) {
    IDirectMusicSegment8* s = Load("stroke.mid", StrokePiece(TPQ));
    Play(s, DMUS_SEGF_QUEUE, DMUS_SEG_REPEAT_INFINITE);
    // Closes with an endless piece still playing, so the silence below cannot come from the piece
    // having ended.
    ASSERT_EQ(performance->CloseDown(), S_OK);
    EXPECT_FALSE(DmusicTestOutputOpen());
    EXPECT_TRUE(DmusicTestRender(100).empty());
    IDirectMusicSegmentState* state = nullptr;
    EXPECT_TRUE(FAILED(performance->PlaySegmentEx(s, nullptr, nullptr, 0, 0, &state, nullptr, nullptr)));
    EXPECT_EQ(state, nullptr);
    EXPECT_TRUE(FAILED(s->Download(performance)));
    EXPECT_TRUE(FAILED(s->Unload(performance)));
    EXPECT_TRUE(FAILED(performance->StopEx(s, 0, 0)));
}

TEST_F(Playback, TheDrumChannelKeepsItsDrumsThroughBankAndProgramChanges) {
    Track t;
    // Controllers 0 and 32 are the two halves of bank select. With the program change after them
    // they would pick a melodic instrument on an ordinary channel, and the stroke would no longer
    // be a wood block.
    t.At(0, {0xB9, 0, 0}).At(0, {0xB9, 32, 0}).Program(0, 9, 0);
    Stroke(t, 0).End(TPQ - 60);
    IDirectMusicSegment8* s = Load("drums.mid", File(0, TPQ, {t}));
    for (DWORD flags : {DMUS_SEGF_QUEUE, DMUS_SEGF_SECONDARY}) {
        Play(s, flags, 0);
        // The piece lasts 0.5 s, so 0.6 s lets it finish before the next round plays it again.
        EXPECT_THAT(Hits(Render(0.6)), HitsAt(std::vector<double>{0.0})) << flags;
    }
}
