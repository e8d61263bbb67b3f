// Tidemark platform layer: the COM start, end and object creation that the
// program calls (see platform/dmusic/). Only what the program uses is here.
#pragma once

#include <windows.h>

#define CLSCTX_INPROC_SERVER 0x1
#define CLSCTX_INPROC_HANDLER 0x2
#define CLSCTX_INPROC (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER)

#define CO_E_NOTINITIALIZED ((HRESULT)0x800401F0L)
#define REGDB_E_CLASSNOTREG ((HRESULT)0x80040154L)
#define CLASS_E_NOAGGREGATION ((HRESULT)0x80040110L)

// Starts COM on this thread: S_OK the first time, S_FALSE when it is already
// started (every call is matched by one CoUninitialize).
HRESULT CoInitialize(LPVOID reserved);
void CoUninitialize();

// Creates an object of the class and returns the interface asked for. Knows
// the DirectMusic loader and performance; needs COM started.
HRESULT CoCreateInstance(REFCLSID classId, IUnknown* outer, DWORD context, REFIID interfaceId,
                         LPVOID* object);
