#pragma once
// Quiet leak checks in sanitizer builds: the X11 client libraries, Mesa's GL (which SDL loads to choose a
// window visual) and D-Bus keep a few allocations for the life of the process, which the leak checker
// would report at every exit of a windowed program. They are not ours to free.

namespace Quillmere::Engine::Sdl::LeakCheck {

// SDL opens those libraries at run time and closes them at shutdown, after which the leak checker cannot
// name them; this keeps them loaded so that the suppressions match. Does nothing outside sanitizer builds.
void KeepSystemLibrariesLoaded();

} // namespace Quillmere::Engine::Sdl::LeakCheck
