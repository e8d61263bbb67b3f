#include "soundfont_reading.h"

#include <fluidsynth.h>

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "dmusic_test.h"

namespace dmusic {

namespace {

// Names handed to the synthesizer carry this prefix: only our reader opens
// them, so a cancelled load is not taken up again by the synthesizer's own
// reader, which is tried after ours and cannot be stopped.
constexpr char READER_PREFIX[] = "tidemark-sf2:";
// A piece of the file per read: a cancel waits for one piece at most.
constexpr fluid_long_long_t READ_PIECE = 256 * 1024;

// The cancel flag of the load running on this thread; the callbacks have no
// other way to reach it.
thread_local const std::atomic<bool>* currentCancel = nullptr;
// While our reader has the file open on this thread.
thread_local bool readerFileOpen = false;
// The first complaint about the file of the load on this thread.
thread_local std::string* loadProblem = nullptr;

std::mutex holdLock;
std::condition_variable holdChanged;
bool readersHeld = false;

bool Cancelled() { return currentCancel && currentCancel->load(); }

// Returns false when the load is to give up.
bool WaitWhileHeld() {
    std::unique_lock<std::mutex> guard(holdLock);
    holdChanged.wait(guard, [] { return !readersHeld || Cancelled(); });
    return !Cancelled();
}

void* OpenFile(const char* name) {
    std::string text(name);
    if (text.compare(0, sizeof READER_PREFIX - 1, READER_PREFIX) != 0) return nullptr;
    if (Cancelled()) return nullptr;
    FILE* file = std::fopen(text.c_str() + sizeof READER_PREFIX - 1, "rb");
    readerFileOpen = file != nullptr;
    return file;
}

int ReadFile(void* buffer, fluid_long_long_t count, void* handle) {
    char* out = static_cast<char*>(buffer);
    while (count > 0) {
        if (!WaitWhileHeld()) return FLUID_FAILED;
        size_t piece = static_cast<size_t>(count < READ_PIECE ? count : READ_PIECE);
        if (std::fread(out, 1, piece, static_cast<FILE*>(handle)) != piece) return FLUID_FAILED;
        out += piece;
        count -= static_cast<fluid_long_long_t>(piece);
    }
    return FLUID_OK;
}

int SeekFile(void* handle, fluid_long_long_t offset, int origin) {
    return fseeko(static_cast<FILE*>(handle), static_cast<off_t>(offset), origin) == 0
               ? FLUID_OK
               : FLUID_FAILED;
}

fluid_long_long_t TellFile(void* handle) {
    off_t at = ftello(static_cast<FILE*>(handle));
    return at < 0 ? FLUID_FAILED : static_cast<fluid_long_long_t>(at);
}

int CloseFile(void* handle) {
    readerFileOpen = false;
    return std::fclose(static_cast<FILE*>(handle)) == 0 ? FLUID_OK : FLUID_FAILED;
}

}  // namespace

void AddCancellableReader(fluid_synth_t* synth, fluid_settings_t* settings) {
    fluid_sfloader_t* reader = new_fluid_defsfloader(settings);
    if (!reader) return;
    fluid_sfloader_set_callbacks(reader, OpenFile, ReadFile, SeekFile, TellFile, CloseFile);
    fluid_synth_add_sfloader(synth, reader);  // the synthesizer owns it now
}

int LoadSoundFont(fluid_synth_t* synth, const std::string& path, const std::atomic<bool>& cancel,
                  std::string& problem) {
    problem.clear();
    currentCancel = &cancel;
    loadProblem = &problem;
    int id = fluid_synth_sfload(synth, (READER_PREFIX + path).c_str(), 1);
    loadProblem = nullptr;
    currentCancel = nullptr;
    return id == FLUID_FAILED || cancel.load() ? -1 : id;
}

bool WorthShowing(const char* message) {
    if (!message || std::strstr(message, READER_PREFIX)) return false;
    if (!currentCancel) return true;
    if (readerFileOpen && !Cancelled() && loadProblem && loadProblem->empty()) *loadProblem = message;
    return false;
}

void WakeHeldReaders() {
    { std::lock_guard<std::mutex> guard(holdLock); }
    holdChanged.notify_all();
}

}  // namespace dmusic

void DmusicTestHoldSoundFontReading(bool hold) {
    {
        std::lock_guard<std::mutex> guard(dmusic::holdLock);
        dmusic::readersHeld = hold;
    }
    dmusic::holdChanged.notify_all();
}
