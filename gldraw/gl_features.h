// What the current OpenGL context offers beyond OpenGL 1.x, asked of it.
#pragma once

// Framebuffer objects and blits between framebuffers (OpenGL 3.0, or the
// extension before it).
bool FramebuffersAvailable();
