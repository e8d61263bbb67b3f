// SDL_SOUNDFONTS: the SoundFonts a player names there are tried before the
// installed ones; one that cannot be used is passed over with a line on
// stderr.
#include <stdlib.h>

#include <optional>
#include <sstream>

#include "dmusic_fixture.h"

using namespace miditest;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::StartsWith;

namespace {

constexpr char VARIABLE[] = "SDL_SOUNDFONTS";

// Empty text gives no lines at all, so an empty result means nothing was written. A last line
// without a newline still counts.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The whole warning, word for word, without its newline; a change to the message has to be made
// here too.
std::string PassedOver(const std::string& shownPath, const std::string& why) {
    return "tidemark: SoundFont \"" + shownPath + "\" passed over: " + why;
}

}  // namespace

// Keeps the SDL_SOUNDFONTS of the surrounding environment out of the tests and puts it back after
// each one.
class SoundFontPlaces : public DmusicFixture {
protected:
    void SetUp() override {
        const char* before = getenv(VARIABLE);
        // Copied at once, because the text getenv points to may not survive the changes to the
        // environment that follow.
        if (before) saved = before;
        unsetenv(VARIABLE);
        // Read only after the variable is unset, or the places named in it would be taken for
        // installed ones.
        installed = DmusicTestDefaultSoundFontPaths();
        DmusicFixture::SetUp();
        DmusicTestUseDefaultSoundFontPaths();
    }

    void TearDown() override {
        DmusicFixture::TearDown();
        if (saved)
            setenv(VARIABLE, saved->c_str(), 1);
        else
            unsetenv(VARIABLE);
    }

    // Asks for the instruments with SDL_SOUNDFONTS set as given; the lines
    // the stand-in wrote on stderr meanwhile.
    std::vector<std::string> LoadWith(const std::string& named) {
        setenv(VARIABLE, named.c_str(), 1);
        testing::internal::CaptureStderr();
        Load("piece.mid", StrokePiece(), false);  // its download asks for them
        // The load runs on its own thread, so the capture must stay open until it is over or its
        // warnings would be missed. The result is ignored here: callers check which SoundFont was
        // loaded.
        DmusicTestWaitForSoundFont(SOUNDFONT_WAIT_SECONDS);
        return Lines(testing::internal::GetCapturedStderr());
    }

    static std::vector<uint8_t> StrokePiece() {
        Track t;
        t.NoteOn(0, DRUM_CHANNEL, WOOD_BLOCK, 127).NoteOff(60, DRUM_CHANNEL, WOOD_BLOCK).End(TPQ);
        return File(0, TPQ, {t});
    }

    // A second SoundFont that would load.
    std::string CopyOfInstruments(const std::string& name) {
        std::string path = (dir / name).string();
        Write(path, TestInstruments());
        return path;
    }

    // Empty if the variable was not set at all, which TearDown restores by unsetting it; one set
    // to an empty string comes back as such.
    std::optional<std::string> saved;
    std::vector<std::string> installed;  // the places with SDL_SOUNDFONTS unset
};

TEST_F(SoundFontPlaces, TheNamedPlacesComeFirstInTheirOrderAndEmptyOnesAreSkipped) {
    std::vector<std::string> withTwo = {"/a/one.sf2", "b/two.sf2"};
    withTwo.insert(withTwo.end(), installed.begin(), installed.end());
    // A place named again is tried once, where it was first named.
    std::vector<std::string> withAnInstalledOne = {installed.back(), "/a/one.sf2"};
    // The last installed place already stands at the front, so it is left out here. At least one
    // installed place is needed for this.
    withAnInstalledOne.insert(withAnInstalledOne.end(), installed.begin(), installed.end() - 1);
    struct Case {
        const char* named;
        std::vector<std::string> places;
    } cases[] = {
        {"", installed},
        {":::", installed},
        {"/a/one.sf2:b/two.sf2", withTwo},
        {":/a/one.sf2::b/two.sf2:", withTwo},
        {"/a/one.sf2:b/two.sf2:/a/one.sf2", withTwo},
    };
    for (const Case& c : cases) {
        setenv(VARIABLE, c.named, 1);
        EXPECT_THAT(DmusicTestDefaultSoundFontPaths(), ElementsAreArray(c.places)) << c.named;
    }
    // Built at run time, as the installed places differ between machines, and so kept apart from
    // the table above.
    setenv(VARIABLE, (installed.back() + ":/a/one.sf2").c_str(), 1);
    EXPECT_THAT(DmusicTestDefaultSoundFontPaths(), ElementsAreArray(withAnInstalledOne));
}

TEST_F(SoundFontPlaces, ANamedSoundFontIsLoadedBeforeTheInstalledOnes) {
    EXPECT_THAT(LoadWith(instruments), IsEmpty());
    EXPECT_EQ(DmusicTestLoadedSoundFont(), instruments);
    // LoadWith returns only the warnings, so the piece it loaded is fetched from the fixture's
    // list. Hearing its stroke shows that the SoundFont works, beyond being reported as loaded.
    Play(segments.back(), DMUS_SEGF_QUEUE, 0);
    EXPECT_THAT(Hits(Render(0.5)), HitsAt(std::vector<double>{0.0}));
}

TEST_F(SoundFontPlaces, NamedPlacesThatCannotBeUsedArePassedOverWithAWarning) {
    std::string missing = (dir / "missing.sf2").string();
    std::string folder = (dir / "folder.sf2").string();
    std::filesystem::create_directories(folder);
    std::string notOne = (dir / "piece.sf2").string();
    Write(notOne, StrokePiece());
    // This one would load as well, but it stands after a good one: it must be neither loaded nor
    // mentioned.
    std::string second = CopyOfInstruments("second.sf2");
    // Three unusable places, an empty one and two good ones must give just three lines, in the
    // order named; the empty place gets none.
    std::vector<std::string> lines =
        LoadWith(missing + ":" + folder + ":" + notOne + "::" + instruments + ":" + second);
    EXPECT_EQ(DmusicTestLoadedSoundFont(), instruments);
    // The synthesizer's own complaint may follow "not a SoundFont".
    EXPECT_THAT(lines, ElementsAre(PassedOver(missing, "no such file"),
                                   PassedOver(folder, "not a regular file"),
                                   StartsWith(PassedOver(notOne, "not a SoundFont"))));
}

TEST_F(SoundFontPlaces, WithNothingNamedTheInstalledSoundFontLoadsWithoutAWord) {
    for (const char* named : {"", ":"}) {
        // A new output for each value, so that each gets a load of its own.
        Reopen();
        EXPECT_THAT(LoadWith(named), IsEmpty()) << named;
        std::string first;
        // The first installed place that is a regular file is the one expected. If there is none,
        // the name stays empty, and so must the one reported as loaded.
        for (const std::string& path : installed)
            if (first.empty() && std::filesystem::is_regular_file(path)) first = path;
        EXPECT_EQ(DmusicTestLoadedSoundFont(), first) << named;
    }
}

TEST_F(SoundFontPlaces, TheWarningIsOneLineOfUtf8ThatShowsThePathAsGiven) {
    // Percent signs must not act as a format, and valid UTF-8 passes unchanged. Control characters
    // and bytes that are not valid UTF-8 appear as \x and two hex digits per byte. A surrogate
    // encoded in three bytes is not valid UTF-8; C2 9B is, but stands for the control character
    // U+009B, so it is escaped too.
    struct Case {
        std::string name;   // in the test's folder, missing
        std::string shown;  // as the warning shows it
    } cases[] = {
        {"%s%n%x.sf2", "%s%n%x.sf2"},
        {"音楽.sf2", "音楽.sf2"},
        {"two\nlines.sf2", "two\\x0Alines.sf2"},
        {"not utf-8 \xFF\xC3.sf2", "not utf-8 \\xFF\\xC3.sf2"},
        {"surrogate \xED\xA0\x80.sf2", "surrogate \\xED\\xA0\\x80.sf2"},
        {"escape \x1B[2J \xC2\x9B.sf2", "escape \\x1B[2J \\xC2\\x9B.sf2"},
    };
    for (const Case& c : cases) {
        Reopen();
        std::string path = (dir / c.name).string();
        // The good SoundFont after the missing one lets the load succeed, which leaves the one
        // warning as the only output.
        std::vector<std::string> lines = LoadWith(path + ":" + instruments);
        // Exactly one line is expected, so a newline in the path let through as it is would split
        // the warning and fail.
        EXPECT_THAT(lines, ElementsAreArray({PassedOver(dir.string() + "/" + c.shown, "no such file")}))
            << c.shown;
        EXPECT_EQ(DmusicTestLoadedSoundFont(), instruments) << c.shown;
    }
}
