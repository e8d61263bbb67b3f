/*
 * Checks how the loader turns wide file names into segments, and how a segment is then downloaded
 * to a performance with the first SoundFont that can be loaded. The fixture supplies the loader,
 * an initialized performance and a temporary folder already set as the search directory. Each test
 * writes its files there, loads them by name and looks at the segment's state through the test
 * hooks. Segments that load go on the fixture's list, which releases them in TearDown.
 */
#include "dmusic_fixture.h"

using namespace miditest;

namespace {

// The smallest useful file: a single track with one note, a quarter long.
std::vector<uint8_t> ShortPiece() {
    Track t;
    t.NoteOn(0, 0, 60).NoteOff(TPQ, 0, 60).End(0);
    return File(0, TPQ, {t});
}

}  // namespace

class Loader : public DmusicFixture {
protected:
    // The loader takes a pointer to non-const characters, hence the copy. Whatever is in *segment
    // afterwards goes on the release list, so callers pass a null pointer in, never a made-up
    // value.
    HRESULT LoadName(const std::u16string& name, IDirectMusicSegment8** segment) {
        std::u16string copy = name;
        HRESULT hr = loader->LoadObjectFromFile(CLSID_DirectMusicSegment, IID_IDirectMusicSegment8,
                                                copy.data(), (void**)segment);
        if (*segment) segments.push_back(*segment);
        return hr;
    }
};

TEST_F(Loader, RelativeNamesAreFoundInTheSearchDirectoryWithEitherSeparator) {
    std::filesystem::create_directories(dir / "Sound");
    Write((dir / "Sound" / "a.mid").string(), ShortPiece());
    for (const char16_t* name : {u"Sound/a.mid", u"Sound\\a.mid"}) {
        IDirectMusicSegment8* segment = nullptr;
        ASSERT_EQ(LoadName(name, &segment), S_OK);
        // Both spellings must end in the same path on disk, with the backslash turned into a
        // separator.
        EXPECT_EQ(DmusicTestSegment(segment).path, (dir / "Sound" / "a.mid").string());
    }
    // An absolute name is taken as it is.
    std::filesystem::path elsewhere = dir / "Other";
    std::filesystem::create_directories(elsewhere);
    Write((elsewhere / "b.mid").string(), ShortPiece());
    IDirectMusicSegment8* segment = nullptr;
    EXPECT_EQ(LoadName(Wide((elsewhere / "b.mid").string()), &segment), S_OK);
}

TEST_F(Loader, TheSearchDirectoryIsAWidePathAndMustExist) {
    std::filesystem::path music = dir / u8"音楽";
    std::filesystem::create_directories(music);
    Write((music / "c.mid").string(), ShortPiece());
    // The trailing separator must be accepted too. Wide() would not do for this name, as it widens
    // byte by byte and so suits ASCII only.
    std::u16string wide = music.u16string() + u"\\";
    ASSERT_EQ(loader->SetSearchDirectory(GUID_DirectMusicAllTypes, wide.data(), FALSE), S_OK);
    IDirectMusicSegment8* segment = nullptr;
    EXPECT_EQ(LoadName(u"c.mid", &segment), S_OK);

    // A directory that is not there is refused and the old one stays.
    std::u16string missing = Wide((dir / "missing").string());
    EXPECT_TRUE(FAILED(loader->SetSearchDirectory(GUID_DirectMusicAllTypes, missing.data(), FALSE)));
    // Otherwise a failed load that left the pointer alone would put the first segment on the
    // release list twice.
    segment = nullptr;
    EXPECT_EQ(LoadName(u"c.mid", &segment), S_OK);
}

TEST_F(Loader, MissingFilesAndOtherFilesFailAndLeaveNothing) {
    Write((dir / "picture.mid").string(), {'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8});
    Write((dir / "empty.mid").string(), {});
    std::filesystem::create_directories(dir / "folder.mid");
    for (const char16_t* name : {u"nothing.mid", u"picture.mid", u"empty.mid", u"folder.mid"}) {
        // A made-up non-null value shows that a failure clears the pointer. The loader is called
        // directly because LoadName would list this value for release if it survived.
        IDirectMusicSegment8* segment = reinterpret_cast<IDirectMusicSegment8*>(8);
        std::u16string copy = name;
        EXPECT_TRUE(FAILED(loader->LoadObjectFromFile(CLSID_DirectMusicSegment,
                                                      IID_IDirectMusicSegment8, copy.data(),
                                                      (void**)&segment)));
        EXPECT_EQ(segment, nullptr);
    }
    EXPECT_EQ(DmusicTestLive().segments, 0);
}

TEST_F(Loader, DownloadLoadsTheFirstSoundFontThatLoadsAndFailsWithoutOne) {
    Write((dir / "a.mid").string(), ShortPiece());
    Write((dir / "broken.sf2").string(), {'R', 'I', 'F', 'F', 0, 0, 0, 0});
    IDirectMusicSegment8* segment = nullptr;
    // Loaded without the fixture's Load, which would download it straight away.
    ASSERT_EQ(LoadName(u"a.mid", &segment), S_OK);

    DmusicTestSetSoundFontPaths({});
    EXPECT_TRUE(FAILED(segment->Download(performance)));
    EXPECT_FALSE(DmusicTestSegment(segment).downloaded);
    EXPECT_EQ(DmusicTestLoadedSoundFont(), "");

    std::string real = DmusicTestDefaultSoundFontPaths().front();
    // The first path does not exist and the second has only the start of a RIFF header, so both
    // must be passed over to reach the third.
    DmusicTestSetSoundFontPaths({(dir / "none.sf2").string(), (dir / "broken.sf2").string(), real});
    ASSERT_EQ(segment->Download(performance), S_OK);
    EXPECT_TRUE(DmusicTestSegment(segment).downloaded);
    // The SoundFont loads on its own thread, so its name can be compared only after this wait.
    EXPECT_TRUE(DmusicTestWaitForSoundFont(SOUNDFONT_WAIT_SECONDS));
    EXPECT_EQ(DmusicTestLoadedSoundFont(), real);

    EXPECT_EQ(segment->Unload(performance), S_OK);
    EXPECT_FALSE(DmusicTestSegment(segment).downloaded);
    EXPECT_TRUE(FAILED(segment->Unload(performance)));  // nothing left to unload
}

TEST_F(Loader, OnlyTheStandardMidiParameterIsKnown) {
    Write((dir / "a.mid").string(), ShortPiece());
    IDirectMusicSegment8* segment = nullptr;
    ASSERT_EQ(LoadName(u"a.mid", &segment), S_OK);
    EXPECT_FALSE(DmusicTestSegment(segment).standardMidi);
    // A GUID that is valid elsewhere is refused here, and the refusal must not set the flag.
    EXPECT_TRUE(FAILED(segment->SetParam(GUID_PerfMasterTempo, 0xFFFFFFFF, 0, 0, nullptr)));
    EXPECT_FALSE(DmusicTestSegment(segment).standardMidi);
    EXPECT_EQ(segment->SetParam(GUID_StandardMIDIFile, 0xFFFFFFFF, 0, 0, nullptr), S_OK);
    EXPECT_TRUE(DmusicTestSegment(segment).standardMidi);
}
