// What a running game costs, measured on the real program in a real X window:
// its own Xvfb server (1920 x 1080), the music to SDL's disk driver writing
// /dev/null (so that its synthesis is paid for), keys typed with xdotool.
//
// For each of windowed and full-screen display it prints the CPU of each
// thread in % of one core over a measuring period on the title with its
// music, on a still placement board and on a battle board whose shots ripple,
// the peak resident memory (VmHWM) of the whole run, and, windowed, the time
// from exec to the first title picture shown in the X window (read back from
// the X server with XGetImage, not from anything the program says). Beside
// each scene it prints what a thread that only wakes 60 times a second costs
// over the same period: the least a frame loop paced to the display can cost
// on the machine.
//
//   idle_cost [seconds per scene, default 10] [program...; default the built game]
//             [--windows=EXE...]
//
// Several programs (say a build from before a change and one from after) are
// measured one after the other on the same server, so that their figures
// compare.
//
// Then, side by side on the same server and windowed, the frames per second
// and the CPU of the Linux program and of the Windows one under Wine: the
// Linux frames counted by the game itself built with a present counter
// (tidemark_frame_count_probe, beside the game), the Windows frames as Wine
// counts Direct3D's presents (WINEDEBUG=+fps); the CPU of the Linux process
// whole, and of every Wine process of the prefix (the game, wineserver,
// Wine's services). The Windows program is build-windows/app/tidemark.exe
// when it has been built, or each one given with --windows=EXE; it runs in a
// Wine prefix of the benchmark's own (tools/wine_prefix.sh), made at the
// first run.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void Pause(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Output goes to /dev/null but for stderr when keepFd is given (left as it is)
// or stderrPath (written there); sharedFd, when given, becomes the child's
// file descriptor 3.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
            int keepFd = -1, const std::string& stderrPath = "", int sharedFd = -1) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        bool replaced = false;
        for (const std::string& x : extraEnv)
            if (std::strncmp(*e, x.c_str(), x.find('=') + 1) == 0) replaced = true;
        if (!replaced) env.emplace_back(*e);
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> envp, argv;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (!stderrPath.empty())
        posix_spawn_file_actions_addopen(&actions, 2, stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    else if (keepFd < 0)
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (sharedFd >= 0) posix_spawn_file_actions_adddup2(&actions, sharedFd, 3);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Xvfb on a display number it picks itself.
struct Server {
    pid_t pid = -1;
    std::string display;
};

Server StartXvfb() {
    Server server;
    int fds[2];
    if (pipe(fds) != 0) return server;
    server.pid = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1920x1080x24",
                        "-nolisten", "tcp"},
                       {}, fds[1]);
    close(fds[1]);
    char buffer[32] = {};
    ssize_t got = read(fds[0], buffer, sizeof buffer - 1);
    close(fds[0]);
    if (got > 0) {
        buffer[std::strcspn(buffer, "\n")] = '\0';
        server.display = std::string(":") + buffer;
    }
    return server;
}

void Stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid) return;
        Pause(0.05);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
}

// ---- The game's window -------------------------------------------------------

pid_t WindowPid(Display* x, Window w) {
    Atom property = XInternAtom(x, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    pid_t pid = -1;
    if (XGetWindowProperty(x, w, property, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data && count == 1)
        pid = (pid_t) * reinterpret_cast<unsigned long*>(data);
    if (data) XFree(data);
    return pid;
}

// The mapped top-level window of the process, 0 while there is none.
Window GameWindow(Display* x, pid_t pid) {
    Window root = DefaultRootWindow(x), parent, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (!XQueryTree(x, root, &root, &parent, &children, &count)) return 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes a;
        if (WindowPid(x, children[i]) == pid && XGetWindowAttributes(x, children[i], &a) &&
            a.map_state == IsViewable)
            found = children[i];
    }
    if (children) XFree(children);
    return found;
}

int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

// How many pixels of the window are lit (some channel above 48); -1 when the
// window cannot be read.
// The title's lettering: its three 80 x 80 cells from (185, 120). Only that
// part of the window is read, so that watching for the first picture costs
// the server and this process little while the game starts.
constexpr int LETTERING_X = 185, LETTERING_Y = 120, LETTERING_W = 280, LETTERING_H = 80;

long LitPixels(Display* x, Window w) {
    XImage* image =
        XGetImage(x, w, LETTERING_X, LETTERING_Y, LETTERING_W, LETTERING_H, AllPlanes, ZPixmap);
    if (!image) return -1;  // not mapped yet, or not that large yet
    long lit = 0;
    for (int y = 0; y < image->height; ++y)
        for (int xx = 0; xx < image->width; ++xx) {
            unsigned long p = XGetPixel(image, xx, y);
            if (((p >> 16) & 0xFF) > 48 || ((p >> 8) & 0xFF) > 48 || (p & 0xFF) > 48) ++lit;
        }
    XDestroyImage(image);
    return lit;
}

// ---- /proc -------------------------------------------------------------------

struct ThreadTimes {
    std::string name;
    double seconds = 0;
};

// CPU seconds of every thread of the process, by thread id (schedstat counts
// nanoseconds; stat's clock ticks would be too coarse for shares near zero).
std::map<int, ThreadTimes> Threads(pid_t pid) {
    std::map<int, ThreadTimes> threads;
    std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR* d = opendir(dir.c_str());
    if (!d) return threads;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        std::string task = dir + "/" + e->d_name;
        std::ifstream comm(task + "/comm"), sched(task + "/schedstat");
        ThreadTimes t;
        unsigned long long ns = 0;
        if (!std::getline(comm, t.name) || !(sched >> ns)) continue;
        t.seconds = (double)ns * 1e-9;
        threads[std::atoi(e->d_name)] = t;
    }
    closedir(d);
    return threads;
}

long StatusKb(pid_t pid, const char* key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key) + 1);
    return -1;
}

// ---- Keys ----------------------------------------------------------------------

struct Keys {
    std::string display;
    Window window;
    // Held for a few frames, less than the cursor's repeat, as a player taps it.
    void Press(const char* key) const {
        std::string id = std::to_string(window);
        Run({"xdotool", "windowfocus", id});
        Run({"xdotool", "keydown", key});
        Pause(0.06);
        Run({"xdotool", "keyup", key});
        Pause(0.06);
    }
    void Run(const std::vector<std::string>& args) const {
        pid_t pid = Spawn(args, {"DISPLAY=" + display});
        int status = 0;
        if (pid > 0) waitpid(pid, &status, 0);
    }
};

// ---- Measuring -----------------------------------------------------------------

struct Cost {
    double game = 0, audio = 0, others = 0;
    double wakeFloor = 0;  // a thread of ours that only wakes once per 60 Hz frame
    std::string otherNames;
};

// CPU seconds this thread has run, from the scheduler's own count.
double ThisThreadSeconds() {
    std::ifstream stat("/proc/thread-self/schedstat");
    unsigned long long ns = 0;
    stat >> ns;
    return (double)ns / 1e9;
}

// What waking alone costs on this machine: a thread that sleeps to each next
// 60 Hz deadline and does nothing else, as a still game's frame loop must at
// the least. Its share of a core over `seconds`.
double SixtyHertzSleeper(double seconds) {
    auto start = Clock::now();
    double began = ThisThreadSeconds();
    auto due = start;
    while (SecondsSince(start) < seconds) {
        due += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(due);
    }
    return 100.0 * (ThisThreadSeconds() - began) / SecondsSince(start);
}

// CPU in % of a core over the period, while `during` runs (it may type keys).
template <class During>
Cost MeasureCpu(pid_t pid, double seconds, During during) {
    auto before = Threads(pid);
    auto start = Clock::now();
    double wakeFloor = 0;
    std::thread sleeper([&] { wakeFloor = SixtyHertzSleeper(seconds); });
    during(start);
    double left = seconds - SecondsSince(start);
    if (left > 0) Pause(left);
    auto after = Threads(pid);
    double wall = SecondsSince(start);
    sleeper.join();
    Cost cost;
    cost.wakeFloor = wakeFloor;
    std::map<std::string, double> others;
    for (auto& [tid, t] : after) {
        double used = t.seconds - (before.count(tid) ? before[tid].seconds : 0.0);
        double share = 100.0 * used / wall;
        if (tid == pid) cost.game += share;
        else if (t.name.rfind("SDLAudio", 0) == 0) cost.audio += share;
        else {
            cost.others += share;
            if (share >= 0.005) others[t.name] += share;
        }
    }
    for (auto& [name, share] : others) {
        char part[96];
        std::snprintf(part, sizeof part, "%s%s %.2f", cost.otherNames.empty() ? "" : ", ",
                      name.c_str(), share);
        cost.otherNames += part;
    }
    return cost;
}

void PrintCost(const char* mode, const char* scene, const Cost& c) {
    std::printf("%-10s %-22s game %6.2f%%  audio %6.2f%%  others %6.2f%%  (%s)  "
                "60 Hz sleep loop %.2f%%\n",
                mode, scene, c.game, c.audio, c.others,
                c.otherNames.empty() ? "-" : c.otherNames.c_str(), c.wakeFloor);
}

// Seconds from the start to the first title picture in the window (the
// title's lettering lights thousands of pixels); -1 after 20 s without one.
double AwaitTitle(Display* x, pid_t pid, Clock::time_point start, Window* window) {
    Window w = 0;
    while (SecondsSince(start) < 20) {
        if (!w) w = GameWindow(x, pid);
        if (w && LitPixels(x, w) > 2000) {
            *window = w;
            return SecondsSince(start);
        }
        Pause(0.001);
    }
    return -1;
}

// A private folder for a game's lock file, removed with the file at the end.
struct LockFolder {
    char path[32] = "/tmp/idle_cost_XXXXXX";
    bool made = mkdtemp(path) != nullptr;
    ~LockFolder() {
        if (made) std::filesystem::remove_all(path);
    }
};

std::vector<std::string> GameEnvironment(const std::string& display, const char* lockDir) {
    return {"DISPLAY=" + display, "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=/dev/null",
            std::string("XDG_RUNTIME_DIR=") + lockDir, "SDL_VIDEODRIVER=x11"};
}

// The start-up alone, several times over: the median and the fastest.
void TimeStarts(const std::string& program, const std::string& display, int count,
                double* median, double* fastest) {
    std::vector<double> times;
    LockFolder lock;
    Display* x = XOpenDisplay(display.c_str());
    if (x && lock.made) {
        XSetErrorHandler(IgnoreXErrors);
        for (int i = 0; i < count; ++i) {
            auto start = Clock::now();
            pid_t pid = Spawn({program}, GameEnvironment(display, lock.path));
            Window w = 0;
            double t = AwaitTitle(x, pid, start, &w);
            Stop(pid);
            if (t >= 0) times.push_back(t);
        }
    }
    if (x) XCloseDisplay(x);
    std::sort(times.begin(), times.end());
    *median = times.empty() ? -1 : times[times.size() / 2];
    *fastest = times.empty() ? -1 : times.front();
}

struct GameRun {
    bool ok = false;
    double firstTitleSeconds = -1;
    long peakKb = -1;
};

// The three scenes of a game on its title, each measured in turn by
// measure(scene, during), during(start) being what to do meanwhile.
template <class Measure>
void PlayScenes(const Keys& keys, double seconds, Measure measure) {
    auto none = [](Clock::time_point) {};
    measure("title, music playing", none);

    // Nine ships: the battle lasts well beyond the measuring period.
    keys.Press("space");
    Pause(0.3);
    keys.Press("9");
    Pause(0.2);
    keys.Press("y");
    Pause(1.5);  // the select music ends with the scene; tails die away
    measure("still placement board", none);

    // Place the nine ships along the first row, then shoot: the player's
    // ripple, the computer's, and the outcomes between them.
    for (int i = 0; i < 9; ++i) {
        keys.Press("v");
        keys.Press("Right");
    }
    Pause(1.0);
    auto firing = [&](Clock::time_point begin) {
        int shot = 0;
        while (SecondsSince(begin) < seconds - 1.0) {
            keys.Press("space");
            keys.Press(shot % 2 ? "Right" : "Down");
            keys.Press("x");
            ++shot;
            Pause(0.8);
        }
    };
    measure("battle, shots rippling", firing);
}

// Escape, and the game's end waited for (then forced).
void Quit(const Keys& keys, pid_t pid) {
    keys.Press("Escape");
    int status = 0;
    for (int i = 0; i < 100 && waitpid(pid, &status, WNOHANG) != pid; ++i) Pause(0.05);
    if (kill(pid, 0) == 0) Stop(pid);
}

// One game from exec to Escape, the three scenes measured in turn.
GameRun PlayOnce(const std::string& program, const std::string& display, bool fullscreen,
             double seconds) {
    GameRun run;
    LockFolder lock;
    if (!lock.made) return run;
    Display* x = XOpenDisplay(display.c_str());
    if (!x) return run;
    XSetErrorHandler(IgnoreXErrors);

    auto start = Clock::now();
    pid_t pid = Spawn({program}, GameEnvironment(display, lock.path));
    Window w = 0;
    run.firstTitleSeconds = AwaitTitle(x, pid, start, &w);
    if (run.firstTitleSeconds < 0) {
        std::fprintf(stderr, "no title picture within 20 s\n");
        Stop(pid);
        XCloseDisplay(x);
        return run;
    }
    const char* mode = fullscreen ? "fullscreen" : "windowed";
    Keys keys{display, w};
    Pause(1.0);  // the title's music under way, the SoundFont loaded
    if (fullscreen) {
        keys.Press("F4");
        Pause(1.0);
    }
    PlayScenes(keys, seconds, [&](const char* scene, auto during) {
        PrintCost(mode, scene, MeasureCpu(pid, seconds, during));
    });

    run.peakKb = StatusKb(pid, "VmHWM:");
    Quit(keys, pid);
    XCloseDisplay(x);
    run.ok = true;
    return run;
}

// ---- Side by side: the Linux and the Windows program -------------------------

// CPU seconds so far of the whole process (every thread, those ended too).
double ProcessSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) stime = std::stoull(field);
    }
    return (double)(utime + stime) / (double)sysconf(_SC_CLK_TCK);
}

// Every Wine process of the prefix (Wine's programs and wineserver, found by
// their executable and their WINEPREFIX): name and CPU seconds by pid.
std::map<pid_t, ThreadTimes> PrefixProcesses(const std::string& winePrefix) {
    std::map<pid_t, ThreadTimes> found;
    const std::string wanted = "WINEPREFIX=" + winePrefix;
    DIR* d = opendir("/proc");
    if (!d) return found;
    while (dirent* e = readdir(d)) {
        pid_t pid = std::atoi(e->d_name);
        if (pid <= 0) continue;
        std::string dir = std::string("/proc/") + e->d_name;
        std::error_code error;
        std::string exe = std::filesystem::read_symlink(dir + "/exe", error).string();
        if (error || exe.find("/wine") == std::string::npos) continue;
        std::ifstream environ(dir + "/environ");
        std::string entry;
        bool ours = false;
        while (!ours && std::getline(environ, entry, '\0')) ours = entry == wanted;
        if (!ours) continue;
        ThreadTimes t;
        std::ifstream comm(dir + "/comm");
        std::getline(comm, t.name);
        t.seconds = ProcessSeconds(pid);
        found[pid] = t;
    }
    closedir(d);
    return found;
}

struct Figures {
    double fps = -1;        // over the period (Linux) or the mean of Wine's lines in it
    double fpsHighest = -1; // the highest of Wine's lines
    double cpu = 0;         // % of one core
    std::string parts;      // the Wine processes that used any
};

// Wine's frame rates of Direct3D's presents in the text ("...trace:fps:
// wined3d... @ approx 59.99fps"; its GL layer writes lines of its own).
std::vector<double> WineRates(const std::string& text) {
    std::vector<double> rates;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find("trace:fps:wined3d") == std::string::npos) continue;
        size_t at = line.find("approx ");
        if (at != std::string::npos) rates.push_back(std::atof(line.c_str() + at + 7));
    }
    return rates;
}

std::string TextFrom(const std::string& path, std::streamoff offset) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(offset);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::streamoff FileSize(const std::string& path) {
    std::error_code error;
    auto size = std::filesystem::file_size(path, error);
    return error ? 0 : (std::streamoff)size;
}

// A program run windowed for the side-by-side figures.
struct Subject {
    std::string label;
    bool wine = false;
    std::string program;
};

std::string WineDir() { return TIDEMARK_BENCH_WINE_DIR; }

// bash running `script` in the benchmark's prefix environment, with "$2" the
// argument.
std::vector<std::string> InPrefix(const std::string& script, const std::string& argument = "") {
    return {"bash", "-c", "source \"$0\" \"$1\" && " + script, TIDEMARK_WINE_PREFIX_SCRIPT,
            WineDir(), argument};
}

int RunAndWait(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    pid_t pid = Spawn(args, env);
    int status = 0;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The prefix made (once), its wineserver kept running and Wine's services
// started, so that the game starts as in the Windows tests.
bool StartWine(const std::string& display) {
    std::vector<std::string> env = {"DISPLAY=" + display};
    if (RunAndWait({"bash", TIDEMARK_WINE_PREFIX_SCRIPT, WineDir()}, env) != 0) return false;
    RunAndWait(InPrefix("wineserver -p"), env);
    return RunAndWait(InPrefix("wine cmd /c exit"), env) == 0;
}

void StopWine(const std::string& display) { RunAndWait(InPrefix("wineserver -k"), {"DISPLAY=" + display}); }

// The windowed game's three scenes: frames per second and CPU of each.
std::vector<Figures> PlaySideBySide(const Subject& subject, const std::string& display,
                                    double seconds) {
    std::vector<Figures> figures;
    LockFolder lock;
    Display* x = XOpenDisplay(display.c_str());
    if (!x || !lock.made) {
        if (x) XCloseDisplay(x);
        return figures;
    }
    XSetErrorHandler(IgnoreXErrors);

    // The Linux game counts its presents into this memory.
    int sharedFd = subject.wine ? -1 : memfd_create("idle_cost_frames", 0);
    volatile uint64_t* presents = nullptr;
    if (sharedFd >= 0 && ftruncate(sharedFd, sizeof(uint64_t)) == 0) {
        void* shared = mmap(nullptr, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, sharedFd, 0);
        if (shared != MAP_FAILED) presents = static_cast<volatile uint64_t*>(shared);
    }
    std::string log = std::string(lock.path) + "/wine.log";
    pid_t pid = -1;
    if (subject.wine)
        pid = Spawn(InPrefix("export WINEDEBUG=-all,+fps && cd \"$(dirname \"$2\")\" && exec wine \"$2\"",
                             subject.program),
                    {"DISPLAY=" + display}, -1, log);
    else
        pid = Spawn({subject.program}, GameEnvironment(display, lock.path), -1, "", sharedFd);

    Window w = 0;
    if (AwaitTitle(x, pid, Clock::now(), &w) < 0 || (!subject.wine && !presents)) {
        std::fprintf(stderr, "%s: no title picture within 20 s, or no frame counter\n",
                     subject.program.c_str());
        Stop(pid);
    } else {
        Keys keys{display, w};
        Pause(1.0);
        PlayScenes(keys, seconds, [&](const char*, auto during) {
            Figures f;
            std::streamoff logAt = FileSize(log);
            uint64_t framesBefore = presents ? *presents : 0;
            auto wineBefore = PrefixProcesses(std::string(WineDir()) + "/prefix");
            double linuxBefore = subject.wine ? 0 : ProcessSeconds(pid);
            auto start = Clock::now();
            during(start);
            double left = seconds - SecondsSince(start);
            if (left > 0) Pause(left);
            double wall = SecondsSince(start);
            if (subject.wine) {
                std::vector<double> rates = WineRates(TextFrom(log, logAt));
                double sum = 0;
                for (double r : rates) {
                    sum += r;
                    f.fpsHighest = std::max(f.fpsHighest, r);
                }
                if (!rates.empty()) f.fps = sum / rates.size();
                std::map<std::string, double> byName;
                for (auto& [p, t] : PrefixProcesses(std::string(WineDir()) + "/prefix")) {
                    double used = t.seconds - (wineBefore.count(p) ? wineBefore[p].seconds : 0.0);
                    f.cpu += 100.0 * used / wall;
                    if (used > 0) byName[t.name] += 100.0 * used / wall;
                }
                for (auto& [name, share] : byName) {
                    char part[96];
                    std::snprintf(part, sizeof part, "%s%s %.1f", f.parts.empty() ? "" : ", ",
                                  name.c_str(), share);
                    f.parts += part;
                }
            } else {
                f.fps = (double)(*presents - framesBefore) / wall;
                f.cpu = 100.0 * (ProcessSeconds(pid) - linuxBefore) / wall;
            }
            figures.push_back(f);
        });
        Quit(keys, pid);
    }
    if (presents) munmap(const_cast<uint64_t*>(presents), sizeof(uint64_t));
    if (sharedFd >= 0) close(sharedFd);
    XCloseDisplay(x);
    return figures;
}

void PrintSideBySide(const std::vector<Subject>& subjects,
                     const std::vector<std::vector<Figures>>& figures, double seconds) {
    const char* scenes[] = {"title, music playing", "still placement board", "battle, shots rippling"};
    std::printf("\nside by side, windowed, %.0f s per scene: frames per second (Wine: the mean of its "
                "figures, the highest in brackets) and CPU in %% of one core (Linux: the process; "
                "Windows: every Wine process of the prefix)\n", seconds);
    for (size_t i = 0; i < subjects.size(); ++i) {
        std::printf("%s\n", subjects[i].label.c_str());
        for (size_t s = 0; s < figures[i].size() && s < 3; ++s) {
            const Figures& f = figures[i][s];
            char fps[48];
            if (f.fps < 0) std::snprintf(fps, sizeof fps, "-");
            else if (f.fpsHighest >= 0) std::snprintf(fps, sizeof fps, "%.1f (%.1f)", f.fps, f.fpsHighest);
            else std::snprintf(fps, sizeof fps, "%.1f", f.fps);
            std::printf("  %-24s %-14s fps  CPU %7.2f%%%s%s%s\n", scenes[s], fps, f.cpu,
                        f.parts.empty() ? "" : "  (", f.parts.c_str(), f.parts.empty() ? "" : ")");
        }
        if (figures[i].empty()) std::printf("  not measured\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 10.0;
    std::vector<std::string> programs, windowsPrograms;
    bool secondsRead = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.rfind("--windows=", 0) == 0) windowsPrograms.push_back(arg.substr(10));
        else if (!secondsRead && programs.empty()) {
            seconds = std::atof(arg.c_str());
            secondsRead = true;
        } else programs.push_back(arg);
    }
    if (seconds <= 1.5) seconds = 10.0;
    if (programs.empty()) programs.emplace_back(TIDEMARK_PROGRAM);
    if (windowsPrograms.empty() && std::filesystem::exists(TIDEMARK_WINDOWS_PROGRAM))
        windowsPrograms.emplace_back(TIDEMARK_WINDOWS_PROGRAM);
    Server server = StartXvfb();
    if (server.display.empty()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        Stop(server.pid);
        return 1;
    }
    int failed = 0;
    for (const std::string& program : programs) {
        std::printf("%s\nXvfb %s, 1920 x 1080; %.0f s per scene; CPU in %% of one core\n",
                    program.c_str(), server.display.c_str(), seconds);
        for (bool fullscreen : {false, true}) {
            GameRun run = PlayOnce(program, server.display, fullscreen, seconds);
            if (!run.ok) {
                ++failed;
                continue;
            }
            const char* mode = fullscreen ? "fullscreen" : "windowed";
            std::printf("%-10s exec to first title picture %.0f ms; peak RSS %.1f MB\n", mode,
                        run.firstTitleSeconds * 1000.0, (double)run.peakKb / 1024.0);
            std::fflush(stdout);
        }
    }
    for (const std::string& program : programs) {
        double median = -1, fastest = -1;
        TimeStarts(program, server.display, 9, &median, &fastest);
        std::printf("%s\n           exec to first title picture over 9 starts: median %.0f ms, "
                    "fastest %.0f ms\n",
                    program.c_str(), median * 1000.0, fastest * 1000.0);
    }

    std::vector<Subject> subjects = {{std::string("Linux ") + TIDEMARK_FRAME_COUNT_PROBE, false,
                                      TIDEMARK_FRAME_COUNT_PROBE}};
    bool wine = !windowsPrograms.empty() && StartWine(server.display);
    if (!windowsPrograms.empty() && !wine) {
        std::fprintf(stderr, "the Wine prefix %s could not be made or started\n", WineDir().c_str());
        ++failed;
    }
    if (wine)
        for (const std::string& exe : windowsPrograms)
            subjects.push_back({"Windows " + exe + " under Wine", true, exe});
    if (windowsPrograms.empty())
        std::printf("\n(no Windows row: build-windows/app/tidemark.exe is not built and no "
                    "--windows=EXE is given)\n");
    std::vector<std::vector<Figures>> figures;
    for (const Subject& subject : subjects) {
        figures.push_back(PlaySideBySide(subject, server.display, seconds));
        if (figures.back().empty()) ++failed;
    }
    PrintSideBySide(subjects, figures, seconds);
    if (wine) StopWine(server.display);
    Stop(server.pid);
    return failed ? 1 : 0;
}
