/*
 * Reports the null view that RequireViews found, by position.
 */
#include "engine/scene/References.h"

#include "engine/support/Log.h"

#include <cassert>

namespace Quillmere::Engine::Detail {

void RefuseMissingView(const std::string& missing, const char* owner) {
    Log::Error(std::string(owner) + ": the layout left out view " + missing);
    // Under NDEBUG this compiles away, and the caller continues with the null view.
    assert(missing.empty() && "a layout left out a view");
}

} // namespace Quillmere::Engine::Detail
