// Starts a program and times it to its first mapped top-level window of a given name, then
// reports its resident memory once it has been idle for a while.
//
//   tallyvane_startup_probe [--idle MS] [--timeout MS] NAME_PREFIX PROGRAM [ARGS...]
//
// Prints one line "map_ms=<float> cpu_ms=<float> rss_kb=<int> hwm_kb=<int> anon_kb=<int>
// file_kb=<int>" (cpu_ms: the program's CPU time up to the map) and ends the program with
// SIGKILL. The X connection and the event mask on the root window are
// set up before the program is started, so no map can be missed; without a window manager a
// top-level window is a child of the root, and its MapNotify arrives here at once.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// The window's _NET_WM_NAME (UTF-8), else its WM_NAME.
std::string windowName(Display *display, Window window)
{
    static const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    static const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    for (const Atom property : {netWmName, Atom(XA_WM_NAME)}) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char *data = nullptr;
        const int status = XGetWindowProperty(display, window, property, 0, 1024, False,
                                              property == netWmName ? utf8 : AnyPropertyType, &type,
                                              &format, &count, &after, &data);
        if (status == Success && data != nullptr && format == 8) {
            std::string name(reinterpret_cast<char *>(data), count);
            XFree(data);
            return name;
        }
        if (data != nullptr)
            XFree(data);
    }
    return {};
}

// Kilobytes of a "Key:   123 kB" line of /proc/PID/status, -1 when absent.
long statusField(pid_t pid, const char *key)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line)) {
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    }
    return -1;
}

// CPU time in milliseconds that all threads of the process have run so far, from the
// scheduler's nanosecond counters; less disturbed by other load on the machine than the wall
// clock.
double cpuMs(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR *dir = opendir(tasks.c_str());
    if (dir == nullptr)
        return -1;
    double total = 0;
    while (dirent *entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
        unsigned long long runNs = 0;
        if (schedstat >> runNs)
            total += double(runNs) / 1e6;
    }
    closedir(dir);
    return total;
}

int ignoreXErrors(Display *, XErrorEvent *)
{
    // A window may be gone before its name is read.
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    int idleMs = 2000;
    int timeoutMs = 30000;
    int arg = 1;
    while (arg + 1 < argc && std::strncmp(argv[arg], "--", 2) == 0) {
        if (std::strcmp(argv[arg], "--idle") == 0)
            idleMs = std::atoi(argv[arg + 1]);
        else if (std::strcmp(argv[arg], "--timeout") == 0)
            timeoutMs = std::atoi(argv[arg + 1]);
        else
            break;
        arg += 2;
    }
    if (argc - arg < 2) {
        std::fprintf(stderr, "usage: %s [--idle MS] [--timeout MS] NAME_PREFIX PROGRAM [ARGS...]\n",
                     argv[0]);
        return 2;
    }
    const std::string prefix = argv[arg];
    char **command = argv + arg + 1;

    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(ignoreXErrors);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const double start = nowMs();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        return 1;
    }
    if (pid == 0) {
        close(ConnectionNumber(display));
        execv(command[0], command);
        std::perror("execv");
        _exit(127);
    }

    double mapped = -1;
    double cpuAtMap = -1;
    const int fd = ConnectionNumber(display);
    while (mapped < 0) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != MapNotify || event.xmap.event != DefaultRootWindow(display))
                continue;
            const double at = nowMs();
            if (windowName(display, event.xmap.window).compare(0, prefix.size(), prefix) == 0) {
                mapped = at;
                cpuAtMap = cpuMs(pid);
                break;
            }
        }
        if (mapped >= 0)
            break;
        const double left = start + timeoutMs - nowMs();
        int status = 0;
        if (left <= 0 || waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "no window named '%s...' was mapped\n", prefix.c_str());
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return 1;
        }
        pollfd waitFor{fd, POLLIN, 0};
        poll(&waitFor, 1, int(left < 100 ? left + 1 : 100));
    }

    usleep(useconds_t(idleMs) * 1000);
    const long rss = statusField(pid, "VmRSS");
    const long hwm = statusField(pid, "VmHWM");
    const long anon = statusField(pid, "RssAnon");
    const long file = statusField(pid, "RssFile");
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    XCloseDisplay(display);

    std::printf("map_ms=%.2f cpu_ms=%.2f rss_kb=%ld hwm_kb=%ld anon_kb=%ld file_kb=%ld\n",
                mapped - start, cpuAtMap, rss, hwm, anon, file);
    return rss < 0 ? 1 : 0;
}
