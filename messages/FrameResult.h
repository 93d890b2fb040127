// The outcome of feeding bytes to the frame reassembler, or of handling one frame.
#pragma once

#include <string>

namespace Quillmere::Models {

enum class FrameError {
    None,
    NegativeLength,  // "Message length is less than zero"
    LengthTooLarge,  // "Message length L is larger than maximum message size 10485760"
    BodyTooShort,    // a frame too short to hold its 4-byte id
    Handler,         // the frame handler refused the frame (for example it did not decode)
};

const char* FrameErrorName(FrameError error);

struct FrameResult {
    FrameError Error = FrameError::None;
    std::string ErrorText;

    static FrameResult Ok() { return {}; }
    static FrameResult Failed(FrameError error, std::string text) { return {error, std::move(text)}; }
    explicit operator bool() const { return Error == FrameError::None; }
};

} // namespace Quillmere::Models
