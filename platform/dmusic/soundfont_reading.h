// Reading a SoundFont off the game's thread: the file is read through our
// own callbacks, in pieces, so that a load can be given up at the next piece
// when the output closes.
#pragma once

#include <atomic>
#include <string>

typedef struct _fluid_synth_t fluid_synth_t;
typedef struct _fluid_hashtable_t fluid_settings_t;

namespace dmusic {

// Gives the synthesizer the reader that gives up once `cancel` is set.
void AddCancellableReader(fluid_synth_t* synth, fluid_settings_t* settings);

// Loads the SoundFont at path into the synthesizer through that reader; its
// id, or -1 when the file does not load as a SoundFont or `cancel` was set.
// A load that fails leaves in `problem` the synthesizer's first complaint
// about the file, if it made one.
int LoadSoundFont(fluid_synth_t* synth, const std::string& path, const std::atomic<bool>& cancel,
                  std::string& problem);

// Null for a regular file that can be read, which is worth a load (only the
// load can tell whether it is a SoundFont); otherwise why it is not.
const char* UnreadableReason(const std::string& path);

// False for the synthesizer's messages that are not to be shown: those of
// a load, of which the first about the file is kept for its warning, and
// those of the readers tried after ours, which cannot open the names it is
// given.
bool WorthShowing(const char* message);

// Wakes readers held by the test hook, so that they see a cancel at once.
void WakeHeldReaders();

}  // namespace dmusic
