// Tidemark platform layer: the Win32 user32, gdi32, kernel32, winmm and COM
// basics that the program calls, with the Windows names and values, carried
// out on SDL2 (see platform/win32/). Only what the program uses is here.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- Basic types ---------------------------------------------------------
typedef int BOOL;
typedef uint8_t BYTE;
typedef uint16_t WORD;
// Fixed at 32 bits, as LONG and ULONG are, because a plain long is 64 bits wide on many desktop
// systems other than Windows; records and wraparound arithmetic rely on this width.
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int16_t SHORT;
typedef unsigned int UINT;
typedef char CHAR;
typedef char16_t WCHAR;  // UTF-16 code unit, as on Windows
typedef float FLOAT;
typedef void VOID;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
// As wide as a pointer in every build, so a window procedure or object address survives a cast to
// it and back. LONG and DWORD would cut a 64-bit address in half.
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef uintptr_t UINT_PTR;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
// Has to stay signed: a failure code has the top bit set, and SUCCEEDED and FAILED look only at
// the sign.
typedef int32_t HRESULT;
typedef DWORD COLORREF;
typedef UINT MMRESULT;

#define TRUE 1
#define FALSE 0
#define WINAPI
#define CALLBACK
#define APIENTRY
#define STDMETHODCALLTYPE
#define MAX_PATH 260

// Opaque handles.
typedef struct HWND__* HWND;
// Each struct tag is declared only for its pointer type, so the compiler refuses a menu where a
// window is wanted. HMODULE and HCURSOR are plain aliases and mix freely with HINSTANCE and HICON.
typedef struct HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;
typedef struct HICON__* HICON;
typedef HICON HCURSOR;
typedef struct HBRUSH__* HBRUSH;
typedef struct HMENU__* HMENU;
typedef struct HACCEL__* HACCEL;
// Untyped, so what GetStockObject returns needs a cast before it can go into hbrBackground.
typedef void* HGDIOBJ;
typedef void* HANDLE;
typedef struct HDC__* HDC;

typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);

// ---- Records -------------------------------------------------------------
struct POINT {
    LONG x;
    LONG y;
};

// By the Windows convention right and bottom lie just outside the area: left 10 and right 650 make
// a width of 640, with no 1 to add.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

// A 64-bit count, as the performance counter gives it (the program reads
// only the whole of it).
union LARGE_INTEGER {
    int64_t QuadPart;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // Milliseconds in 32 bits wrap to 0 after about 49.7 days. Compare times by unsigned
    // subtraction, which stays right across one wrap, and not with a plain less-than.
    DWORD time;
    POINT pt;
};

struct WNDCLASSEX {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    HICON hIconSm;
};

// The flags in fVirt decide how key is read: with FVIRTKEY it is a virtual key code, without it a
// character code. The cmd value is what WM_COMMAND carries in the low word of wParam.
struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};

typedef POINT* LPPOINT;
typedef RECT* LPRECT;
typedef MSG* LPMSG;

// ---- gdi32 records: font description, palette entry -----------------------
#define LF_FACESIZE 32

struct LOGFONTA {
    LONG lfHeight;  // > 0: cell height in pixels; < 0: character (em) height
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    // The 32 bytes include the terminating zero, which leaves room for 15 double-byte characters.
    // A longer name has to be cut between characters, not between the two bytes of one.
    CHAR lfFaceName[LF_FACESIZE];  // in the system code page (Shift-JIS)
};
typedef LOGFONTA LOGFONT;
typedef LOGFONTA* LPLOGFONT;

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};

// ---- Macros --------------------------------------------------------------
#define LOWORD(l) ((WORD)(((ULONG_PTR)(l)) & 0xFFFF))
// The result is unsigned. A coordinate of -5 packed into a message comes out as 0xFFFB, or 65531,
// until it is cast to SHORT.
#define HIWORD(l) ((WORD)((((ULONG_PTR)(l)) >> 16) & 0xFFFF))
// The high half is widened to DWORD before the shift, since a WORD would be promoted to int and
// 0x8000 << 16 would overflow it. Low 5 and high 2 give 0x00020005.
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)(((WORD)(l)) | ((DWORD)((WORD)(h))) << 16))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)(((WORD)(l)) | ((DWORD)((WORD)(h))) << 16))
// Puts a 16-bit number where a string pointer is expected. The result is no address, so a function
// taking such a name must check for small values before it reads characters.
#define MAKEINTRESOURCE(i) ((LPCSTR)((ULONG_PTR)((WORD)(i))))
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)

// ---- Messages ------------------------------------------------------------
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
// Belongs to the message loop and not to a window: PostQuitMessage asks for it, with the exit code
// in wParam, and the loop ends when it takes this message out.
#define WM_QUIT 0x0012
#define WM_SHOWWINDOW 0x0018
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
// With Alt held, key presses come as the SYS messages in place of WM_KEYDOWN, so a handler for Alt
// combinations has to look here.
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_MOUSEMOVE 0x0200
#define WM_USER 0x0400

// ---- Virtual keys ----------------------------------------------------------
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
// The codes run without gaps, so digit n is VK_NUMPAD0 + n; likewise F1 to F12 are VK_F1 + 0 to
// 11.
#define VK_NUMPAD0 0x60
#define VK_NUMPAD1 0x61
#define VK_NUMPAD2 0x62
#define VK_NUMPAD3 0x63
#define VK_NUMPAD4 0x64
#define VK_NUMPAD5 0x65
#define VK_NUMPAD6 0x66
#define VK_NUMPAD7 0x67
#define VK_NUMPAD8 0x68
#define VK_NUMPAD9 0x69
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F6 0x75
#define VK_F7 0x76
#define VK_F8 0x77
#define VK_F9 0x78
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
#define VK_LSHIFT 0xA0
#define VK_RSHIFT 0xA1
#define VK_LCONTROL 0xA2
#define VK_RCONTROL 0xA3
#define VK_LMENU 0xA4
#define VK_RMENU 0xA5

// Mouse-button state in wParam of mouse messages.
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010

// ---- Window styles, class styles, placement ------------------------------
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_VISIBLE 0x10000000L
// Two bits, one of them WS_BORDER. A window with only a border gives a nonzero style & WS_CAPTION,
// so test for a caption by comparing the masked value with WS_CAPTION.
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_OVERLAPPEDWINDOW \
    (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)

#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040

// Windows keeps the low four bits of wParam in WM_SYSCOMMAND for itself, so mask it with 0xFFF0
// before comparing it with these.
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_CLOSE 0xF060
#define SC_RESTORE 0xF120

// The NO flags switch parts of SetWindowPos off: with SWP_NOSIZE, cx and cy are ignored, and with
// SWP_NOMOVE, x and y.
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOACTIVATE 0x0010
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080

#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
// These are markers for the insertAfter argument of SetWindowPos, not windows, and must not be
// passed as one.
#define HWND_TOPMOST ((HWND)-1)
#define HWND_NOTOPMOST ((HWND)-2)

#define GWL_WNDPROC (-4)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOW 5
#define SW_SHOWDEFAULT 10

#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001

#define MB_OK 0x00000000L
#define MB_ICONERROR 0x00000010L
#define IDOK 1

#define FVIRTKEY 0x01
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

#define FW_DONTCARE 0
#define FW_NORMAL 400
#define FW_BOLD 700
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SHIFTJIS_CHARSET 128
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define DEFAULT_PITCH 0
#define FF_DONTCARE 0

#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_EXPANDTABS 0x00000040
#define DT_NOCLIP 0x00000100

#define IDC_ARROW MAKEINTRESOURCE(32512)
#define WHITE_BRUSH 0
#define BLACK_BRUSH 4

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_UTF8 65001
// The MB_ prefix covers two unrelated sets: this flag and the next are for MultiByteToWideChar,
// while MB_OK and MB_ICONERROR are for MessageBox.
#define MB_PRECOMPOSED 0x00000001
#define MB_ERR_INVALID_CHARS 0x00000008

#define TIMERR_NOERROR 0
// An MMRESULT is not an HRESULT: its errors are positive, so FAILED(97) is false. Compare with
// TIMERR_NOERROR instead.
#define TIMERR_NOCANDO 97

// ---- Results and COM basics ------------------------------------------------
#define S_OK ((HRESULT)0)
// Counts as success for SUCCEEDED, so a test against S_OK alone treats it differently.
#define S_FALSE ((HRESULT)1)
#define E_NOTIMPL ((HRESULT)0x80004001L)
#define E_NOINTERFACE ((HRESULT)0x80004002L)
#define E_POINTER ((HRESULT)0x80004003L)
#define E_FAIL ((HRESULT)0x80004005L)
#define E_OUTOFMEMORY ((HRESULT)0x8007000EL)
#define E_INVALIDARG ((HRESULT)0x80070057L)

struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
// IID and CLSID are the same type as GUID, so the compiler cannot notice a class id and an
// interface id passed in the wrong order.
typedef GUID IID;
typedef GUID CLSID;
typedef const GUID& REFGUID;
typedef const IID& REFIID;
typedef const CLSID& REFCLSID;

inline bool IsEqualGUID(REFGUID a, REFGUID b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i]) return false;
    return true;
}
inline bool operator==(REFGUID a, REFGUID b) { return IsEqualGUID(a, b); }

extern const GUID GUID_NULL;
extern const IID IID_IUnknown;

// The root of every platform object: reference counted, freed by the last
// Release.
struct IUnknown {
    virtual HRESULT QueryInterface(REFIID riid, void** ppvObject) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    // Protected, so code holding an interface pointer cannot delete it and has to call Release;
    // virtual, so destruction through this base still runs the whole object's destructor.
    virtual ~IUnknown() = default;
};

// ---- user32 / gdi32 --------------------------------------------------------
WORD RegisterClassEx(const WNDCLASSEX* wc);
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                    LPVOID param);
BOOL ShowWindow(HWND window, int showCommand);
BOOL UpdateWindow(HWND window);
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
HWND FindWindow(LPCSTR className, LPCSTR windowName);
HWND GetDesktopWindow();
BOOL GetWindowRect(HWND window, LPRECT rect);
BOOL GetClientRect(HWND window, LPRECT rect);
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
// Returns LONG_PTR where Windows has a 32-bit LONG, so that GWL_WNDPROC can carry a whole
// procedure address in 64-bit builds.
LONG_PTR GetWindowLong(HWND window, int index);
LONG_PTR SetWindowLong(HWND window, int index, LONG_PTR newLong);
int ShowCursor(BOOL show);
HICON LoadIcon(HINSTANCE instance, LPCSTR iconName);
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR cursorName);
HGDIOBJ GetStockObject(int object);
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

BOOL PeekMessage(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage);
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Runs the window procedure before returning and hands back its result, whereas PostMessage only
// queues the message for the loop to fetch later.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
HACCEL CreateAcceleratorTable(ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
// Nonzero means the key was turned into a command; the loop must then skip TranslateMessage and
// DispatchMessage, or the key is handled twice.
int TranslateAccelerator(HWND window, HACCEL table, LPMSG msg);
// The top bit tells that the key is down, which makes the SHORT negative; the lowest bit is the
// toggle state, so a plain nonzero test mixes the two.
SHORT GetKeyState(int virtualKey);

// ---- kernel32 ----------------------------------------------------------------
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);
#define GetModuleFileName GetModuleFileNameA
// Both counts are in units of their own string, bytes and WCHARs. A multiByteCount of -1 takes the
// text up to and including its zero, and a wideCharCount of 0 asks for the length needed.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int multiByteCount,
                        LPWSTR wideChar, int wideCharCount);
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
VOID Sleep(DWORD milliseconds);

// ---- C runtime extras of the Windows C library --------------------------------
#define _MAX_PATH 260
#define _MAX_DRIVE 3
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256
void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext);

// ---- winmm ------------------------------------------------------------------
DWORD timeGetTime();
// Each call is to be paired with a timeEndPeriod of the same period.
MMRESULT timeBeginPeriod(UINT period);
MMRESULT timeEndPeriod(UINT period);
