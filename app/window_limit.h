// The largest window the OpenGL context can draw: its maximum viewport and
// renderbuffer size. Past them the software driver crashes (a 32767 x 32767
// window asks it for a colour buffer of some 2^32 bytes).
#pragma once

struct WindowSize
{
    int width = 0;
    int height = 0;
};

// The limit of the current context, per side (asked once, then kept).
WindowSize DrawableLimit();

// The size with each side brought within the limit.
WindowSize FitWithin(WindowSize size, WindowSize limit);
