// A MIDI file of any bytes: the reader's song must be well formed whenever it
// accepts the bytes, the loader must agree with it, and the sequencer must
// walk the song without leaving it.
#include <dmusici.h>
#include <fluidsynth.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "dmusic_test.h"
#include "fuzz_entries.h"
#include "midi_file.h"
#include "sequencer.h"

namespace {

IDirectMusicLoader8* loader;
fluid_settings_t* settings;
fluid_synth_t* synth;  // without a SoundFont: notes sound nothing, quickly

// Undoes StartOnce, users before what they use: the loader is released before COM is shut down,
// and the synth is deleted before the settings it was created from.
void Stop() {
    if (loader) loader->Release();
    loader = nullptr;
    CoUninitialize();
    if (synth) delete_fluid_synth(synth);
    if (settings) delete_fluid_settings(settings);
    synth = nullptr;
    settings = nullptr;
}

void StartOnce() {
    static bool started = false;
    if (started) return;
    started = true;
    // With a null handler FluidSynth drops its messages, which could otherwise fill the output
    // over many inputs.
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(level, nullptr, nullptr);
    settings = new_fluid_settings();
    // WalkSong plays from channel 16, so channels 16 to 31 must exist besides the usual 16. The
    // synth reads this setting when it is created, so it has to be set first.
    fluid_settings_setint(settings, "synth.midi-channels", 32);
    fluid_settings_setint(settings, "synth.reverb.active", 0);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    synth = new_fluid_synth(settings);

    std::string folder = FuzzScratchDir();
    std::u16string wide(folder.begin(), folder.end());
    if (!synth || FAILED(CoInitialize(nullptr)) ||
        CoCreateInstance(CLSID_DirectMusicLoader, nullptr, CLSCTX_INPROC, IID_IDirectMusicLoader8,
                         (void**)&loader) != S_OK ||
        loader->SetSearchDirectory(GUID_DirectMusicAllTypes, wide.data(), FALSE) != S_OK)
        std::abort();
    // Exit handlers run in reverse order of registration: Stop comes after the handler
    // FuzzScratchDir added above, so the loader is gone before its search folder is deleted.
    std::atexit(Stop);
}

bool WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(data, 1, size, file) == size;
    // fclose stands first so that the file is closed after a short write too, and an error while
    // flushing counts as a failure.
    return std::fclose(file) == 0 && ok;
}

void CheckSong(const dmusic::MidiSong& song, std::ostringstream& faults) {
    // Exactly one of the two may be set, so equal answers are the fault: 480 ticks a quarter with
    // 0 a second passes, 0 with 0 does not.
    if ((song.ticksPerQuarter != 0) == (song.ticksPerSecond > 0))
        faults << "the song has both or neither of metrical and SMPTE time; ";
    uint32_t last = 0;
    for (const dmusic::MidiEvent& e : song.events) {
        // Equal ticks are in order: 0, 96, 96 passes, 96 followed by 95 does not.
        if (e.tick < last) faults << "events out of time order; ";
        if (e.tick > song.lengthTicks) faults << "an event after the end of the song; ";
        last = e.tick;
        if (e.kind == dmusic::MIDI_TEMPO) {
            if (e.microsecondsPerQuarter == 0 || e.microsecondsPerQuarter > 0xFFFFFF)
                faults << "tempo " << e.microsecondsPerQuarter << "; ";
        } else if (e.kind == dmusic::MIDI_CHANNEL) {
            if (e.status < 0x80 || e.status > 0xEF || e.data1 > 127 || e.data2 > 127)
                faults << "a channel message " << (int)e.status << " " << (int)e.data1 << " "
                       << (int)e.data2 << "; ";
        } else {
            faults << "an event of kind " << (int)e.kind << "; ";
        }
        if (faults.tellp() > 0) return;  // one report is enough
    }
}

// Plays the song twice through on the second channel block, jumping from
// event to event, for a bounded number of steps.
void WalkSong(const std::shared_ptr<const dmusic::MidiSong>& song, std::ostringstream& faults) {
    dmusic::Playback p;
    p.song = song;
    p.repeatsLeft = 1;
    p.channelBase = 16;
    dmusic::StartPlayback(synth, p);
    // The limit holds even if DispatchDue never reports the end: 10 events allow 84 steps.
    const size_t steps = 2 * song->events.size() + 64;
    for (size_t i = 0; i < steps; ++i) {
        if (!dmusic::DispatchDue(synth, p)) break;
        int frames = dmusic::FramesUntilNext(p, 1.0);
        if (frames < 1 || frames > (1 << 20)) faults << "FramesUntilNext " << frames << "; ";
        dmusic::Advance(p, frames, 1.0);
        // next may equal the event count, the position after the last event.
        if (p.next > song->events.size() || !std::isfinite(p.tick) || p.tick < 0)
            faults << "the position left the song; ";
        if (faults.tellp() > 0) break;
    }
    // The synth is shared by all inputs, so notes still held here would carry over into the next
    // one.
    dmusic::SilencePlayback(synth, p);
}

}  // namespace

std::string FuzzMidiFile(const uint8_t* data, size_t size) {
    StartOnce();
    std::ostringstream faults;
    auto song = std::make_shared<dmusic::MidiSong>();
    bool read = dmusic::ParseMidiFile(data, size, *song);
    if (read) {
        CheckSong(*song, faults);
        if (faults.tellp() == 0) WalkSong(song, faults);
    }

    // The loader reads the same bytes from a file and must come to the same.
    if (!WriteFile(FuzzScratchDir() + "/Fuzz.mid", data, size)) return "the input could not be written";
    std::u16string name = u"Fuzz.mid";
    // Starts non-null, so a failed load agrees with the check below only if it has set the pointer
    // to null itself.
    IDirectMusicSegment8* segment = reinterpret_cast<IDirectMusicSegment8*>(8);
    HRESULT hr = loader->LoadObjectFromFile(CLSID_DirectMusicSegment, IID_IDirectMusicSegment8,
                                            name.data(), (void**)&segment);
    if (SUCCEEDED(hr) != read) faults << "the loader and the reader disagree; ";
    if (SUCCEEDED(hr) != (segment != nullptr)) faults << "result and segment disagree; ";
    if (segment) segment->Release();
    if (DmusicTestLive().segments != 0) faults << "a segment left alive; ";
    return faults.str();
}
