// Key to pixels in a window under X: presses keys through XTest and watches the window's damage.
// A timed key (written "=Down") prints, as one JSON row, the milliseconds from the press to the
// first damage and to the last damage before the window has been still for QUIET_MS, that is
// until what the key changed stands on screen (-1 when nothing changed within 5 s). Untimed
// keys are pressed and waited out alike. With REGION (x,y,w,h in the window) only damage that
// touches it counts: the frames of an animation elsewhere (the header's) are left out.
//
//   lyrova-key-to-pixels WINDOW_ID QUIET_MS [--region X,Y,W,H] KEY...
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

double nowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Watch {
    Display* display;
    int eventBase;
    ::Damage damage;
    XRectangle region{0, 0, 0xffff, 0xffff};
};

bool touches(const XRectangle& a, const XRectangle& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Takes every pending damage event; true when there was any.
bool drain(Watch& d) {
    bool any = false;
    while (XPending(d.display)) {
        XEvent e;
        XNextEvent(d.display, &e);
        if (e.type != d.eventBase + XDamageNotify) continue;
        auto* n = reinterpret_cast<XDamageNotifyEvent*>(&e);
        if (touches(n->area, d.region)) any = true;
        // LYROVA_KEYS_RECTS=1 shows each damaged rectangle, to see what a frame repainted.
        if (std::getenv("LYROVA_KEYS_RECTS"))
            std::fprintf(stderr, "%.1f damage %dx%d+%d+%d\n", nowMs(), n->area.width, n->area.height, n->area.x, n->area.y);
    }
    XDamageSubtract(d.display, d.damage, None, None);
    XFlush(d.display);
    return any;
}

// Waits until no damage came for quietMs (at most limitMs); the times of the first and last damage since `from`.
std::pair<double, double> settle(Watch& d, double from, double quietMs, double limitMs) {
    double first = -1, last = -1;
    int fd = ConnectionNumber(d.display);
    for (;;) {
        double now = nowMs();
        // Until the first damage the key may still be at work: only the limit ends the wait.
        double left = last < 0 ? limitMs - (now - from) : quietMs - (now - (from + last));
        if (left <= 0 || now - from > limitMs) break;
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, static_cast<int>(left) + 1);
        if (drain(d)) {
            double at = nowMs() - from;
            if (first < 0) first = at;
            last = at;
        }
    }
    return {first, last};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s WINDOW_ID QUIET_MS KEY...\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    int eventBase = 0, errorBase = 0, testEvent = 0, testError = 0, major = 0, minor = 0;
    if (!XDamageQueryExtension(display, &eventBase, &errorBase) || !XTestQueryExtension(display, &testEvent, &testError, &major, &minor)) {
        std::fprintf(stderr, "no damage or test extension\n");
        return 1;
    }
    Window window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
    double quiet = std::atof(argv[2]);
    Watch d{display, eventBase, XDamageCreate(display, window, XDamageReportRawRectangles)};
    int first = 3;
    if (argc > 4 && std::string(argv[3]) == "--region") {
        int x = 0, y = 0, w = 0, h = 0;
        if (std::sscanf(argv[4], "%d,%d,%d,%d", &x, &y, &w, &h) != 4) return 2;
        d.region = XRectangle{static_cast<short>(x), static_cast<short>(y), static_cast<unsigned short>(w), static_cast<unsigned short>(h)};
        first = 5;
    }
    XSync(display, False);
    // Still before the first key: one damage after the start, then quiet (or nothing for a while).
    settle(d, nowMs(), quiet, quiet * 4);
    std::printf("[");
    bool firstRow = true;
    for (int i = first; i < argc; i++) {
        std::string name = argv[i];
        bool timed = !name.empty() && name[0] == '=';
        if (timed) name = name.substr(1);
        KeySym sym = XStringToKeysym(name.c_str());
        KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
        if (!code) {
            std::fprintf(stderr, "no key %s\n", name.c_str());
            return 1;
        }
        drain(d);
        double from = nowMs();
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        XFlush(display);
        auto [first, last] = settle(d, from, quiet, 5000);
        if (timed) {
            std::printf("%s[%.1f,%.1f]", firstRow ? "" : ",", first, last);
            firstRow = false;
        }
    }
    std::printf("]\n");
    XDamageDestroy(display, d.damage);
    XCloseDisplay(display);
    return 0;
}
