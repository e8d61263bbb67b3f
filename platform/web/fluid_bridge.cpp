// FluidSynth in the browser: the page loads FluidSynth's own WebAssembly
// build (js-synthesizer's libfluidsynth) in a scope of its own, as
// globalThis.tidemarkFluid, since it is an Emscripten module with its own
// memory and its own `Module`. Each call is passed over on the same thread:
// the synthesizer's handles are addresses in that module's memory, kept here
// as opaque pointers; strings and sample buffers are copied across.
#include <fluidsynth.h>

#include <emscripten.h>

// The log's levels are left to FluidSynth's own logger (the browser's
// console): a function of ours cannot be called from the other module.
EM_JS(void, PageFluidQuiet, (int level, int quiet), {
    const F = globalThis.tidemarkFluid;
    if (quiet) F._fluid_set_log_function(level, 0, 0);
});

extern "C" {

fluid_log_function_t fluid_set_log_function(int level, fluid_log_function_t fun, void*) {
    PageFluidQuiet(level, fun == nullptr);
    return nullptr;
}

EM_JS(fluid_settings_t*, new_fluid_settings, (), {
    return globalThis.tidemarkFluid._new_fluid_settings();
});
EM_JS(void, delete_fluid_settings, (fluid_settings_t* s), {
    globalThis.tidemarkFluid._delete_fluid_settings(s);
});

// A string of ours put in the other module's memory for one call.
EM_JS(int, PageFluidSetting, (fluid_settings_t* s, const char* name, int isNumber, double value), {
    const F = globalThis.tidemarkFluid;
    const text = UTF8ToString(name);
    const size = lengthBytesUTF8(text) + 1;
    const there = F._malloc(size);
    F.stringToUTF8(text, there, size);
    const result = isNumber ? F._fluid_settings_setnum(s, there, value)
                            : F._fluid_settings_setint(s, there, value | 0);
    F._free(there);
    return result;
});

int fluid_settings_setint(fluid_settings_t* s, const char* name, int val) {
    return PageFluidSetting(s, name, 0, val);
}
int fluid_settings_setnum(fluid_settings_t* s, const char* name, double val) {
    return PageFluidSetting(s, name, 1, val);
}

EM_JS(fluid_synth_t*, new_fluid_synth, (fluid_settings_t* s), {
    return globalThis.tidemarkFluid._new_fluid_synth(s);
});
EM_JS(void, delete_fluid_synth, (fluid_synth_t* synth), {
    globalThis.tidemarkFluid._delete_fluid_synth(synth);
});

// The file is ours (the page's preloaded files); the other module reads its
// own file system, so the bytes are copied into it once under the same name.
EM_JS(int, fluid_synth_sfload, (fluid_synth_t* synth, const char* filename, int reset), {
    const F = globalThis.tidemarkFluid;
    const path = UTF8ToString(filename);
    let bytes;
    try {
        bytes = FS.readFile(path);
    } catch (e) {
        return -1;
    }
    const folder = path.substring(0, path.lastIndexOf("/"));
    if (folder) F.FS.mkdirTree(folder);
    F.FS.writeFile(path, bytes);
    const size = lengthBytesUTF8(path) + 1;
    const there = F._malloc(size);
    F.stringToUTF8(path, there, size);
    const id = F._fluid_synth_sfload(synth, there, reset);
    F._free(there);
    F.FS.unlink(path);
    return id;
});

// Rendered into a scratch buffer of the other module's, channel by channel,
// then spread into ours at the offsets and strides asked for.
EM_JS(int, fluid_synth_write_float,
      (fluid_synth_t* synth, int len, void* lout, int loff, int lincr, void* rout, int roff,
       int rincr), {
    const F = globalThis.tidemarkFluid;
    const bytes = len * 8;
    if (!F.tidemarkScratch || F.tidemarkScratchBytes < bytes) {
        if (F.tidemarkScratch) F._free(F.tidemarkScratch);
        F.tidemarkScratch = F._malloc(bytes);
        F.tidemarkScratchBytes = bytes;
    }
    const left = F.tidemarkScratch;
    const right = left + len * 4;
    const result = F._fluid_synth_write_float(synth, len, left, 0, 1, right, 0, 1);
    const from = F.HEAPF32;
    const to = HEAPF32;
    for (let i = 0; i < len; ++i) {
        to[(lout >> 2) + loff + i * lincr] = from[(left >> 2) + i];
        to[(rout >> 2) + roff + i * rincr] = from[(right >> 2) + i];
    }
    return result;
});

EM_JS(void, fluid_synth_get_voicelist,
      (fluid_synth_t* synth, fluid_voice_t** buf, int bufsize, int id), {
    const F = globalThis.tidemarkFluid;
    const there = F._malloc(bufsize * 4);
    F._fluid_synth_get_voicelist(synth, there, bufsize, id);
    for (let i = 0; i < bufsize; ++i) HEAP32[(buf >> 2) + i] = F.HEAP32[(there >> 2) + i];
    F._free(there);
});

EM_JS(int, fluid_synth_set_interp_method, (fluid_synth_t* s, int chan, int method), {
    return globalThis.tidemarkFluid._fluid_synth_set_interp_method(s, chan, method);
});
EM_JS(int, fluid_synth_noteon, (fluid_synth_t* s, int chan, int key, int vel), {
    return globalThis.tidemarkFluid._fluid_synth_noteon(s, chan, key, vel);
});
EM_JS(int, fluid_synth_noteoff, (fluid_synth_t* s, int chan, int key), {
    return globalThis.tidemarkFluid._fluid_synth_noteoff(s, chan, key);
});
EM_JS(int, fluid_synth_cc, (fluid_synth_t* s, int chan, int ctrl, int val), {
    return globalThis.tidemarkFluid._fluid_synth_cc(s, chan, ctrl, val);
});
EM_JS(int, fluid_synth_pitch_bend, (fluid_synth_t* s, int chan, int val), {
    return globalThis.tidemarkFluid._fluid_synth_pitch_bend(s, chan, val);
});
EM_JS(int, fluid_synth_pitch_wheel_sens, (fluid_synth_t* s, int chan, int val), {
    return globalThis.tidemarkFluid._fluid_synth_pitch_wheel_sens(s, chan, val);
});
EM_JS(int, fluid_synth_program_change, (fluid_synth_t* s, int chan, int program), {
    return globalThis.tidemarkFluid._fluid_synth_program_change(s, chan, program);
});
EM_JS(int, fluid_synth_bank_select, (fluid_synth_t* s, int chan, int bank), {
    return globalThis.tidemarkFluid._fluid_synth_bank_select(s, chan, bank);
});
EM_JS(int, fluid_synth_channel_pressure, (fluid_synth_t* s, int chan, int val), {
    return globalThis.tidemarkFluid._fluid_synth_channel_pressure(s, chan, val);
});
EM_JS(int, fluid_synth_key_pressure, (fluid_synth_t* s, int chan, int key, int val), {
    return globalThis.tidemarkFluid._fluid_synth_key_pressure(s, chan, key, val);
});
EM_JS(int, fluid_synth_all_sounds_off, (fluid_synth_t* s, int chan), {
    return globalThis.tidemarkFluid._fluid_synth_all_sounds_off(s, chan);
});
EM_JS(int, fluid_synth_set_channel_type, (fluid_synth_t* s, int chan, int type), {
    return globalThis.tidemarkFluid._fluid_synth_set_channel_type(s, chan, type);
});
EM_JS(int, fluid_synth_get_active_voice_count, (fluid_synth_t* s), {
    return globalThis.tidemarkFluid._fluid_synth_get_active_voice_count(s);
});
EM_JS(int, fluid_synth_get_internal_bufsize, (fluid_synth_t* s), {
    return globalThis.tidemarkFluid._fluid_synth_get_internal_bufsize(s);
});

EM_JS(float, fluid_voice_gen_get, (fluid_voice_t* v, int gen), {
    return globalThis.tidemarkFluid._fluid_voice_gen_get(v, gen);
});
EM_JS(void, fluid_voice_gen_set, (fluid_voice_t* v, int gen, float val), {
    globalThis.tidemarkFluid._fluid_voice_gen_set(v, gen, val);
});
EM_JS(void, fluid_voice_update_param, (fluid_voice_t* v, int gen), {
    globalThis.tidemarkFluid._fluid_voice_update_param(v, gen);
});
EM_JS(unsigned int, fluid_voice_get_id, (const fluid_voice_t* v), {
    return globalThis.tidemarkFluid._fluid_voice_get_id(v) >>> 0;
});
EM_JS(int, fluid_voice_is_on, (const fluid_voice_t* v), {
    return globalThis.tidemarkFluid._fluid_voice_is_on(v);
});
EM_JS(int, fluid_voice_is_playing, (const fluid_voice_t* v), {
    return globalThis.tidemarkFluid._fluid_voice_is_playing(v);
});
EM_JS(int, fluid_voice_is_sostenuto, (const fluid_voice_t* v), {
    return globalThis.tidemarkFluid._fluid_voice_is_sostenuto(v);
});
EM_JS(int, fluid_voice_is_sustained, (const fluid_voice_t* v), {
    return globalThis.tidemarkFluid._fluid_voice_is_sustained(v);
});

}  // extern "C"
