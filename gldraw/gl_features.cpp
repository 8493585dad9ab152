/*
 * Detects framebuffer support from the context's version and extension strings, and caps
 * llvmpipe's threads through the environment.
 */
#include "gldraw/gl_features.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

bool FramebuffersAvailable()
{
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    int major = 0;
    // Parsing stops at the dot: "2.1" gives 2, so the extension list decides.
    if (version && sscanf(version, "%d", &major) == 1 && major >= 3)
        return true;
    return extensions && strstr(extensions, "GL_ARB_framebuffer_object") != nullptr;
}

void LimitSoftwareRasterizerThreads(unsigned processors)
{
    // The final 0 keeps a value already in the environment.
    if (processors > k_softwareRasterizerThreads)
        setenv("LP_NUM_THREADS", std::to_string(k_softwareRasterizerThreads).c_str(), 0);
}
