#pragma once
// Pictures as the platform's services hand them on: the engine's decoded picture and decoder interface
// (engine/ui/Picture.h, engine/ui/PictureDecoder.h), under the platform's names.

#include "engine/ui/Picture.h"
#include "engine/ui/PictureDecoder.h"
#include "platform/Expected.h"

namespace Quillmere::Platform {

using Engine::Picture;
using Engine::PictureDecoder;
using Engine::PictureError;
using Engine::PictureErrorName;

} // namespace Quillmere::Platform
