// The message box in the browser: the page's own dialog (tidemarkPage.showMessage
// in index.html) shows the text; the program goes on at once, as a modal
// wait would hold the page's only thread.
#include "message_box_window.h"

#include <emscripten.h>

namespace {

EM_JS(void, ShowPageMessage, (const char* caption, const char* text), {
    const page = globalThis.tidemarkPage;
    const shownCaption = UTF8ToString(caption);
    const shownText = UTF8ToString(text);
    if (page && page.showMessage) page.showMessage(shownCaption, shownText);
    else console.error(shownCaption, shownText);
});

}  // namespace

namespace win32 {

bool RunOwnMessageBox(HWND, const std::string& caption, const std::string& text, BoxDriver) {
    ShowPageMessage(caption.c_str(), text.c_str());
    return true;
}

}  // namespace win32
