#include "app/window_limit.h"

#include <GL/gl.h>

#include <algorithm>

namespace {

// X11 sizes are 16-bit: no larger size reaches a window anyway.
const int k_largestWindow = 32767;

// Keeps the smaller of a limit and a value the context reports, which it
// leaves at 0 for a query it does not know.
int Smaller(int limit, GLint reported) { return reported > 0 ? std::min(limit, int(reported)) : limit; }

} // namespace

WindowSize DrawableLimit()
{
    static WindowSize limit;
    if (limit.width > 0)
        return limit;
    GLint viewport[2] = {0, 0};
    GLint renderbuffer = 0;
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    // A context without renderbuffers reports an error for that query; its
    // viewport limit stands alone then.
    while (glGetError() != GL_NO_ERROR) {
    }
    limit.width = Smaller(Smaller(k_largestWindow, viewport[0]), renderbuffer);
    limit.height = Smaller(Smaller(k_largestWindow, viewport[1]), renderbuffer);
    return limit;
}

WindowSize FitWithin(WindowSize size, WindowSize limit)
{
    WindowSize fitted;
    fitted.width = std::min(size.width, limit.width);
    fitted.height = std::min(size.height, limit.height);
    return fitted;
}
