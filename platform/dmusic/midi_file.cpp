/*
 * Turns the bytes of a MIDI file into one sorted event list. The header gives the time base and
 * the number of tracks; each track chunk is then parsed through a reader of its own, bounded to
 * that chunk, and appends to a common list. That list is sorted by time, track and order within
 * the track, and the bare events are copied into the song. Any malformed part ends the whole parse
 * with false.
 */
#include "midi_file.h"

#include <algorithm>

namespace dmusic {

namespace {

struct Reader {
    const uint8_t* at;
    const uint8_t* end;

    // Compares the bytes left instead of forming at + n, which could point beyond the buffer for a
    // large length from the file.
    bool Has(size_t n) const { return static_cast<size_t>(end - at) >= n; }
    // Reads without a bounds check: callers must have asked Has for that many bytes.
    uint32_t Be(int bytes) {
        uint32_t v = 0;
        for (int i = 0; i < bytes; ++i) v = (v << 8) | *at++;
        return v;
    }
    // A variable-length quantity: at most four bytes of seven bits.
    bool Vlq(uint32_t& v) {
        // For example, 0x81 0x48 gives (1 << 7) | 0x48 = 200. A fourth byte that still has its top
        // bit set is refused.
        v = 0;
        for (int i = 0; i < 4; ++i) {
            if (!Has(1)) return false;
            uint8_t b = *at++;
            v = (v << 7) | (b & 0x7F);
            if (!(b & 0x80)) return true;
        }
        return false;
    }
};

bool HasTag(const Reader& r, const char* tag) {
    return r.Has(4) && r.at[0] == tag[0] && r.at[1] == tag[1] && r.at[2] == tag[2] && r.at[3] == tag[3];
}

int ChannelDataBytes(uint8_t status) {
    uint8_t type = status & 0xF0;
    return (type == 0xC0 || type == 0xD0) ? 1 : 2;
}

struct TrackEvent {
    MidiEvent event;
    uint32_t track;
    uint32_t order;
};

// Reads one track's events; endTick is its end-of-track time (or the time of
// its last event when the chunk ends without one).
bool ParseTrack(Reader r, uint32_t track, std::vector<TrackEvent>& out, uint32_t& endTick) {
    uint32_t tick = 0;
    uint8_t running = 0;
    uint32_t order = 0;
    while (r.Has(1)) {
        uint32_t delta;
        if (!r.Vlq(delta)) return false;
        tick += delta;
        if (!r.Has(1)) return false;
        // Only looked at, not consumed: under running status this byte is already the message's
        // first data byte and must stay in place.
        uint8_t status = *r.at;
        if (status & 0x80) {
            ++r.at;
        } else {
            // Running status: the data byte belongs to the last channel message.
            if (!running) return false;
            status = running;
        }
        if (status == 0xFF) {
            running = 0;
            if (!r.Has(1)) return false;
            uint8_t type = *r.at++;
            uint32_t length;
            if (!r.Vlq(length) || !r.Has(length)) return false;
            if (type == 0x2F) {
                endTick = tick;
                return true;
            }
            if (type == 0x51 && length == 3) {
                MidiEvent e{tick, MIDI_TEMPO, 0, 0, 0, 0};
                // Reads through a copy, so that the skip by length below works alike for every
                // meta event. The bytes 07 A1 20 give 500000; a tempo of zero is dropped because
                // playback divides by it.
                Reader t{r.at, r.at + 3};
                e.microsecondsPerQuarter = t.Be(3);
                if (e.microsecondsPerQuarter > 0) out.push_back({e, track, order++});
            }
            r.at += length;
        } else if (status == 0xF0 || status == 0xF7) {
            // System exclusive data is skipped: the synthesizer is set up by the
            // player itself.
            running = 0;
            uint32_t length;
            if (!r.Vlq(length) || !r.Has(length)) return false;
            r.at += length;
        } else if (status >= 0xF1) {
            return false;  // system common and real-time messages have no place in a file
        } else {
            running = status;
            int n = ChannelDataBytes(status);
            if (!r.Has(n)) return false;
            MidiEvent e{tick, MIDI_CHANNEL, status, static_cast<uint8_t>(r.at[0] & 0x7F), 0, 0};
            if (n == 2) e.data2 = r.at[1] & 0x7F;
            // Refused before the event is stored, so stored data bytes stay below 128, which the
            // sequencer relies on when it uses them as key indexes.
            if ((r.at[0] & 0x80) || (n == 2 && (r.at[1] & 0x80))) return false;
            r.at += n;
            out.push_back({e, track, order++});
        }
        endTick = tick;
    }
    return true;
}

}  // namespace

bool ParseMidiFile(const uint8_t* bytes, size_t size, MidiSong& song) {
    // A failed parse can leave the time base or length filled in, so the song is usable only after
    // true.
    song = MidiSong{};
    Reader r{bytes, bytes + size};
    if (!HasTag(r, "MThd")) return false;
    r.at += 4;
    if (!r.Has(4)) return false;
    uint32_t headerLength = r.Be(4);
    if (headerLength < 6 || !r.Has(headerLength)) return false;
    // The header may be longer than the six bytes read here; the chunks start after its stated
    // length.
    const uint8_t* afterHeader = r.at + headerLength;
    uint32_t format = r.Be(2);
    uint32_t trackCount = r.Be(2);
    uint32_t division = r.Be(2);
    r.at = afterHeader;
    if (format > 1 || trackCount == 0 || (format == 0 && trackCount != 1)) return false;
    if (division & 0x8000) {
        // The high byte is a negative frame rate: 0xE728 gives 25 frames of 40 ticks, so 1000
        // ticks per second.
        int framesPerSecond = -static_cast<int8_t>(division >> 8);
        uint32_t ticksPerFrame = division & 0xFF;
        if (framesPerSecond <= 0 || ticksPerFrame == 0) return false;
        // 29 stands for 29.97 drop-frame time.
        double fps = framesPerSecond == 29 ? 29.97 : framesPerSecond;
        song.ticksPerSecond = fps * ticksPerFrame;
    } else {
        if (division == 0) return false;
        song.ticksPerQuarter = division;
    }

    std::vector<TrackEvent> merged;
    uint32_t track = 0;
    while (track < trackCount) {
        if (!r.Has(8)) return false;
        bool isTrack = HasTag(r, "MTrk");
        r.at += 4;
        uint32_t length = r.Be(4);
        if (!r.Has(length)) return false;
        Reader chunk{r.at, r.at + length};
        r.at += length;
        if (!isTrack) continue;  // unknown chunks are skipped
        uint32_t endTick = 0;
        if (!ParseTrack(chunk, track, merged, endTick)) return false;
        song.lengthTicks = std::max(song.lengthTicks, endTick);
        ++track;
    }

    // At the same tick, a tempo change in the first track thus takes effect before the notes of
    // later tracks. The order counter restarts in each track, so it is compared only within one.
    std::stable_sort(merged.begin(), merged.end(), [](const TrackEvent& a, const TrackEvent& b) {
        if (a.event.tick != b.event.tick) return a.event.tick < b.event.tick;
        if (a.track != b.track) return a.track < b.track;
        return a.order < b.order;
    });
    song.events.reserve(merged.size());
    for (const TrackEvent& t : merged) song.events.push_back(t.event);
    return true;
}

}  // namespace dmusic
