// Time from process start to the first paint of a program's first window, its resident memory
// once idle and its peak resident memory, for tolvane-download against a minimal Qt widget
// program. Runs on a bare X display (no window manager), given by DISPLAY.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Sample
{
    double firstPaintMs;
    long idleRssKiB;
    long peakRssKiB;
};

bool isPainted(Display *display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    XImage *image = XGetImage(display, window, 0, 0, unsigned(attributes.width),
        unsigned(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return false;
    // painted once the window shows more than one colour
    const unsigned long first = XGetPixel(image, 0, 0);
    bool painted = false;
    for (int y = 0; y < attributes.height && !painted; ++y)
        for (int x = 0; x < attributes.width && !painted; ++x)
            painted = XGetPixel(image, x, y) != first;
    XDestroyImage(image);
    return painted;
}

// field: "VmRSS:" for the resident memory now, "VmHWM:" for its peak so far
long residentKiB(pid_t pid, const std::string &field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(field.size()));
    }
    return -1;
}

std::optional<Sample> measure(Display *display, const char *program, const char *folder)
{
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, True);

    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder) != 0)
            _exit(127);
        execl(program, program, static_cast<char *>(nullptr));
        _exit(127);
    }

    std::optional<Sample> sample;
    std::vector<Window> mapped;
    while (Clock::now() - start < std::chrono::seconds(30) && !sample) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify)
                mapped.push_back(event.xmap.window);
        }
        for (const Window window : mapped) {
            if (isPainted(display, window)) {
                const std::chrono::duration<double, std::milli> elapsed = Clock::now() - start;
                sample = Sample{ elapsed.count(), 0, 0 };
                break;
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    if (sample) {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        sample->idleRssKiB = residentKiB(pid, "VmRSS:");
        sample->peakRssKiB = residentKiB(pid, "VmHWM:");
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    XSelectInput(display, DefaultRootWindow(display), NoEventMask);
    return sample;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The ratio of the medians, and the lowest and highest ratio of one run's pair, as the spread.
void printRatio(const char *figure, const char *unit, const std::vector<double> &program,
    const std::vector<double> &reference)
{
    double lowest = program[0] / reference[0];
    double highest = lowest;
    for (std::size_t run = 1; run < program.size(); ++run) {
        lowest = std::min(lowest, program[run] / reference[run]);
        highest = std::max(highest, program[run] / reference[run]);
    }
    std::printf("%s: tolvane-download %.1f %s, minimal %.1f %s, ratio %.2f (runs %.2f to %.2f)\n",
        figure, median(program), unit, median(reference), unit, median(program) / median(reference),
        lowest, highest);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4) {
        std::fprintf(
            stderr, "usage: %s TOLVANE_DOWNLOAD MINIMAL_PROGRAM WORK_FOLDER [RUNS]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 9;
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }

    std::vector<double> paint[2];
    std::vector<double> memory[2];
    std::vector<double> peak[2];
    // alternate the two programs, so that a slower phase of the machine hits both alike
    for (int run = 0; run < runs; ++run) {
        for (int which = 0; which < 2; ++which) {
            const std::optional<Sample> sample = measure(display, argv[1 + which], argv[3]);
            if (!sample) {
                std::fprintf(stderr, "%s showed no window\n", argv[1 + which]);
                return 1;
            }
            paint[which].push_back(sample->firstPaintMs);
            memory[which].push_back(double(sample->idleRssKiB));
            peak[which].push_back(double(sample->peakRssKiB));
        }
    }
    XCloseDisplay(display);

    printRatio("start to first paint", "ms", paint[0], paint[1]);
    printRatio("idle resident memory", "KiB", memory[0], memory[1]);
    printRatio("peak resident memory", "KiB", peak[0], peak[1]);
    std::printf("(medians of %d runs each)\n", runs);
    return 0;
}
