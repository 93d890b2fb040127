#pragma once
// A picture decoder for tests: answers every decode with the picture or error the test set.

#include "platform/picture/Picture.h"

#include <optional>

namespace Quillmere::Platform {

class FakePictureDecoder final : public PictureDecoder {
public:
    Expected<Picture, PictureError> Decode(std::span<const std::uint8_t> bytes) override {
        ++Calls;
        if (bytes.empty())
            return MakeUnexpected(PictureError::Empty);
        if (Failure)
            return MakeUnexpected(*Failure);
        return Result;
    }

    Picture Result{1, 1, {255, 255, 255, 255}};
    std::optional<PictureError> Failure;
    int Calls = 0;
};

} // namespace Quillmere::Platform
