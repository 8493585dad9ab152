// Counts the frames a window shows, for the end-to-end scripts: each buffer
// swap puts a new picture into the window, which the X server reports as
// damage to it. The count goes to a file after every frame, replaced whole
// so that a reader never sees half a number; the counter ends when the
// window goes away.
//
// Usage: frame_counter WINDOW FILE
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool windowGone = false;

int NoteMissingWindow(Display*, XErrorEvent* error)
{
    if (error->error_code == BadWindow || error->error_code == BadDrawable)
        windowGone = true;
    return 0;
}

bool WriteCount(const std::string& file, long count)
{
    const std::string partial = file + ".partial";
    FILE* out = fopen(partial.c_str(), "w");
    if (out == nullptr)
        return false;
    bool written = fprintf(out, "%ld\n", count) > 0;
    written = fclose(out) == 0 && written;
    return written && rename(partial.c_str(), file.c_str()) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: frame_counter WINDOW FILE\n");
        return 2;
    }
    char* end = nullptr;
    const Window window = strtoul(argv[1], &end, 0);
    const std::string file = argv[2];
    if (*argv[1] == '\0' || *end != '\0') {
        fprintf(stderr, "frame_counter: '%s' is not a window id\n", argv[1]);
        return 2;
    }

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        fprintf(stderr, "frame_counter: cannot open the display\n");
        return 1;
    }
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        fprintf(stderr, "frame_counter: the display has no DAMAGE extension\n");
        return 1;
    }
    XSetErrorHandler(NoteMissingWindow);
    XSelectInput(display, window, StructureNotifyMask);
    // Raw rectangles: one report for every drawing into the window, whether
    // or not it changed a pixel (a paused scene still draws its frames).
    XDamageCreate(display, window, XDamageReportRawRectangles);
    XSync(display, False);
    if (windowGone) {
        fprintf(stderr, "frame_counter: no window %s\n", argv[1]);
        return 1;
    }

    long frames = 0;
    if (!WriteCount(file, frames)) {
        fprintf(stderr, "frame_counter: cannot write %s\n", file.c_str());
        return 1;
    }
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == DestroyNotify)
            break;
        if (event.type != damageEvent + XDamageNotify)
            continue;
        // One swap may reach the window as several rectangles; the last one
        // of a report says that no more follow.
        if (reinterpret_cast<XDamageNotifyEvent*>(&event)->more)
            continue;
        if (!WriteCount(file, ++frames)) {
            fprintf(stderr, "frame_counter: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    XCloseDisplay(display);
    return 0;
}
