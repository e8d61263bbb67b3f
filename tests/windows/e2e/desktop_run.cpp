// Runs a program on a Wine desktop of its own and ends with its exit status:
//   desktop_run <desktop> <width>x<height> <program> [arguments]
// or sets the display back to the mode kept in the registry:
//   desktop_run --restore-display
// Wine shows a desktop named in HKCU\Software\Wine\Explorer\Desktops as a
// virtual desktop of the size given there: one X window in which Wine itself
// sets the display modes, so that full screen at 640 x 480 can be entered on
// an X server that offers no such mode. Other programs of the prefix stay on
// the default desktop; a later run with the same name joins the programs
// already on it (window_probe, while the game runs).
//
// The mode a program sets there is the prefix's for every program of the
// wineserver, on any desktop; a program killed in full screen leaves it so.
// A test that may have killed one sets it back with --restore-display.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// One argument as CreateProcess's command line parser reads it back.
std::string Quoted(const char* argument) {
    std::string quoted = "\"";
    int backslashes = 0;
    for (const char* p = argument; *p; ++p) {
        if (*p == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, and the quote escaped.
        quoted.append(*p == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += *p;
    }
    quoted.append(2 * backslashes, '\\');
    return quoted + "\"";
}

// The registry's mode set again. User32 is loaded only here: under Wine 8 a
// program started by a launcher that has it loaded draws nothing on the
// virtual desktop (its OpenGL drawable falls back to an off-screen pixmap).
int RestoreDisplay() {
    using ChangeDisplaySettingsFunction = LONG(WINAPI*)(LPCSTR, DEVMODEA*, HWND, DWORD, LPVOID);
    HMODULE user32 = LoadLibraryA("user32.dll");
    FARPROC found = user32 ? GetProcAddress(user32, "ChangeDisplaySettingsExA") : nullptr;
    // Through void (*)(), the one function type GCC lets any other become.
    auto change =
        reinterpret_cast<ChangeDisplaySettingsFunction>(reinterpret_cast<void (*)()>(found));
    if (change == nullptr) return 1;
    return change(nullptr, nullptr, nullptr, 0, nullptr) == DISP_CHANGE_SUCCESSFUL ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--restore-display") return RestoreDisplay();
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: desktop_run <desktop> <width>x<height> <program> [arguments]\n"
                     "       desktop_run --restore-display\n");
        return 2;
    }
    HKEY desktops;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\Explorer\\Desktops", 0, nullptr, 0,
                        KEY_SET_VALUE, nullptr, &desktops, nullptr) != ERROR_SUCCESS) {
        std::fprintf(stderr, "desktop_run: cannot open the desktops' key\n");
        return 2;
    }
    const std::string size = argv[2];
    RegSetValueExA(desktops, argv[1], 0, REG_SZ, reinterpret_cast<const BYTE*>(size.c_str()),
                   static_cast<DWORD>(size.size() + 1));
    RegCloseKey(desktops);

    std::string commandLine = Quoted(argv[3]);
    for (int i = 4; i < argc; ++i) commandLine += " " + Quoted(argv[i]);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.lpDesktop = argv[1];
    // The standard handles are inherited, so the program's output comes out
    // where this one's goes.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    // The program goes when this one goes, even when this one is killed (a
    // test that fails stops what it started): the job dies with its last
    // handle, which only this process holds.
    HANDLE job = CreateJobObjectA(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (job == nullptr || !SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits,
                                                   sizeof limits)) {
        std::fprintf(stderr, "desktop_run: cannot make a job\n");
        return 2;
    }
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, TRUE, CREATE_SUSPENDED,
                        nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "desktop_run: cannot start %s (error %lu)\n", argv[3],
                     static_cast<unsigned long>(GetLastError()));
        return 2;
    }
    AssignProcessToJobObject(job, process.hProcess);
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 2;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hProcess);
    return static_cast<int>(status);
}
