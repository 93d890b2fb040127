/*
 * In AddressSanitizer builds, gives the leak checker its suppressions and options and pins the
 * listed libraries in memory; in other builds the one remaining function does nothing.
 */
#include "engine/sdl/LeakCheck.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

#include <initializer_list>

// The sanitizer runtime finds this hook by its exact name, hence the C linkage.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libX11.so\n"
           "leak:libXext.so\n"
           "leak:libXcursor.so\n"
           "leak:libXi.so\n"
           "leak:libXrandr.so\n"
           "leak:libXss.so\n"
           "leak:libxcb.so\n"
           "leak:libGL.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libglapi.so\n"
           "leak:swrast_dri.so\n";
}

// The list of suppressions that matched would otherwise end every run's output.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

namespace Quillmere::Engine::Sdl::LeakCheck {

void KeepSystemLibrariesLoaded() {
#if defined(__SANITIZE_ADDRESS__)
    // The static's initialiser runs the loop on the first call and not again. Results of dlopen
    // are ignored, so a library that is not installed is passed over.
    static const bool done = [] {
        for (const char* library : {"libX11.so.6", "libXext.so.6", "libXcursor.so.1", "libXi.so.6", "libXrandr.so.2",
                 "libXss.so.1", "libXfixes.so.3", "libxcb.so.1", "libGL.so.1", "libGLX_mesa.so.0",
                 "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            dlopen(library, RTLD_NOW | RTLD_NODELETE);
        return true;
    }();
    (void)done;
#endif
}

} // namespace Quillmere::Engine::Sdl::LeakCheck
