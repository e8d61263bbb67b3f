// FluidSynth's calls as the stand-in's music makes them, for the web, where
// FluidSynth is a WebAssembly module of its own beside the program's
// (fluid_bridge.cpp passes each call over). The values are FluidSynth's.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// These types stay incomplete so that the compiler refuses to look inside them: read through this
// program's memory, such an address would hit unrelated bytes.
typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;
typedef struct _fluid_voice_t fluid_voice_t;
typedef struct _fluid_sfloader_t fluid_sfloader_t;
typedef long long fluid_long_long_t;

// Success is 0, so test results against these names and not as true or false.
#define FLUID_OK (0)
#define FLUID_FAILED (-1)

enum fluid_log_level { FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG };
enum fluid_interp { FLUID_INTERP_NONE = 0, FLUID_INTERP_LINEAR = 1 };
enum fluid_midi_channel_type { CHANNEL_TYPE_MELODIC = 0, CHANNEL_TYPE_DRUM = 1 };
// The SoundFont generator numbers the stand-in uses.
enum fluid_gen_type { GEN_VOLENVRELEASE = 38 };

typedef void (*fluid_log_function_t)(int level, const char* message, void* data);
// Only whether fun is null counts here: null silences the level, anything else leaves the logger
// as it was. Neither fun nor data is kept, and the result is null.
fluid_log_function_t fluid_set_log_function(int level, fluid_log_function_t fun, void* data);

fluid_settings_t* new_fluid_settings(void);
void delete_fluid_settings(fluid_settings_t* settings);
int fluid_settings_setint(fluid_settings_t* settings, const char* name, int val);
int fluid_settings_setnum(fluid_settings_t* settings, const char* name, double val);

fluid_synth_t* new_fluid_synth(fluid_settings_t* settings);
void delete_fluid_synth(fluid_synth_t* synth);
int fluid_synth_set_interp_method(fluid_synth_t* synth, int chan, int interp_method);
// Returns the font's id, or -1 when the file cannot be read.
int fluid_synth_sfload(fluid_synth_t* synth, const char* filename, int reset_presets);
// Offsets and increments count floats, not bytes. For interleaved stereo pass one buffer twice
// with loff 0, roff 1 and both increments 2: frame 3 then lands at 6 and 7.
int fluid_synth_write_float(fluid_synth_t* synth, int len, void* lout, int loff, int lincr,
                            void* rout, int roff, int rincr);
int fluid_synth_noteon(fluid_synth_t* synth, int chan, int key, int vel);
int fluid_synth_noteoff(fluid_synth_t* synth, int chan, int key);
int fluid_synth_cc(fluid_synth_t* synth, int chan, int ctrl, int val);
// The range is 0 to 16383, with 8192 for no bend.
int fluid_synth_pitch_bend(fluid_synth_t* synth, int chan, int val);
int fluid_synth_pitch_wheel_sens(fluid_synth_t* synth, int chan, int val);
int fluid_synth_program_change(fluid_synth_t* synth, int chan, int program);
int fluid_synth_bank_select(fluid_synth_t* synth, int chan, int bank);
int fluid_synth_channel_pressure(fluid_synth_t* synth, int chan, int val);
int fluid_synth_key_pressure(fluid_synth_t* synth, int chan, int key, int val);
int fluid_synth_all_sounds_off(fluid_synth_t* synth, int chan);
int fluid_synth_set_channel_type(fluid_synth_t* synth, int chan, int type);
int fluid_synth_get_active_voice_count(fluid_synth_t* synth);
int fluid_synth_get_internal_bufsize(fluid_synth_t* synth);
// The buffer needs room for bufsize pointers, since that many are copied back however few voices
// sound.
void fluid_synth_get_voicelist(fluid_synth_t* synth, fluid_voice_t* buf[], int bufsize, int id);

float fluid_voice_gen_get(fluid_voice_t* voice, int gen);
// On a voice already sounding, follow this with fluid_voice_update_param for the same generator,
// or the new value is not worked into the sound.
void fluid_voice_gen_set(fluid_voice_t* voice, int gen, float val);
void fluid_voice_update_param(fluid_voice_t* voice, int gen);
unsigned int fluid_voice_get_id(const fluid_voice_t* voice);
int fluid_voice_is_on(const fluid_voice_t* voice);
int fluid_voice_is_playing(const fluid_voice_t* voice);
int fluid_voice_is_sostenuto(const fluid_voice_t* voice);
int fluid_voice_is_sustained(const fluid_voice_t* voice);

#ifdef __cplusplus
}
#endif
