/*
 * Checks the fake decoder: it yields a picture of width 1 until Failure is set, then yields that
 * error, and failed calls are counted too.
 */
#include "platform/picture/FakePictureDecoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Quillmere::Platform {
namespace {

TEST(FakePictureDecoderTest, AnswersAsScripted) {
    FakePictureDecoder decoder;
    const std::vector<std::uint8_t> some = {1, 2, 3};
    EXPECT_EQ(decoder.Decode(some)->Width, 1);
    decoder.Failure = PictureError::NotAPicture;
    EXPECT_EQ(decoder.Decode(some).Error(), PictureError::NotAPicture);
    EXPECT_EQ(decoder.Calls, 2);
}

} // namespace
} // namespace Quillmere::Platform
