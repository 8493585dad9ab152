// Test main for suites that draw: opens one GLUT window so that every test
// has a current OpenGL context and GLUT's bitmap fonts, and installs the
// OpenGL drawing target, as the program does once its window is open.
#include "gldraw/gl_target.h"
#include "tests/support/frame_start.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include "lsan_suppressions.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The OpenGL driver is loaded on demand and unloaded at exit, before the
// leak checker runs, which then cannot name its allocations. Pinning every
// loaded driver module keeps them named, so the suppressions can match them.
int PinDriver(struct dl_phdr_info* info, size_t, void*)
{
    const char* name = info->dlpi_name;
    if (name && (strstr(name, "_dri.so") || strstr(name, "gallium") || strstr(name, "LLVM")))
        dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

// The start of a frame as the shell clears it.
void ClearView()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

} // namespace

// Allocations the graphics stack keeps for the life of the process are not
// the program's leaks (the list is lsan.supp's).
// The leak check does not scan thread-local storage: walking the dynamic TLS
// of the dlopen'ed graphics driver crashed the check itself now and then
// under load. Nothing of ours lives in thread-local storage; what others keep
// only there is suppressed in lsan.supp.
extern "C" const char* __lsan_default_options()
{
    return "use_tls=0";
}

extern "C" const char* __lsan_default_suppressions()
{
    return LSAN_SUPPRESSIONS;
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    if (!getenv("DISPLAY")) {
        fprintf(stderr, "These tests need an X display; run them through ./test, which starts Xvfb.\n");
        return 1;
    }
    // No helper threads in the graphics stack (rasterizer workers, the shader
    // cache writer): the leak checker stops every thread at exit and can trip
    // over one that is winding down.
    setenv("LP_NUM_THREADS", "0", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(640, 480);
    glutCreateWindow("tests");
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
    InstallGlDrawTarget();
    SetFrameStart(ClearView);
    dl_iterate_phdr(PinDriver, nullptr);
    int result = RUN_ALL_TESTS();
#if defined(__SANITIZE_ADDRESS__)
    // Check for leaks now, while the graphics stack is still whole: run at
    // exit, the check's stop-the-world could crash on its half torn-down state.
    __lsan_do_leak_check();
#endif
    // The window and the display close now, while the graphics driver is
    // whole. Left to the toolkit's exit handler, they close after the
    // driver's shader compiler (loaded after that handler was registered,
    // so torn down before it runs) is gone, and the driver, drawing what is
    // still queued as the display closes, crashes a binary whose tests passed.
    glutExit();
    return result;
}
