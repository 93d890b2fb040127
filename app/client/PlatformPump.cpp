/*
 * Background results are drained before the platform's own update, on each frame.
 */
#include "app/client/PlatformPump.h"

#include "platform/MainThreadDispatcher.h"
#include "platform/PlatformServices.h"

namespace Quillmere::App {

void PlatformPump::Update(float dt) {
    dispatcher.Drain();
    platform.Update(dt);
}

} // namespace Quillmere::App
