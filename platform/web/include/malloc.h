// The C library's malloc.h, and malloc_trim, which the browser's C library
// lacks: a WebAssembly memory never shrinks, so there is nothing to hand back.
#pragma once

#include_next <malloc.h>

#include <stddef.h>

static inline int malloc_trim(size_t) { return 0; }
