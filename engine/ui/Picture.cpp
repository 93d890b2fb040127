/*
 * Turns a picture error into the name of its enumerator.
 */
#include "engine/ui/Picture.h"

namespace Quillmere::Engine {

const char* PictureErrorName(PictureError error) {
    switch (error) {
    case PictureError::Empty: return "Empty";
    case PictureError::NotAPicture: return "NotAPicture";
    case PictureError::TooLarge: return "TooLarge";
    case PictureError::DecoderUnavailable: return "DecoderUnavailable";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Unknown";
}

} // namespace Quillmere::Engine
