// xfenster close|minimise|restore|shown WINDOW
//
// What a window manager would do to a top-level window, for X servers that
// run without one:
//   close     sends the close request (a WM_DELETE_WINDOW client message), as
//             the title bar's close button does
//   minimise  unmaps the window and marks it iconic, as minimising does
//   restore   maps it again and marks it normal
//   shown     exit status 0 if the window is mapped and viewable, 1 if not
//   outer     prints the window's outer place and size on the screen,
//             "X Y WIDTH HEIGHT": its frame's where a window manager framed
//             it (the ancestor just below the root), else its own
//   wm        (WINDOW: 0) exit status 0 once a window manager runs on the
//             display (it has announced itself on the root window), 1 if not
//   destroy   destroys the window, with no close request before (as a
//             careless window manager or another client may)
//   workarea  (WINDOW: a height) announces a work area of the screen's
//             width and that height on the root window, as a window manager
//             with a panel at the bottom does
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void SetWmState(Display* d, Window w, long state) {
    const Atom wmState = XInternAtom(d, "WM_STATE", False);
    long data[2] = {state, None};
    XChangeProperty(d, w, wmState, wmState, 32, PropModeReplace, reinterpret_cast<unsigned char*>(data), 2);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: xfenster close|minimise|restore|shown|outer|destroy WINDOW | wm 0 | workarea HEIGHT\n");
        return 2;
    }
    char* end = nullptr;
    const unsigned long id = std::strtoul(argv[2], &end, 0);
    if (end == argv[2] || *end != '\0') {
        std::fprintf(stderr, "xfenster: %s: not a window id\n", argv[2]);
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) {
        std::fprintf(stderr, "xfenster: cannot open the display\n");
        return 2;
    }
    const Window w = static_cast<Window>(id);
    int status = 0;
    if (std::strcmp(argv[1], "close") == 0) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, w, False, NoEventMask, &e);
    } else if (std::strcmp(argv[1], "minimise") == 0) {
        SetWmState(d, w, IconicState);
        XUnmapWindow(d, w);
    } else if (std::strcmp(argv[1], "restore") == 0) {
        SetWmState(d, w, NormalState);
        XMapWindow(d, w);
    } else if (std::strcmp(argv[1], "shown") == 0) {
        XWindowAttributes a{};
        status = (XGetWindowAttributes(d, w, &a) != 0 && a.map_state == IsViewable) ? 0 : 1;
    } else if (std::strcmp(argv[1], "outer") == 0) {
        Window top = w, root = 0, parent = 0, *children = nullptr;
        unsigned int n = 0;
        while (XQueryTree(d, top, &root, &parent, &children, &n) != 0) {
            if (children != nullptr) XFree(children);
            if (parent == root || parent == 0) break;
            top = parent;
        }
        XWindowAttributes a{};
        int x = 0, y = 0;
        Window child = 0;
        if (XGetWindowAttributes(d, top, &a) != 0 && XTranslateCoordinates(d, top, a.root, 0, 0, &x, &y, &child)) {
            std::printf("%d %d %d %d\n", x - a.border_width, y - a.border_width, a.width + 2 * a.border_width,
                        a.height + 2 * a.border_width);
        } else {
            status = 1;
        }
    } else if (std::strcmp(argv[1], "wm") == 0) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
        status = (XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &items,
                                     &after, &data) == Success &&
                  items == 1)
                     ? 0
                     : 1;
        if (data != nullptr) XFree(data);
    } else if (std::strcmp(argv[1], "workarea") == 0) {
        long area[4] = {0, 0, DisplayWidth(d, DefaultScreen(d)), static_cast<long>(id)};
        XChangeProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_WORKAREA", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<unsigned char*>(area), 4);
    } else if (std::strcmp(argv[1], "destroy") == 0) {
        XDestroyWindow(d, w);
    } else {
        std::fprintf(stderr, "xfenster: %s: unknown command\n", argv[1]);
        status = 2;
    }
    XSync(d, False);
    XCloseDisplay(d);
    return status;
}
