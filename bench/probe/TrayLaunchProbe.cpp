// tray-launch-probe: starts one program and measures what its start costs a tray utility.
//
//   tray-launch-probe [--settle-ms N] [--timeout-ms N] [--icon-class NAME] -- COMMAND [ARGS...]
//
// It starts COMMAND (for a Windows program: the Wine loader and the .exe) and watches the X
// display for the moment its tray icon is docked: the tray host (trayer) reparents the icon's X
// window, whose class is Wine's desktop process "explorer.exe", into itself and maps it there.
// Watching X events instead of polling gives the moment to within the event's delivery time, and
// icons left by earlier runs are ignored, since only a reparenting that happens after the start
// counts. After the icon is docked it waits --settle-ms (default 1200: two tooltip rewrites),
// reads the process's peak resident size (VmHWM of /proc/PID/status, kept by the kernel since
// the program's exec), ends the process with SIGTERM (SIGKILL after a second) and prints one line
//
//   dock_ms=123.456 cpu_ms=98.765 peak_kb=12345 rss_kb=12000
//
// The line also gives cpu_ms, the CPU time all the program's threads had used when the icon
// docked (from /proc/PID/task/*/schedstat, in nanoseconds): on a busy machine the wall-clock time
// swings with the load, the work done to get there much less.
//
// On failure (no icon within --timeout-ms, default 30000, or no display) it prints a reason to
// standard error and exits with 1. It ends only the process it started.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

struct ProbeOptions {
    long settleMs = 1200;
    long timeoutMs = 30000;
    const char* iconClass = "explorer.exe";
    char** command = nullptr;
};

double NowMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

bool ParseOptions(int argc, char** argv, ProbeOptions* options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--" && i + 1 < argc) {
            options->command = argv + i + 1;
            return true;
        }
        if (i + 1 >= argc) return false;
        if (arg == "--settle-ms") options->settleMs = std::atol(argv[++i]);
        else if (arg == "--timeout-ms") options->timeoutMs = std::atol(argv[++i]);
        else if (arg == "--icon-class") options->iconClass = argv[++i];
        else return false;
    }
    return false;
}

// X errors are expected here: a window we look at may be gone before we ask about it.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

bool HasClass(Display* display, Window window, const char* className) {
    XClassHint hint = {};
    if (!XGetClassHint(display, window, &hint)) return false;
    const bool matches = (hint.res_class && std::strcmp(hint.res_class, className) == 0) ||
                         (hint.res_name && std::strcmp(hint.res_name, className) == 0);
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return matches;
}

bool IsMappedAndVisible(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// "VmHWM:   12345 kB" and friends from /proc/PID/status; -1 when absent.
long ReadStatusKb(pid_t pid, const char* field) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/status", static_cast<int>(pid));
    FILE* status = std::fopen(path, "r");
    if (!status) return -1;
    long value = -1;
    char line[256];
    const size_t fieldLength = std::strlen(field);
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, field, fieldLength) == 0 && line[fieldLength] == ':') {
            value = std::atol(line + fieldLength + 1);
            break;
        }
    }
    std::fclose(status);
    return value;
}

// CPU time used so far by every thread of the process (ms); -1 when unreadable.
double ReadProcessCpuMs(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/task", static_cast<int>(pid));
    DIR* tasks = opendir(path);
    if (!tasks) return -1;
    double totalNs = 0;
    while (const dirent* task = readdir(tasks)) {
        if (task->d_name[0] == '.') continue;
        char statPath[sizeof path + sizeof task->d_name + 16];
        std::snprintf(statPath, sizeof statPath, "%s/%s/schedstat", path, task->d_name);
        if (FILE* stat = std::fopen(statPath, "r")) {
            unsigned long long runNs = 0;
            if (std::fscanf(stat, "%llu", &runNs) == 1) totalNs += static_cast<double>(runNs);
            std::fclose(stat);
        }
    }
    closedir(tasks);
    return totalNs / 1e6;
}

void EndChild(pid_t child) {
    kill(child, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(child, nullptr, WNOHANG) == child) return;
        usleep(10000);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

// Waits until a window of the icon class, reparented away from the root after the start, is
// viewable. Returns the time it became so, or a negative value on timeout or child exit.
double WaitForDockedIcon(Display* display, pid_t child, double deadlineMs, const char* iconClass) {
    const Window root = DefaultRootWindow(display);
    Window candidate = 0;
    while (true) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == ReparentNotify && event.xreparent.event == root &&
                event.xreparent.parent != root && HasClass(display, event.xreparent.window, iconClass)) {
                candidate = event.xreparent.window;
                XSelectInput(display, candidate, StructureNotifyMask);
                XSync(display, False);
                if (IsMappedAndVisible(display, candidate)) return NowMs();
            } else if (event.type == MapNotify && candidate != 0 && event.xmap.window == candidate) {
                if (IsMappedAndVisible(display, candidate)) return NowMs();
            }
        }
        const double now = NowMs();
        if (now >= deadlineMs || waitpid(child, nullptr, WNOHANG) == child) return -1;
        pollfd connection = {ConnectionNumber(display), POLLIN, 0};
        const double left = deadlineMs - now;
        poll(&connection, 1, left < 50 ? static_cast<int>(left) + 1 : 50);
    }
}

}  // namespace

int main(int argc, char** argv) {
    ProbeOptions options;
    if (!ParseOptions(argc, argv, &options)) {
        std::fprintf(stderr,
                     "usage: %s [--settle-ms N] [--timeout-ms N] [--icon-class NAME] -- COMMAND [ARGS...]\n",
                     argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "tray-launch-probe: cannot open the X display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreXError);
    // Reparenting of the root's children is reported to the root: the icon leaving it for the tray.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const double startMs = NowMs();
    const pid_t child = fork();
    if (child < 0) {
        std::fprintf(stderr, "tray-launch-probe: fork: %s\n", std::strerror(errno));
        return 1;
    }
    if (child == 0) {
        execvp(options.command[0], options.command);
        std::fprintf(stderr, "tray-launch-probe: %s: %s\n", options.command[0], std::strerror(errno));
        _exit(127);
    }

    const double dockedMs = WaitForDockedIcon(
        display, child, startMs + static_cast<double>(options.timeoutMs), options.iconClass);
    if (dockedMs < 0) {
        std::fprintf(stderr, "tray-launch-probe: no tray icon docked within %ld ms\n", options.timeoutMs);
        EndChild(child);
        XCloseDisplay(display);
        return 1;
    }
    const double cpuMs = ReadProcessCpuMs(child);
    usleep(static_cast<useconds_t>(options.settleMs) * 1000);
    const long peakKb = ReadStatusKb(child, "VmHWM");
    const long rssKb = ReadStatusKb(child, "VmRSS");
    EndChild(child);
    XCloseDisplay(display);
    std::printf("dock_ms=%.3f cpu_ms=%.3f peak_kb=%ld rss_kb=%ld\n", dockedMs - startMs, cpuMs, peakKb,
                rssKb);
    return peakKb < 0 ? 1 : 0;
}
