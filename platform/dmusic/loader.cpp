// The loader: finds files in its search directory and reads standard MIDI
// files into segments.
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "dmusic_objects.h"
#include "fault_injection.h"
#include "wide_path.h"

namespace dmusic {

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
    searchDirectory_ = directory;
    return S_OK;
}

HRESULT Loader::LoadObjectFromFile(REFGUID classId, REFIID interfaceId, WCHAR* filePath,
                                   void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (InjectedFailure(DMUSIC_TEST_LOAD_OBJECT_FROM_FILE)) return E_FAIL;
    if (!filePath) return E_POINTER;
    if (!IsEqualGUID(classId, CLSID_DirectMusicSegment)) return REGDB_E_CLASSNOTREG;

    std::string path = JoinPath(searchDirectory_, WithSlashes(Utf8FromWide(filePath)));
    std::ifstream file(path, std::ios::binary);
    if (!file) return E_FAIL;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
    auto song = std::make_shared<MidiSong>();
    if (!ParseMidiFile(bytes.data(), bytes.size(), *song)) return E_FAIL;

    Segment* segment = new Segment(std::move(song), path);
    HRESULT hr = segment->QueryInterface(interfaceId, object);
    segment->Release();
    return hr;
}

}  // namespace dmusic
