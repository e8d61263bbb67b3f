// MessageBoxW: the same box as MessageBox, from UTF-16 texts.
#include "win32_state.h"

namespace {
// A null text gives an empty string, so callers need no check of their own.
std::u16string Wide(LPCWSTR text) {
    std::u16string out;
    if (text)
        for (; *text; ++text) out.push_back(*text);
    return out;
}
}  // namespace

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    std::u16string body = Wide(text);
    // When the capture takes the text, the call ends before the caption is converted or a box
    // shown.
    if (win32::CaptureMessageBoxText(win32::WideToAnsi(body))) return IDOK;
    return win32::ShowMessageBoxUtf8(owner, win32::WideToUtf8(body), win32::WideToUtf8(Wide(caption)),
                                     type);
}
