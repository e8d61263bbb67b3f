// The class, interface and parameter identifiers of the COM and DirectMusic
// stand-in. The values are this platform layer's own.
#include <dmusici.h>

// All share one prefix so that they never meet the identifiers of other parts.
#define TIDEMARK_ID(n) {0x7D4D0000u + (n), 0x7464, 0x6D6B, {0x8D, 0x55, 0x53, 0x49, 0x43, 0x00, 0x00, (n)}}

const CLSID CLSID_DirectMusicLoader = TIDEMARK_ID(0x01);
const CLSID CLSID_DirectMusicPerformance = TIDEMARK_ID(0x02);
const CLSID CLSID_DirectMusicSegment = TIDEMARK_ID(0x03);

const IID IID_IDirectMusicLoader8 = TIDEMARK_ID(0x11);
const IID IID_IDirectMusicPerformance8 = TIDEMARK_ID(0x12);
const IID IID_IDirectMusicAudioPath8 = TIDEMARK_ID(0x13);
const IID IID_IDirectMusicSegment8 = TIDEMARK_ID(0x14);
const IID IID_IDirectMusicSegmentState = TIDEMARK_ID(0x15);
const IID IID_IDirectMusicSegmentState8 = TIDEMARK_ID(0x16);
const IID IID_IDirectSoundBuffer8 = TIDEMARK_ID(0x17);

const GUID GUID_DirectMusicAllTypes = TIDEMARK_ID(0x21);
const GUID GUID_StandardMIDIFile = TIDEMARK_ID(0x22);
const GUID GUID_PerfMasterTempo = TIDEMARK_ID(0x23);
