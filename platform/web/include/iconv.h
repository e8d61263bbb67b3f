// iconv for the browser's C library, with code page 932 (see
// code_page_932.cpp): the stand-in's code page calls reach these through the
// macros below.
#pragma once

#include_next <iconv.h>

#ifdef __cplusplus
extern "C" {
#endif

iconv_t PageIconvOpen(const char* to, const char* from);
size_t PageIconv(iconv_t cd, char** in, size_t* inLeft, char** out, size_t* outLeft);
int PageIconvClose(iconv_t cd);

#ifdef __cplusplus
}
#endif

#define iconv_open PageIconvOpen
#define iconv PageIconv
#define iconv_close PageIconvClose
