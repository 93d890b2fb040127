/*
 * Opens a library and looks up its functions, keeping the latest failure as text.
 */
#include "engine/support/SharedLibrary.h"

#include <dlfcn.h>

namespace Quillmere::Engine {

SharedLibrary::SharedLibrary(const char* soname) : handle(dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {
    if (!handle) {
        // Reading dlerror() also clears it, so the one result is kept and tested.
        const char* error = dlerror();
        problem = error ? error : std::string("cannot open ") + soname;
    }
}

void* SharedLibrary::Find(const char* name) {
    if (!handle)
        return nullptr;
    void* found = dlsym(handle, name);
    if (!found)
        problem = std::string("no ") + name + " in the library";
    return found;
}

} // namespace Quillmere::Engine
