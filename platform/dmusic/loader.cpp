// The loader: finds files in its search directory and reads standard MIDI
// files into segments.
#include <sys/stat.h>

#include <cstdio>
#include <vector>

#include "dmusic_objects.h"
#include "fault_injection.h"
#include "wide_path.h"

namespace dmusic {

namespace {

// The whole of a regular file; false for anything else or a read error.
bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) {
    struct stat info;
    // Testing the type first keeps directories and devices out, for which st_size would be no
    // usable length for the buffer.
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    bytes.resize(static_cast<size_t>(info.st_size));
    size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    bytes.resize(got);
    return true;
}

}  // namespace

IUnknown* NewLoader() { return new Loader(); }

HRESULT Loader::QueryInterface(REFIID riid, void** object) {
    return Hand(riid, object, {&IID_IDirectMusicLoader8});
}

HRESULT Loader::SetSearchDirectory(REFGUID objectClass, WCHAR* path, BOOL) {
    if (InjectedFailure(DMUSIC_TEST_SET_SEARCH_DIRECTORY)) return E_FAIL;
    if (!path) return E_POINTER;
    if (!IsEqualGUID(objectClass, GUID_DirectMusicAllTypes)) return E_INVALIDARG;
    std::string directory = WithSlashes(Utf8FromWide(path));
    struct stat info;
    if (stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return E_FAIL;
    // Stored only after every check, so a failed call leaves the earlier directory in use.
    searchDirectory_ = directory;
    return S_OK;
}

HRESULT Loader::LoadObjectFromFile(REFGUID classId, REFIID interfaceId, WCHAR* filePath,
                                   void** object) {
    // The result pointer is checked and cleared before anything else can fail, so each later error
    // return leaves the caller with null.
    if (!object) return E_POINTER;
    *object = nullptr;
    if (InjectedFailure(DMUSIC_TEST_LOAD_OBJECT_FROM_FILE)) return E_FAIL;
    if (!filePath) return E_POINTER;
    if (!IsEqualGUID(classId, CLSID_DirectMusicSegment)) return REGDB_E_CLASSNOTREG;

    std::string path = JoinPath(searchDirectory_, WithSlashes(Utf8FromWide(filePath)));
    std::vector<uint8_t> bytes;
    if (!ReadFile(path, bytes)) return E_FAIL;
    // The song is shared because a playback holds its own pointer to it: a piece can go on playing
    // after its segment is gone.
    auto song = std::make_shared<MidiSong>();
    if (!ParseMidiFile(bytes.data(), bytes.size(), *song)) return E_FAIL;

    Segment* segment = new Segment(std::move(song), path);
    // QueryInterface takes the caller's reference and Release then gives up the one from creation.
    // When the interface is refused, that Release frees the segment and hr carries the error.
    HRESULT hr = segment->QueryInterface(interfaceId, object);
    segment->Release();
    return hr;
}

}  // namespace dmusic
