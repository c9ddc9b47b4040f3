// End-to-end: the real bounce in a real window on Xvfb (bare and under openbox), on weston's
// Xwayland or on a desktop, seen through screenshots and driven through XTest.
#include <gtest/gtest.h>

#include <X11/XF86keysym.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <thread>

#include "harness.hpp"

namespace {

using namespace e2e;

// The focused output's logical size; a picture of it at scale 2 has twice the pixels each way.
const int outputWidth = outputSize().width;
const int outputHeight = outputSize().height;
// Where the program reaches X through a layer of its own (Wine), what happens without an X
// server is that layer's doing, not the program's.
constexpr const char* xDriverOnly = "tests the X driver of the layer the program runs on";

// Whether the picture shows a square a tenth of it each way, give or take a pixel of X's.
bool squareATenthOf(const Picture& picture)
{
    const int pixel = std::max(1, picture.rows / outputHeight);
    return std::abs(picture.width() * 10 - picture.columns) <= 10 * pixel &&
           std::abs(picture.height() * 10 - picture.rows) <= 10 * pixel;
}

// A display with bounce running on it and showing its first frame, full screen.
class Running : public ::testing::Test {
protected:
    void start(bool withWindowManager, std::vector<std::string> arguments = {})
    {
        const bool managed =
            withWindowManager || windowManagerRequired() || displayServer() != "xvfb";
        if (managed) {
            wm = startWindowManager(display);
        }
        bounce = std::make_unique<Bounce>(display, std::move(arguments));
        bounce->waitForSquare(x());
        // The window may show its first frames before it fills the screen, above all under a
        // window manager or on a busy machine.
        geometryOnceFullScreen();
        // A compositor's screenshot, taken while it composites, may show part of a frame (GNOME
        // under load: 56 of the square's 102 rows once): the first whole one is kept.
        waitUntil(bound::start, "the screen showed no square a tenth of its size", [this] {
            shown = capture(x());
            return squareATenthOf(shown);
        });
        if (managed) {
            // Input goes to the window once the window manager has given it the focus, or, where
            // the manager leaves the focus to the pointer (weston), to the window under it.
            waitUntil(bound::start, "the window got no keyboard focus", [this] {
                ::Window focus = 0;
                int revert = 0;
                XGetInputFocus(x(), &focus, &revert);
                return focus == window() || focus == PointerRoot;
            });
        }
        movePointerToCentre(x());
    }
    Display* x() { return display.connection(); }
    Picture shown;  // the first picture of a square a tenth of the screen
    ::Window window()
    {
        const std::vector<Window> windows = windowsNamed(x(), "Hello World");
        return windows.empty() ? 0 : windows.front();
    }

    // The window's geometry once it spans the screen (full screen may take a moment after
    // the first frame, above all under a window manager).
    Rect geometryOnceFullScreen()
    {
        Rect geometry{};
        const Rect output = focusedOutput(x());
        waitUntil(bound::start, "the window came to span no screen", [&] {
            const ::Window shown = window();
            geometry = shown != 0 ? rootGeometry(x(), shown) : Rect{};
            // On the focused output, where the toolkit alone may leave it a little to the left
            // (by the offset of a -geometry option).
            return geometry.width == output.width && geometry.x <= output.x + 1 &&
                   geometry.x > output.x - output.width;
        });
        EXPECT_EQ(geometry.height, output.height);
        return geometry;
    }

    // Waits until the square has moved a few times: the program is still animating.
    void waitForFramesAfter(const std::string& what)
    {
        Picture last = capture(x());
        int moves = 0;
        waitUntil(bound::start, "bounce drew no new frames " + what, [&] {
            const Picture now = capture(x());
            moves += now.left != last.left || now.top != last.top ? 1 : 0;
            last = now;
            return moves >= 3;
        });
    }

    VirtualDisplay display;
    std::unique_ptr<Process> wm;
    std::unique_ptr<Bounce> bounce;
};

// The short run, for where the program is slow to run or to set up (under the sanitizers, in
// a clean system): a start, the animation up to a bounce, a key press.
using Essentials = Running;

class TheWindow : public Running, public ::testing::WithParamInterface<bool> {};

TEST_P(TheWindow, IsOneTopLevelHelloWorldWindowCoveringTheScreen)
{
    if (!GetParam() && windowManagerRequired()) {
        GTEST_SKIP() << "the program under test has no bare case";
    }
    start(GetParam());
    const Rect geometry = geometryOnceFullScreen();
    ASSERT_EQ(windowsNamed(x(), "Hello World").size(), 1U);
    EXPECT_EQ(bounce->output(), "");
    if (GetParam() || displayServer() != "xvfb") {
        waitUntil(bound::start, "the window manager made the window no full-screen one", [this] {
            const std::vector<unsigned long> state =
                listProperty(x(), window(), "_NET_WM_STATE", XA_ATOM);
            return std::count(state.begin(), state.end(),
                              XInternAtom(x(), "_NET_WM_STATE_FULLSCREEN", False)) == 1;
        });
    }
    // Without a window manager the toolkit places the window itself, one pixel off the corner;
    // through the window manager it lands exactly on it. On Xwayland the compositor places it,
    // and X's own coordinates do not say where (weston 14 leaves them at (0, 32) or (-33, -33)):
    // there the full-size frames in the window's whole picture show that it covers the screen.
    if (!onXwayland()) {
        const int slack = GetParam() ? 0 : 1;
        EXPECT_LE(std::abs(geometry.x), slack);
        EXPECT_LE(std::abs(geometry.y), slack);
    }
}

INSTANTIATE_TEST_SUITE_P(BareAndManaged, TheWindow, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "managed" : "bare");
                         });

// What each desktop says of the window once it knows it as bounce, in its own words: the desktop
// entry it ties the window to, the window's class, what its rules on the class did. The case is
// the desktop's own (KWin 5 lowers the class, labwc takes the instance for the app id): the words
// are compared without it, and the window's own class with it.
const std::map<std::string, std::vector<std::string>> knownAs = {
    {"gnome", {"'app-id': <'" BOUNCE_APP_ID ".desktop'>", "'wm-class': <'Bounce'>"}},
    {"kwin", {"Hello World: bounce Bounce of " BOUNCE_APP_ID}},
    {"sway", {R"("class":"Bounce")", R"("instance":"bounce")", R"("marks":["bounce"])"}},
    {"labwc", {"bounce: Hello World"}},
    {"xfce", {R"(WM_CLASS(STRING) = "bounce", "Bounce")", "Icon (48 x 48)"}},
};

// The sizes of the window's icon, each image of which is the project's icon of its size.
std::vector<unsigned long> iconSizes(Display* x, ::Window window)
{
    const std::vector<unsigned long> icon = listProperty(x, window, "_NET_WM_ICON", XA_CARDINAL);
    std::vector<unsigned long> sizes;
    for (std::size_t at = 0; at + 2 <= icon.size();) {
        const std::size_t end =
            std::min<std::size_t>(icon.size(), at + 2 + icon[at] * icon[at + 1]);
        const std::vector<unsigned long> image(icon.begin() + at + 2, icon.begin() + end);
        EXPECT_TRUE(image == iconPixels(static_cast<int>(icon[at])))
            << "the icon of " << icon[at] << " pixels is not bounce's";
        sizes.push_back(icon[at]);
        at = end;
    }
    return sizes;
}

// Window managers name and picture a window by what it carries when it is first mapped, and
// desktops tie it to its entry by its class. With no window manager, the map request is held as
// one holds it, and the window read then. Wine gives its X windows a class of its own.
using Identity = Running;

TEST_F(Identity, NamesItsProgramAndCarriesItsIconFromTheFirstMap)
{
    ::Window shown = 0;
    if (displayServer() == "xvfb" && !windowManagerRequired()) {
        XSelectInput(x(), DefaultRootWindow(x()), SubstructureRedirectMask);
        bounce = std::make_unique<Bounce>(display);
        XEvent event{};
        waitUntil(bound::start, "bounce asked for no window to be mapped", [&] {
            while (XPending(x()) > 0 && XNextEvent(x(), &event) == 0) {
                if (event.type == MapRequest) {
                    return true;
                }
            }
            return false;
        });
        shown = event.xmaprequest.window;
    } else {
        start(false);
        shown = window();
    }
    XClassHint hint{};
    if (!windowManagerRequired() && XGetClassHint(x(), shown, &hint) != 0) {
        EXPECT_STREQ(hint.res_name, "bounce");
        EXPECT_STREQ(hint.res_class, "Bounce");
        XFree(hint.res_name);
        XFree(hint.res_class);
    } else {
        EXPECT_TRUE(windowManagerRequired()) << "the window has no class";
    }
    const std::vector<unsigned long> sizes = iconSizes(x(), shown);
    for (const unsigned long size : {16UL, 32UL, 48UL}) {
        EXPECT_TRUE(windowManagerRequired() || std::count(sizes.begin(), sizes.end(), size) == 1)
            << "the icon has no image of " << size << " pixels";
    }
    EXPECT_FALSE(sizes.empty()) << "the window has no icon";
    std::printf("the window's icon has images of");
    for (const unsigned long size : sizes) {
        std::printf(" %lu", size);
    }
    std::printf(" pixels\n");
    if (const auto known = knownAs.find(displayServer()); known != knownAs.end()) {
        const std::string said = desktopSays();
        std::printf("%s knows the window as: %s\n", displayServer().c_str(), said.c_str());
        const auto lower = [](std::string text) {
            std::transform(text.begin(), text.end(), text.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            return text;
        };
        for (const std::string& words : known->second) {
            EXPECT_NE(lower(said).find(lower(words)), std::string::npos)
                << displayServer() << " said: " << said;
        }
    }
}

TEST_F(Essentials, ShowsOneWhiteSquareOnBlackMovingLeftDownAndBackUpUntilAKeyEndsIt)
{
    start(false);
    const Picture first = shown;
    EXPECT_EQ(first.other, 0);
    EXPECT_TRUE(first.oneFilledSquare());
    EXPECT_TRUE(squareATenthOf(first))
        << first.width() << 'x' << first.height() << " in " << first.columns << 'x' << first.rows;
    // The picture is the whole output, at its scale.
    EXPECT_EQ(first.columns % outputWidth, 0);
    EXPECT_EQ(first.rows * outputWidth, first.columns * outputHeight);

    // It falls to the bottom edge, where the screen cuts it, and comes back up from there. The
    // bounce is thousands of steps away, which an emulator on a busy machine takes long to
    // make: the wait goes on for as long as the square keeps moving. Where screenshots are slow
    // (GNOME's, on a busy machine) the frames at the bottom may be missed, and the square
    // meet the left edge and come back before one is seen: its drift shows in its leftmost place.
    Picture later = first;
    bool square = true;
    bool fell = false;
    bool bounced = false;
    int lowest = first.top;
    double leftmost = first.centreX();
    while (square && !bounced) {
        const Picture before = later;
        waitUntil(bound::start, "the square stood still before it came back from the bottom", [&] {
            later = capture(x());
            square = square && later.oneFilledSquare() && later.other == 0;
            fell = fell || later.bottom == later.rows;
            lowest = std::max(lowest, later.top);
            leftmost = std::min(leftmost, later.centreX());
            bounced = fell && later.top < lowest - 2;
            return !square || bounced || later.left != before.left || later.top != before.top;
        });
    }
    EXPECT_TRUE(square) << "a frame showed other than one white square on black";
    EXPECT_LT(leftmost, first.centreX());
    // The short run ends as users end it, here rather than in a start of its own.
    pressKey(x(), XK_q);
    EXPECT_EQ(bounce->process().waitExit(bound::end), std::optional<int>(0));
    EXPECT_EQ(bounce->output(), "");
}

// Each kind of press ends the program, with status 0.
struct Press {
    const char* name;
    std::function<void(Display*)> send;
};

void PrintTo(const Press& press, std::ostream* out)
{
    *out << press.name;
}

class EndsOn : public Running, public ::testing::WithParamInterface<Press> {};

TEST_P(EndsOn, FirstPress)
{
    start(false);
    GetParam().send(x());
    EXPECT_EQ(bounce->process().waitExit(bound::end), std::optional<int>(0));
    EXPECT_EQ(bounce->output(), "");
}

Press key(const char* name, unsigned long keysym, std::vector<unsigned long> held = {})
{
    return {name, [=](Display* d) { pressKey(d, keysym, held); }};
}

Press button(const char* name, unsigned int number)
{
    return {name, [=](Display* d) { clickButton(d, number); }};
}

std::string pressName(const ::testing::TestParamInfo<Press>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Kinds, EndsOn,
                         ::testing::Values(key("f1", XK_F1), key("arrow", XK_Left),
                                           key("shift", XK_a, {XK_Shift_L}),
                                           key("ctrl", XK_a, {XK_Control_L}),
                                           key("alt", XK_a, {XK_Alt_L}), button("leftButton", 1),
                                           button("middleButton", 2), button("rightButton", 3),
                                           button("wheelUp", 4), button("wheelDown", 5),
                                           Press{"secondPress",
                                                 [](Display* d) {
                                                     pressKey(d, XK_a);
                                                     pressKey(d, XK_b);
                                                     clickButton(d, 1);
                                                 }}),
                         pressName);

TEST_F(Running, ReleasesAloneLeaveItRunning)
{
    // Held down before the program starts, so that only the releases reach it. A key held
    // longer than the server's repeat delay repeats, and a repeat is a press, so the server
    // repeats none here: a start under Wine takes longer than the delay.
    VirtualDisplay& d = display;
    XAutoRepeatOff(d.connection());
    movePointerToCentre(d.connection());
    keyDown(d.connection(), XK_a, true);
    keyDown(d.connection(), XK_F1, true);
    buttonDown(d.connection(), 1, true);
    buttonDown(d.connection(), 3, true);
    start(false);
    keyDown(x(), XK_a, false);
    keyDown(x(), XK_F1, false);
    buttonDown(x(), 1, false);
    buttonDown(x(), 3, false);
    XSync(x(), False);
    waitForFramesAfter("after the releases");
    EXPECT_TRUE(bounce->process().running());

    pressKey(x(), XK_space);
    EXPECT_EQ(bounce->process().waitExit(bound::end), std::optional<int>(0));
}

TEST_F(Running, TakesToolkitOptionsAndIgnoresUnknownArgumentsSilently)
{
    start(false, {"-geometry", "300x200+10+10", "--no-such-option", "stray"});
    geometryOnceFullScreen();
    pressKey(x(), XK_Escape);
    EXPECT_EQ(bounce->process().waitExit(bound::end), std::optional<int>(0));
    EXPECT_EQ(bounce->output(), "");
}

TEST_F(Running, EndsWithStatusZeroWhenTheWindowManagerClosesTheWindow)
{
    if (displayServer() == "weston" || displayServer() == "sway" || displayServer() == "labwc") {
        GTEST_SKIP() << displayServer() << "'s X window manager takes no request to close a window";
    }
    start(true);
    requestClose(x(), window());
    EXPECT_EQ(bounce->process().waitExit(bound::end), std::optional<int>(0));
}

TEST_F(Running, EndsWhenTheXServerGoesAway)
{
    if (windowManagerRequired()) {
        GTEST_SKIP() << xDriverOnly;
    }
    start(false);
    display.closeConnection();
    display.server().kill();
    const std::optional<int> status = bounce->process().waitExit(bound::end);
    ASSERT_TRUE(status.has_value()) << "still running without its X server";
    EXPECT_NE(*status, 0);
}

TEST_F(Running, FillsTheFocusedOutputAndLeavesTheOthersShowing)
{
    if (outputCount() < 2) {
        GTEST_SKIP() << "the desktop shows one output";
    }
    start(false);
    for (int output = 2; output <= outputCount(); ++output) {
        const Picture other = capture(x(), output);
        EXPECT_GT(other.other * 2, static_cast<long>(other.columns) * other.rows)
            << "output " << output << " shows mostly black and white, not its background";
    }
}

TEST_F(Running, KeepsRunningUnderLoadAndStillEndsOnThePress)
{
    start(false);
    std::vector<std::unique_ptr<Process>> load;
    for (unsigned core = 0; core < std::thread::hardware_concurrency(); ++core) {
        load.push_back(
            std::make_unique<Process>(std::vector<std::string>{"sh", "-c", "while :; do :; done"},
                                      std::vector<std::string>{}));
    }
    waitForFramesAfter("with every core busy");
    EXPECT_TRUE(bounce->process().running());
    pressKey(x(), XK_Return);
    EXPECT_EQ(bounce->process().waitExit(bound::end), std::optional<int>(0));
}

TEST(NoDisplay, FailsAtOnceWithTheToolkitsMessage)
{
    if (windowManagerRequired()) {
        GTEST_SKIP() << xDriverOnly;
    }
    VirtualDisplay unused;  // only for the output file's sake; the program is sent elsewhere
    for (const std::string where : {"-", ":4095"}) {
        Bounce bounce(unused, {}, where);
        const std::optional<int> status = bounce.process().waitExit(bound::end);
        ASSERT_TRUE(status.has_value()) << where;
        EXPECT_NE(*status, 0) << where;
        EXPECT_NE(bounce.output().find("freeglut"), std::string::npos) << bounce.output();
    }
}

// Every process the suite started, and every process those started in turn, has ended: the
// suite adopts the orphans of its processes, so none can slip away by losing its parent.
class NoLeftovers : public ::testing::Environment {
public:
    void SetUp() override { prctl(PR_SET_CHILD_SUBREAPER, 1); }
    void TearDown() override
    {
        std::vector<ProcessEntry> left;
        try {
            waitUntil(bound::end, "processes were left behind", [&] {
                while (waitpid(-1, nullptr, WNOHANG) > 0) {
                }
                left = childrenOf(getpid());
                return left.empty();
            });
        } catch (const std::runtime_error& error) {
            for (const ProcessEntry& process : left) {
                ADD_FAILURE() << error.what() << ": " << process.pid << ' ' << process.name;
            }
        }
    }
};

const auto* const noLeftovers = ::testing::AddGlobalTestEnvironment(new NoLeftovers);

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // A filter that selects nothing fails the run, rather than passing it untested.
    if (::testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
        std::fprintf(stderr, "no test matches the filter\n");
        return 1;
    }
    return result;
}
