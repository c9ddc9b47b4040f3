// End-to-end harness: processes, a private X server, screenshots and XTest input.
#include "harness.hpp"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace e2e {
namespace {

// How long tasks on the machine have waited for a processor since it started, from the kernel's
// pressure stall information; zero where it keeps none.
std::chrono::microseconds cpuStalled()
{
    std::string some;
    std::getline(std::ifstream("/proc/pressure/cpu"), some);
    const std::size_t total = some.find("total=");
    return std::chrono::microseconds(total != std::string::npos ? std::stoll(some.substr(total + 6))
                                                                : 0);
}

// A limit counts only the time in which no task waited for a processor: on a loaded machine it
// stretches, up to bound::desktop.
bool pollUntil(Clock::duration limit, const std::function<bool()>& done)
{
    const auto start = Clock::now();
    const auto stalled = cpuStalled();
    while (!done()) {
        const auto waited = Clock::now() - start;
        if (waited >= limit &&
            (limit == 0s || waited >= std::max(limit, Clock::duration(bound::desktop)) ||
             waited - (cpuStalled() - stalled) >= limit)) {
            return false;
        }
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

std::vector<std::string> environmentWith(const std::string& display)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::strncmp(*entry, "DISPLAY=", 8) != 0) {
            environment.emplace_back(*entry);
        }
    }
    if (display != "-") {
        environment.push_back("DISPLAY=" + display);
    }
    return environment;
}

// Whether the window manager has framed the window or lists it among the ones it manages.
bool managed(Display* x, Window window)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    XQueryTree(x, window, &root, &parent, &children, &count);
    if (children != nullptr) {
        XFree(children);
    }
    const std::vector<unsigned long> clients = listProperty(x, root, "_NET_CLIENT_LIST", XA_WINDOW);
    return parent != root || std::find(clients.begin(), clients.end(), window) != clients.end();
}

}  // namespace

void waitUntil(Clock::duration limit, const std::string& what, const std::function<bool()>& done)
{
    const auto start = Clock::now();
    if (!pollUntil(limit, done)) {
        using std::chrono::seconds;
        const seconds allowed = std::chrono::duration_cast<seconds>(limit);
        const seconds waited = std::chrono::duration_cast<seconds>(Clock::now() - start);
        throw std::runtime_error(
            what + " within " + std::to_string(allowed.count()) + " s" +
            (waited > allowed + 1s
                 ? " (waited " + std::to_string(waited.count()) + " s: the machine was loaded)"
                 : ""));
    }
}

Process::Process(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                 const std::string& outputFile)
{
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    std::vector<char*> env;
    for (const std::string& entry : environment) {
        env.push_back(const_cast<char*>(entry.c_str()));
    }
    env.push_back(nullptr);

    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid_ == 0) {
        // Children never outlive the test process, even when it is killed.
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) {
            _exit(127);
        }
        const int out = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int in = open("/dev/null", O_RDONLY);
        dup2(in, 0);
        dup2(out, 1);
        dup2(out, 2);
        execvpe(args[0], args.data(), env.data());
        _exit(127);
    }
    setpgid(pid_, pid_);
}

Process::~Process()
{
    kill();
}

bool Process::running()
{
    return !waitExit(0s).has_value();
}

std::optional<int> Process::waitExit(Clock::duration timeout)
{
    pollUntil(timeout, [this] {
        if (status_) {
            return true;
        }
        int raw = 0;
        if (waitpid(pid_, &raw, WNOHANG) == pid_) {
            status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        }
        return status_.has_value();
    });
    return status_;
}

void Process::kill()
{
    if (pid_ <= 0) {
        return;
    }
    // What the process started goes with it, also what has left its group: held by pidfds where
    // the kernel has them, as the numbers of those that end meanwhile may go to other processes.
    std::vector<int> tree{pid_};
    std::vector<int> handles{-1};
    for (std::size_t at = 0; at < tree.size(); ++at) {
        for (const ProcessEntry& child : childrenOf(tree[at])) {
            tree.push_back(child.pid);
            handles.push_back(static_cast<int>(syscall(SYS_pidfd_open, child.pid, 0)));
        }
    }
    // An adopted process leads no group of its own.
    const auto signal = [this](int number) {
        ::kill(-pid_, number);
        if (!status_) {
            ::kill(pid_, number);
        }
    };
    if (!status_) {
        signal(SIGTERM);
        if (!waitExit(2s)) {
            signal(SIGKILL);
            waitExit(5s);
        }
    }
    signal(SIGKILL);
    for (std::size_t at = 1; at < tree.size(); ++at) {
        if (handles[at] < 0) {
            ::kill(tree[at], SIGKILL);
        } else {
            syscall(SYS_pidfd_send_signal, handles[at], SIGKILL, nullptr, 0);
            close(handles[at]);
        }
    }
    pid_ = -1;
}

std::vector<ProcessEntry> childrenOf(int parent)
{
    std::vector<ProcessEntry> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        // "pid (name) state parent ...", where the name may hold spaces and parentheses.
        std::string stat;
        std::getline(std::ifstream(entry.path() / "stat"), stat);
        const std::size_t open = stat.find('(');
        const std::size_t close = stat.rfind(')');
        std::istringstream rest(close != std::string::npos ? stat.substr(close + 1) : "");
        std::string state;
        int parentOfIt = 0;
        if (open != std::string::npos && rest >> state >> parentOfIt && parentOfIt == parent) {
            children.push_back({std::stoi(stat), stat.substr(open + 1, close - open - 1)});
        }
    }
    return children;
}

const std::string& displayServer()
{
    static const std::string server = [] {
        const char* named = std::getenv("BOUNCE_DISPLAY_SERVER");
        return std::string(named != nullptr && *named != '\0' ? named : "xvfb");
    }();
    return server;
}

bool onXwayland()
{
    return displayServer() != "xvfb" && displayServer() != "xfce";
}

namespace {
// BOUNCE_OUTPUTS's outputs, from left to right: each one's width, height and scale.
std::vector<std::array<int, 3>> outputModes()
{
    const char* outputs = std::getenv("BOUNCE_OUTPUTS");
    std::istringstream words(outputs != nullptr ? outputs : "");
    std::vector<std::array<int, 3>> modes;
    for (std::string word; words >> word;) {
        std::array<int, 3> mode{0, 0, 1};
        if (std::sscanf(word.c_str(), "%dx%d:%d", &mode[0], &mode[1], &mode[2]) < 2 ||
            std::min({mode[0], mode[1], mode[2]}) <= 0) {
            throw std::runtime_error("BOUNCE_OUTPUTS has no WIDTHxHEIGHT[:SCALE] in: " + word);
        }
        modes.push_back(mode);
    }
    return modes;
}
}  // namespace

Size outputSize()
{
    const std::vector<std::array<int, 3>> modes = outputModes();
    if (!modes.empty()) {
        return {modes.front()[0] / modes.front()[2], modes.front()[1] / modes.front()[2]};
    }
    const char* screen = std::getenv("BOUNCE_SCREEN");
    Size size{1280, 1024};
    if (screen != nullptr && displayServer() == "xvfb" &&
        std::sscanf(screen, "%dx%d", &size.width, &size.height) != 2) {
        throw std::runtime_error(std::string("BOUNCE_SCREEN is no WIDTHxHEIGHT: ") + screen);
    }
    return size;
}

int outputCount()
{
    return std::max(1, static_cast<int>(outputModes().size()));
}

Rect focusedOutput(Display* display)
{
    const std::vector<std::array<int, 3>> modes = outputModes();
    if (modes.empty()) {
        return {0, 0, outputSize().width, outputSize().height};
    }
    XWindowAttributes root{};
    XGetWindowAttributes(display, DefaultRootWindow(display), &root);
    int pixels = 0;
    int logical = 0;
    for (const auto& mode : modes) {
        pixels += mode[0];
        logical += mode[0] / mode[2];
    }
    if (root.width == pixels) {
        return {0, 0, modes.front()[0], modes.front()[1]};
    }
    const int scale = root.width / logical;
    return {0, 0, outputSize().width * scale, outputSize().height * scale};
}

namespace {
// The bounce executable under test: the build's own, or BOUNCE_EXECUTABLE.
std::string programUnderTest()
{
    const char* executable = std::getenv("BOUNCE_EXECUTABLE");
    return executable != nullptr ? executable : BOUNCE_EXECUTABLE;
}

// The runtime folder of the desktop running now, whose compositor's screenshots desktop.sh takes.
std::string desktopFolder;

// What the desktop's compositor shows, through desktop.sh, a PPM picture.
std::vector<std::uint8_t> compositorPixels(int& width, int& height, int output)
{
    const std::string command = std::string(BOUNCE_DESKTOP " ") + displayServer() + " " +
                                desktopFolder + " shot " + std::to_string(output != 0 ? output : 1);
    const std::unique_ptr<FILE, int (*)(FILE*)> shot(popen(command.c_str(), "r"), pclose);
    int depth = 0;
    std::vector<std::uint8_t> rgb;
    if (shot && std::fscanf(shot.get(), "P6 %d %d %d", &width, &height, &depth) == 3 &&
        depth == 255 && std::fgetc(shot.get()) != EOF) {
        rgb.resize(static_cast<std::size_t>(width) * height * 3);
    }
    if (rgb.empty() || std::fread(rgb.data(), 1, rgb.size(), shot.get()) != rgb.size()) {
        throw std::runtime_error(displayServer() + "'s compositor gave no screenshot");
    }
    return rgb;
}
// What a desktop has done so far: the processor time of its process group and its log's length.
// desktop.sh's own waiting (its shell and what it polls with) is no work of the desktop's.
long long desktopWork(int group, const std::string& folder)
{
    static const std::set<std::string> polling = {"grep", "sleep", "xprop", "xwininfo"};
    const std::string leader = std::to_string(group);
    long long work = 0;
    for (const auto& process : std::filesystem::directory_iterator("/proc")) {
        std::string stat;
        std::getline(std::ifstream(process.path() / "stat"), stat);
        const std::size_t name = stat.find(" ("), end = stat.rfind(')');
        if (name == std::string::npos || end == std::string::npos ||
            stat.compare(0, name, leader) == 0 ||
            polling.count(stat.substr(name + 2, end - name - 2)) != 0) {
            continue;
        }
        std::istringstream fields(stat.substr(end + 1));
        std::vector<std::string> field(std::istream_iterator<std::string>(fields), {});
        if (field.size() > 12 && field[2] == leader) {
            work += std::stoll(field[11]) + std::stoll(field[12]);
        }
    }
    std::error_code missing;
    return work + static_cast<long long>(std::filesystem::file_size(folder + "/log", missing));
}
}  // namespace

VirtualDisplay::VirtualDisplay()
{
    if (displayServer() != "xvfb") {
        // desktop.sh starts it in a private runtime folder and names its X display there.
        char runtime[] = "/tmp/bounce-desktop-XXXXXX";
        runtimeDir_ = mkdtemp(runtime);
        server_ = std::make_unique<Process>(
            std::vector<std::string>{BOUNCE_DESKTOP, displayServer(), runtimeDir_, BOUNCE_ENTRY,
                                     programUnderTest()},
            environmentWith("-"), runtimeDir_ + ".out");
        desktopFolder = runtimeDir_;
        try {
            // On a loaded machine a desktop may take minutes, but not minutes without work.
            long long work = -1;
            auto worked = Clock::now();
            waitUntil(bound::desktop, displayServer() + " was not ready", [&] {
                std::getline(std::ifstream(runtimeDir_ + "/display"), name_);
                if (!server_->running()) {
                    throw std::runtime_error(displayServer() + " ended");
                }
                if (const long long now = desktopWork(server_->pid(), runtimeDir_); now != work) {
                    work = now;
                    worked = Clock::now();
                } else if (name_.empty() && Clock::now() - worked > bound::start) {
                    throw std::runtime_error(displayServer() +
                                             " did no work for 30 s before it was ready");
                }
                return !name_.empty();
            });
        } catch (const std::runtime_error& error) {
            std::string said = error.what();
            for (const std::string& file : {runtimeDir_ + ".out", runtimeDir_ + "/log"}) {
                std::ifstream text(file);
                said += "; " + file + ": " + std::string(std::istreambuf_iterator<char>(text), {});
            }
            // A constructor that throws has no destructor to clean up after it.
            server_.reset();
            std::filesystem::remove_all(runtimeDir_);
            std::filesystem::remove(runtimeDir_ + ".out");
            throw std::runtime_error(said);
        }
        connect();
        return;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        throw std::runtime_error("pipe failed");
    }
    server_ = std::make_unique<Process>(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                 std::to_string(outputSize().width) + "x" +
                                     std::to_string(outputSize().height) + "x24",
                                 "-nolisten", "tcp", "-noreset"},
        environmentWith("-"));
    close(fds[1]);
    std::string number;
    char ch = 0;
    while (read(fds[0], &ch, 1) == 1 && ch != '\n') {
        number += ch;
    }
    close(fds[0]);
    if (number.empty()) {
        throw std::runtime_error("Xvfb did not start");
    }
    name_ = ":" + number;
    connect();
}

void VirtualDisplay::connect()
{
    // Windows come and go while the tests look at them; a request on one that has just gone
    // fails, and the harness checks what each request returns instead.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    waitUntil(bound::start, "the X server on " + name_ + " took no connection", [this] {
        display_ = XOpenDisplay(name_.c_str());
        return display_ != nullptr;
    });
}

VirtualDisplay::~VirtualDisplay()
{
    closeConnection();
    server_.reset();
    if (!runtimeDir_.empty()) {
        std::filesystem::remove_all(runtimeDir_);
        std::filesystem::remove(runtimeDir_ + ".out");
    }
}

void VirtualDisplay::closeConnection()
{
    if (display_ != nullptr) {
        XCloseDisplay(display_);
        display_ = nullptr;
    }
}

std::unique_ptr<Process> startWindowManager(VirtualDisplay& display)
{
    std::unique_ptr<Process> wm;
    if (displayServer() == "xvfb") {
        std::vector<std::string> environment = environmentWith(display.name());
        environment.emplace_back("FONTCONFIG_FILE=" BOUNCE_COLD_FONTS);
        wm = std::make_unique<Process>(std::vector<std::string>{"openbox", "--sm-disable"},
                                       environment);
    }
    // A manager may take over the screen before it is ready to manage windows, and a map
    // request it receives in between is lost; a window mapped before it took over is never
    // asked for again: the probe is unmapped and asks again until it is listed.
    Display* x = display.connection();
    const Window probe = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 16, 16, 0, 0, 0);
    auto asked = Clock::now() - 1s;
    waitUntil(bound::start,
              (displayServer() == "xvfb" ? "openbox" : displayServer()) + " managed no window",
              [&] {
                  if (Clock::now() - asked >= 1s) {
                      XUnmapWindow(x, probe);
                      XMapWindow(x, probe);
                      XFlush(x);
                      asked = Clock::now();
                  }
                  return managed(x, probe);
              });
    XDestroyWindow(x, probe);
    XSync(x, False);
    return wm;
}

bool windowManagerRequired()
{
    return std::getenv("BOUNCE_NEEDS_WINDOW_MANAGER") != nullptr;
}

Bounce::Bounce(const VirtualDisplay& display, std::vector<std::string> arguments,
               const std::string& displayOverride)
{
    // The program under test, and what it runs through: by default the build's own bounce.
    std::vector<std::string> argv;
    // A desktop's user runs it: one of another user would draw without shared memory, in
    // frames X may show half drawn.
    const char* entry = std::getenv("BOUNCE_DESKTOP_ENTRY");
    if (displayServer() != "xvfb") {
        argv = {BOUNCE_DESKTOP, displayServer(), desktopFolder,
                entry != nullptr ? "launch" : "run"};
        if (entry != nullptr) {
            argv.emplace_back(entry);
        }
    }
    if (const char* launcher = std::getenv("BOUNCE_LAUNCHER")) {
        argv.emplace_back(launcher);
    }
    const std::filesystem::path program = programUnderTest();
    argv.push_back(program);
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    char name[] = "/tmp/bounce-e2e-XXXXXX";
    close(mkstemp(name));
    outputFile_ = name;
    std::vector<std::string> environment =
        environmentWith(displayOverride.empty() ? display.name() : displayOverride);
    // Libraries to preload into the program alone, not into the X server or the tests.
    if (const char* preload = std::getenv("BOUNCE_LD_PRELOAD")) {
        environment.push_back(std::string("LD_PRELOAD=") + preload);
    }
    const std::vector<ProcessEntry> children = childrenOf(getpid());
    process_ = std::make_unique<Process>(argv, environment, outputFile_);
    if (entry != nullptr && displayServer() != "xvfb") {
        try {
            adoptLaunched(program.filename(), children);
        } catch (const std::runtime_error&) {
            process_.reset();
            unlink(outputFile_.c_str());
            throw;
        }
    }
}

void Bounce::adoptLaunched(const std::string& name, const std::vector<ProcessEntry>& before)
{
    // The launcher hands the program to the desktop and ends; the program, left without its
    // parent, comes to the tests' process, which adopts orphans (services the desktop's bus
    // starts come too: the program is known by its name, as the kernel keeps it, and by being
    // new: an earlier test's may wait to be reaped). Where the desktop starts it through a shell
    // (sway), the shell comes, and ends with its status.
    const std::optional<int> launched = process_->waitExit(bound::start);
    if (launched != std::optional<int>(0)) {
        throw std::runtime_error(displayServer() + "'s launcher failed: " + output());
    }
    int adopted = 0;
    waitUntil(bound::start, "the launched " + name + " came to no process of the tests", [&] {
        const auto isIt = [&](const ProcessEntry& process) {
            return process.name == name.substr(0, 15);
        };
        for (const ProcessEntry& child : childrenOf(getpid())) {
            const std::vector<ProcessEntry> inner = childrenOf(child.pid);
            const bool shell = child.name == "sh" && std::any_of(inner.begin(), inner.end(), isIt);
            const bool known =
                std::any_of(before.begin(), before.end(),
                            [&](const ProcessEntry& old) { return old.pid == child.pid; });
            adopted = (isIt(child) || shell) && !known ? child.pid : adopted;
        }
        return adopted != 0;
    });
    process_->release();
    process_ = std::make_unique<Process>(adopted);
}

Bounce::~Bounce()
{
    process_.reset();
    unlink(outputFile_.c_str());
}

void Bounce::waitForSquare(Display* display) const
{
    try {
        waitUntil(bound::start, "bounce showed no white square",
                  [display] { return capture(display).white > 0; });
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(error.what() + ("; its output: " + output()));
    }
}

std::string Bounce::output() const
{
    std::ifstream in(outputFile_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<Window> windowsNamed(Display* display, const std::string& title)
{
    std::vector<Window> found;
    std::function<void(Window)> visit = [&](Window window) {
        char* name = nullptr;
        bool named = false;
        if (XFetchName(display, window, &name) != 0 && name != nullptr) {
            named = title == name;
            XFree(name);
        }
        const std::size_t before = found.size();
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, window, &root, &parent, &children, &count) != 0) {
            for (unsigned int n = 0; n < count; ++n) {
                visit(children[n]);
            }
            if (children != nullptr) {
                XFree(children);
            }
        }
        if (named && found.size() == before) {
            found.push_back(window);
        }
    };
    visit(DefaultRootWindow(display));
    return found;
}

Rect rootGeometry(Display* display, Window window)
{
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

std::vector<unsigned long> listProperty(Display* display, Window window, const char* name,
                                        Atom type)
{
    Atom actual = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1L << 20, False,
                           type, &actual, &format, &count, &remaining, &data) == Success &&
        data != nullptr) {
        // Xlib hands 32-bit items out as longs, sign-extended.
        const auto* first = reinterpret_cast<const unsigned long*>(data);
        for (const unsigned long* item = first; item != first + count; ++item) {
            items.push_back(*item & 0xffffffffUL);
        }
        XFree(data);
    }
    return items;
}

std::vector<unsigned long> iconPixels(int size)
{
    std::string png = BOUNCE_ICONS;
    for (std::size_t at = png.find("SIZE"); at != std::string::npos; at = png.find("SIZE", at)) {
        png.replace(at, 4, std::to_string(size));
    }
    const std::string command = "pngtopam -alphapam " + png + " 2>/dev/null";
    const std::unique_ptr<FILE, int (*)(FILE*)> pam(popen(command.c_str(), "r"), pclose);
    int width = 0;
    int height = 0;
    int depth = 0;
    std::vector<unsigned long> pixels;
    if (pam &&
        std::fscanf(pam.get(), "P7 WIDTH %d HEIGHT %d DEPTH %d MAXVAL 255 TUPLTYPE %*s ENDHDR",
                    &width, &height, &depth) == 3 &&
        std::fgetc(pam.get()) == '\n' && (depth == 2 || depth == 4)) {
        // Grey and alpha, or red, green, blue and alpha.
        std::vector<unsigned char> tuple(static_cast<std::size_t>(depth));
        while (std::fread(tuple.data(), 1, tuple.size(), pam.get()) == tuple.size()) {
            const unsigned long red = tuple[0];
            const unsigned long green = tuple[depth == 4 ? 1 : 0];
            const unsigned long blue = tuple[depth == 4 ? 2 : 0];
            const unsigned long alpha = tuple.back();
            pixels.push_back(alpha << 24 | red << 16 | green << 8 | blue);
        }
    }
    return pixels.size() == static_cast<std::size_t>(width) * height ? pixels
                                                                     : std::vector<unsigned long>{};
}

std::string desktopSays()
{
    const std::string command =
        std::string(BOUNCE_DESKTOP " ") + displayServer() + " " + desktopFolder + " identity 2>&1";
    const std::unique_ptr<FILE, int (*)(FILE*)> said(popen(command.c_str(), "r"), pclose);
    std::string text;
    for (int ch = 0; said && (ch = std::fgetc(said.get())) != EOF;) {
        text += static_cast<char>(ch);
    }
    return text;
}

std::vector<std::uint8_t> screenPixels(Display* display, int& width, int& height, int output)
{
    if (displayServer() != "weston" && onXwayland()) {
        return compositorPixels(width, height, output);
    }
    // Xwayland keeps no picture of its root window, only of each window: on weston the
    // program's own window is read, which spans the screen once it is full screen.
    Window shown = DefaultRootWindow(display);
    if (onXwayland()) {
        const std::vector<Window> windows = windowsNamed(display, "Hello World");
        shown = windows.empty() ? 0 : windows.front();
    }
    XWindowAttributes attributes{};
    XImage* image = nullptr;
    if (shown != 0 && XGetWindowAttributes(display, shown, &attributes) != 0 &&
        attributes.map_state == IsViewable) {
        image = XGetImage(display, shown, 0, 0, static_cast<unsigned int>(attributes.width),
                          static_cast<unsigned int>(attributes.height), AllPlanes, ZPixmap);
    }
    width = image != nullptr ? attributes.width : 0;
    height = image != nullptr ? attributes.height : 0;
    if (image == nullptr) {
        if (onXwayland()) {
            return {};
        }
        throw std::runtime_error("XGetImage read nothing from the screen");
    }
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    std::size_t at = 0;
    // 32-bit pixels, low byte first, are read directly: under an emulator a call of XGetPixel
    // for each pixel made a capture three times as long.
    const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint8_t*>(image->data) +
                          static_cast<std::ptrdiff_t>(y) * image->bytes_per_line;
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel =
                direct ? row[4 * x] | row[4 * x + 1] << 8U | row[4 * x + 2] << 16U
                       : XGetPixel(image, x, y);
            rgb[at++] = static_cast<std::uint8_t>((pixel & image->red_mask) >> 16);
            rgb[at++] = static_cast<std::uint8_t>((pixel & image->green_mask) >> 8);
            rgb[at++] = static_cast<std::uint8_t>(pixel & image->blue_mask);
        }
    }
    XDestroyImage(image);
    return rgb;
}

Picture capture(Display* display, int output)
{
    int width = 0;
    int height = 0;
    const std::vector<std::uint8_t> rgb = screenPixels(display, width, height, output);
    Picture picture;
    picture.columns = width;
    picture.rows = height;
    picture.left = width;
    picture.top = height;
    std::size_t at = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, at += 3) {
            const int sum = rgb[at] + rgb[at + 1] + rgb[at + 2];
            if (sum == 0) {
                ++picture.black;
            } else if (sum == 3 * 255) {
                ++picture.white;
                picture.left = std::min(picture.left, x);
                picture.top = std::min(picture.top, y);
                picture.right = std::max(picture.right, x + 1);
                picture.bottom = std::max(picture.bottom, y + 1);
            } else {
                ++picture.other;
            }
        }
    }
    return picture;
}

void keyDown(Display* display, unsigned long keysym, bool down)
{
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, keysym), down ? True : False, CurrentTime);
    XFlush(display);
}

void pressKey(Display* display, unsigned long keysym, const std::vector<unsigned long>& held)
{
    for (unsigned long modifier : held) {
        keyDown(display, modifier, true);
    }
    keyDown(display, keysym, true);
    keyDown(display, keysym, false);
    for (unsigned long modifier : held) {
        keyDown(display, modifier, false);
    }
}

void buttonDown(Display* display, unsigned int button, bool down)
{
    XTestFakeButtonEvent(display, button, down ? True : False, CurrentTime);
    XFlush(display);
}

void clickButton(Display* display, unsigned int button)
{
    buttonDown(display, button, true);
    buttonDown(display, button, false);
}

void movePointerToCentre(Display* display)
{
    XTestFakeMotionEvent(display, DefaultScreen(display), DisplayWidth(display, 0) / 2,
                         DisplayHeight(display, 0) / 2, CurrentTime);
    XFlush(display);
}

void requestClose(Display* display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_CLOSE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = 2;  // a request from a pager or taskbar, honoured at once
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}

}  // namespace e2e
