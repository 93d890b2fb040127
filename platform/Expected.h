#pragma once
// The platform's services return the engine's result type (see engine/support/Expected.h).

#include "engine/support/Expected.h"

namespace Quillmere::Platform {

using Engine::Expected;
using Engine::MakeUnexpected;
using Engine::Unexpected;

} // namespace Quillmere::Platform
