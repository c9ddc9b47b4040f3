// bounce's X11 window names its program and carries its icon from its first map, when window
// managers read them: freeglut creates the window and maps it inside glutCreateWindow, naming it
// by its title alone, so the map it asks Xlib for comes here first.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace {

// For each size, its width and height, then its ARGB pixels row by row, made at build time from
// the project's PNG icons: an array of the generated list's length, in 32-bit values.
// NOLINTNEXTLINE(modernize-avoid-c-arrays)
constexpr std::uint32_t icon[] = {
#include "bounce_icon.inc"
};

void nameProgram(Display* display, Window window)
{
    // Xlib reads the class and the entry's name, and writes none of them.
    XClassHint hint{const_cast<char*>(BOUNCE_WM_INSTANCE), const_cast<char*>(BOUNCE_WM_CLASS)};
    XSetClassHint(display, window, &hint);
    // Xlib takes 32-bit items as longs, whatever a long's size.
    static std::array<unsigned long, std::size(icon)> items;
    for (std::size_t at = 0; at < items.size(); ++at) {
        items[at] = icon[at];
    }
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(items.data()),
                    static_cast<int>(items.size()));
    // The desktop entry's name: KWin ties the window to its entry by it alone (GNOME, Xfce, sway
    // and labwc go by the class).
    XChangeProperty(display, window, XInternAtom(display, "_KDE_NET_WM_DESKTOP_FILE", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(BOUNCE_APP_ID),
                    sizeof(BOUNCE_APP_ID) - 1);
}

}  // namespace

// Xlib's own XMapWindow, reached past this one, maps the window once it is named; a window that
// already has a class is someone else's to name. Nothing here needs the C++ runtime library.
extern "C" int XMapWindow(Display* display, Window window)
{
    const auto map = reinterpret_cast<int (*)(Display*, Window)>(dlsym(RTLD_NEXT, "XMapWindow"));
    XClassHint hint{};
    if (XGetClassHint(display, window, &hint) != 0) {
        XFree(hint.res_name);
        XFree(hint.res_class);
    } else {
        nameProgram(display, window);
    }
    return map(display, window);
}
