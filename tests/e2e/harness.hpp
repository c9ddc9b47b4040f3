// End-to-end harness: a private display server (Xvfb, weston or a desktop), an optional
// window manager, the real bounce process, screenshots (X's or the compositor's) and input sent
// through XTest.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Every wait is for a condition, bounded by one of these. They are generous, so that they hold
// under AddressSanitizer or an emulator; a healthy run uses a small part. A bound counts only the
// time in which no task on the machine waited for a processor: load stretches it, up to desktop.
namespace bound {
constexpr auto start = 30s;     // a server, a window manager, the program's first frame, a move
constexpr auto end = 15s;       // the program's exit once it has been asked to end
constexpr auto desktop = 300s;  // a desktop's start, while it keeps working (else start)
}  // namespace bound

// Polls done() until it holds; throws "<what> within <n> s" if the bound runs out first.
void waitUntil(Clock::duration limit, const std::string& what, const std::function<bool()>& done);

// A child process in its own process group; killed with its group, and with every process it
// started, when destroyed.
class Process {
public:
    Process(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
            const std::string& outputFile = "/dev/null");
    // A process that another started and left to this one, which adopts orphans.
    explicit Process(int adopted) : pid_(adopted) {}
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool running();
    int pid() const { return pid_; }
    // Lets go of the process and of what it started, which is left running (a launcher's).
    void release() { pid_ = -1; }
    // The exit status (or 128 + signal), or nothing if it is still running after timeout.
    std::optional<int> waitExit(Clock::duration timeout);
    void kill();

private:
    int pid_ = -1;
    std::optional<int> status_;
};

// The display server under the tests, BOUNCE_DISPLAY_SERVER: "xvfb" by default; or one that
// desktop.sh starts, which manages every window itself: "weston", or the desktop "gnome",
// "kwin", "sway", "labwc" (Wayland compositors, the program on their Xwayland) or "xfce" (on
// Xvfb). On Xwayland, X has no picture of the screen: the compositor's screenshot is read (on
// weston, the program's own window), and XTest's pointer stands in for one.
const std::string& displayServer();
bool onXwayland();
// How many outputs the desktop shows side by side: sway, GNOME and KWin take them from
// BOUNCE_OUTPUTS, one word each (its mode, and its scale after a colon: "1600x1200:2 1280x1024"),
// from left to right, and give the first the focus: the program goes there.
int outputCount();
// The focused output's size in the compositor's logical units: 1280x1024, BOUNCE_OUTPUTS's, or on
// Xvfb BOUNCE_SCREEN's WIDTHxHEIGHT (a smaller screen where the program runs emulated, and every
// pixel costs).
struct Size {
    int width;
    int height;
};
Size outputSize();

// The processes whose parent is the given one, found through /proc.
struct ProcessEntry {
    int pid;
    std::string name;
};
std::vector<ProcessEntry> childrenOf(int parent);

// A fresh display of 1280x1024 on a free display number, with a client connection to it.
class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    const std::string& name() const { return name_; }
    Display* connection() const { return display_; }
    Process& server() { return *server_; }
    void closeConnection();

private:
    void connect();

    std::string name_;
    std::string runtimeDir_;
    std::unique_ptr<Process> server_;
    Display* display_ = nullptr;
};

// openbox on the given display (elsewhere the display server itself), ready once it manages
// windows: a probe window has been framed or listed among its clients. openbox finds fontconfig's
// cache cold, as on a fresh machine.
std::unique_ptr<Process> startWindowManager(VirtualDisplay& display);
// Whether the program under test gets input only under a window manager (as under Wine,
// whose windows get the keyboard focus from it): BOUNCE_NEEDS_WINDOW_MANAGER is set.
bool windowManagerRequired();

// The bounce executable under test, with its standard output and error kept in a file. The
// build's own by default; BOUNCE_EXECUTABLE names another, BOUNCE_LAUNCHER a program to run
// it through (such as Wine for bounce.exe). On a desktop, BOUNCE_DESKTOP_ENTRY names a desktop
// entry to start it from through the desktop's own launcher, as its users do.
class Bounce {
public:
    explicit Bounce(const VirtualDisplay& display, std::vector<std::string> arguments = {},
                    const std::string& displayOverride = "");
    ~Bounce();
    Bounce(const Bounce&) = delete;
    Bounce& operator=(const Bounce&) = delete;
    Process& process() { return *process_; }
    // Waits for the first frame, a white square; throws with the program's output if none.
    void waitForSquare(Display* display) const;
    std::string output() const;

private:
    void adoptLaunched(const std::string& name, const std::vector<ProcessEntry>& before);

    std::string outputFile_;
    std::unique_ptr<Process> process_;
};

// Windows whose WM_NAME is the given title, anywhere in the tree; of nested ones the innermost,
// as a frame may carry its window's title (GNOME draws frames in a client of its own).
std::vector<Window> windowsNamed(Display* display, const std::string& title);

struct Rect {
    int x;
    int y;
    int width;
    int height;
};
Rect rootGeometry(Display* display, Window window);
// The focused output's place in X's coordinates, as X's screen, which spans the outputs, shows
// it: its mode where the compositor gives X each output's own pixels (GNOME 43 and 48, KWin 6), or
// its logical size, at the one scale X has (sway, KWin 5: 1, scaling X's windows up; GNOME 50: the
// largest).
Rect focusedOutput(Display* display);

// The items of a window's list property (windows, atoms) of the given type; none if unset.
std::vector<unsigned long> listProperty(Display* display, Window window, const char* name,
                                        Atom type);

// The project's icon at the given size, as ARGB pixels row by row (as _NET_WM_ICON holds them),
// read from its PNG by netpbm's pngtopam; none where there is no PNG of that size.
std::vector<unsigned long> iconPixels(int size);

// What the desktop under test says it knows of the program's window, in its own words (through
// desktop.sh).
std::string desktopSays();

// What one screenshot shows: its size, the counts of each kind of pixel and the white
// bounding box.
struct Picture {
    int columns = 0;
    int rows = 0;
    long black = 0;
    long white = 0;
    long other = 0;
    int left = 0;
    int top = 0;
    int right = -1;  // exclusive
    int bottom = -1;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    double centreX() const { return (left + right) / 2.0; }
    double centreY() const { return (top + bottom) / 2.0; }
    bool oneFilledSquare() const
    {
        return white > 0 && white == static_cast<long>(width()) * height();
    }
};
// The screen, or on a compositor the given output of its own, counted from 1; by default the
// focused one.
Picture capture(Display* display, int output = 0);

// RGB pixels of the whole screen (or output), row by row.
std::vector<std::uint8_t> screenPixels(Display* display, int& width, int& height, int output = 0);

// Input through XTest; keys are keysyms, modifiers keysyms held around the key.
void pressKey(Display* display, unsigned long keysym, const std::vector<unsigned long>& held = {});
void keyDown(Display* display, unsigned long keysym, bool down);
void clickButton(Display* display, unsigned int button);
void buttonDown(Display* display, unsigned int button, bool down);
void movePointerToCentre(Display* display);

// Asks the window manager to close the window, as its close button does.
void requestClose(Display* display, Window window);

}  // namespace e2e
