/*
 * Drains the main-thread queue once per Update, whatever the frame time.
 */
#include "platform/DispatcherPump.h"

#include "platform/MainThreadDispatcher.h"

namespace Quillmere::Platform {

void DispatcherPump::Update(float) {
    dispatcher.Drain();
}

} // namespace Quillmere::Platform
