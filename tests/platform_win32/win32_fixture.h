// A clean Windows stand-in for each test, and a window procedure that records
// what it is sent.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include "win32_test.h"
#include "window_bridge.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// The class locks of the tests go to a directory of this test process only,
// so that no test meets another test's windows, nor a running game's.
inline const std::string& PrivateRuntimeDir() {
    // Kept apart from the string, which may be gone when the exit handler runs.
    static char made[] = "/tmp/tidemark-win32-test-XXXXXX";
    static const std::string dir = [] {
        if (!mkdtemp(made)) return std::string();
        setenv("XDG_RUNTIME_DIR", made, 1);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(made, ignored);
        });
        return std::string(made);
    }();
    return dir;
}

struct SeenMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

inline std::vector<SeenMessage>& SeenMessages() {
    static std::vector<SeenMessage> seen;
    return seen;
}

// Records every message, then gives it the default processing.
inline LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    SeenMessages().push_back({window, message, wParam, lParam});
    return DefWindowProc(window, message, wParam, lParam);
}

class Win32Test : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(PrivateRuntimeDir().empty());
        setenv("XDG_RUNTIME_DIR", PrivateRuntimeDir().c_str(), 1);
        ASSERT_TRUE(PlatformEnsureVideo());
        Win32TestResetAll();
        SeenMessages().clear();
    }
    void TearDown() override { Win32TestResetAll(); }

    // A registered class and a window of it; style as the caller says.
    HWND MakeWindow(DWORD style, WNDPROC proc = RecordingProc, const char* className = "TEST CLASS",
                    const char* title = "Tidemark", int width = 200, int height = 100) {
        WNDCLASSEX wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = proc;
        wc.lpszClassName = className;
        RegisterClassEx(&wc);
        return CreateWindowEx(0, className, title, style, 0, 0, width, height, GetDesktopWindow(),
                              nullptr, nullptr, nullptr);
    }

    // The kinds of the messages seen, in the order the procedure saw them.
    static std::vector<UINT> SeenKinds() {
        std::vector<UINT> kinds;
        for (const SeenMessage& m : SeenMessages()) kinds.push_back(m.message);
        return kinds;
    }
};

// The game's window style: caption, system menu, minimise and maximise boxes,
// no sizing frame.
constexpr DWORD kGameStyle = WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
