// What the current OpenGL context offers beyond OpenGL 1.x, asked of it.
#pragma once

// Framebuffer objects and blits between framebuffers (OpenGL 3.0, or the
// extension before it).
bool FramebuffersAvailable();

// Mesa's software rasterizer (llvmpipe) starts a worker thread for every
// processor and wakes each of them twice a frame. This program's frames
// share little work among them, and on a machine of many processors waking
// them all costs more than they save. Asks for at most
// k_softwareRasterizerThreads of them, unless the user named a number
// (LP_NUM_THREADS). Must come before the first connection to OpenGL; other
// implementations ignore it.
const unsigned k_softwareRasterizerThreads = 8;
void LimitSoftwareRasterizerThreads(unsigned processors);
