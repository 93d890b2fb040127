/*
 * Feeds PNG, JPEG, SVG and broken bytes to the picture decoder and checks the size and RGBA bytes,
 * or the error that comes back. The inputs are built in memory, so no picture files are needed.
 * Where a picture is expected, success is asserted before it is read, and a failure prints the
 * error's name.
 */
#include "engine/sdl/SdlPictureDecoder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::Engine::Sdl {
namespace {

// 2 x 2 RGBA: opaque red, opaque green / half-transparent blue, transparent white.
const std::vector<std::uint8_t> TwoByTwoPng = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x02,
    0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00, 0x15, 0x49, 0x44, 0x41,
    0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x0c, 0x81, 0x74, 0xc3, 0xff, 0xff, 0xff, 0x19, 0x00, 0x46, 0x4e,
    0x08, 0x79, 0xb3, 0xa2, 0x43, 0xde, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// A baseline grayscale JPEG of one 8 x 8 block, every pixel 192: unit quantisation, one-symbol Huffman
// tables, and a single DC coefficient of 8 * (192 - 128) = 512.
std::vector<std::uint8_t> UniformGrayJpeg() {
    std::vector<std::uint8_t> bytes = {0xff, 0xd8};
    // Appends one segment: 0xff, the marker, a two-byte length with the high byte first, then the
    // body. The length counts its own two bytes, so the 65-byte quantisation body is announced as
    // 67.
    const auto segment = [&](std::uint8_t marker, std::vector<std::uint8_t> body) {
        bytes.insert(bytes.end(), {0xff, marker, static_cast<std::uint8_t>((body.size() + 2) >> 8),
                                   static_cast<std::uint8_t>(body.size() + 2)});
        bytes.insert(bytes.end(), body.begin(), body.end());
    };
    // One byte for precision and table number, then 64 divisors of 1, so coefficients pass through
    // unscaled.
    std::vector<std::uint8_t> quantisation(65, 1);
    quantisation[0] = 0;
    segment(0xdb, quantisation);
    segment(0xc0, {8, 0, 8, 0, 8, 1, 1, 0x11, 0});
    // The first byte picks DC or AC table 0 and the next 16 count the codes of length 1 to 16,
    // hence the resize to 17. A single code of length 1 is the bit 0, and the symbol it stands for
    // is appended after the counts.
    std::vector<std::uint8_t> dcTable = {0x00, 1}, acTable = {0x10, 1};
    dcTable.resize(17, 0), acTable.resize(17, 0);
    dcTable.push_back(10); // the size category of 512
    acTable.push_back(0);  // end of block
    segment(0xc4, dcTable);
    segment(0xc4, acTable);
    segment(0xda, {1, 1, 0x00, 0, 63, 0});
    // "0" (category 10), "1000000000" (512), "0" (end of block), padded with ones.
    bytes.insert(bytes.end(), {0x40, 0x0f, 0xff, 0xd9});
    return bytes;
}

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(SdlPictureDecoderTest, PngKeepsSizeColoursAndAlpha) {
    const auto picture = SdlPictureDecoder().Decode(TwoByTwoPng);
    ASSERT_TRUE(picture) << PictureErrorName(picture.Error());
    EXPECT_EQ(picture->Width, 2);
    EXPECT_EQ(picture->Height, 2);
    EXPECT_EQ(picture->Rgba, (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 128, 255, 255, 255, 0}));
}

TEST(SdlPictureDecoderTest, JpegDecodesToItsGrayLevel) {
    const auto picture = SdlPictureDecoder().Decode(UniformGrayJpeg());
    ASSERT_TRUE(picture) << PictureErrorName(picture.Error());
    EXPECT_EQ(picture->Width, 8);
    EXPECT_EQ(picture->Height, 8);
    ASSERT_EQ(picture->Rgba.size(), 8u * 8u * 4u);
    // Decoders may round differently, so the gray may be off by 1; alpha must be exactly 255
    // because a JPEG carries none.
    for (std::size_t i = 0; i < picture->Rgba.size(); i += 4) {
        EXPECT_NEAR(picture->Rgba[i], 192, 1);
        EXPECT_NEAR(picture->Rgba[i + 1], 192, 1);
        EXPECT_NEAR(picture->Rgba[i + 2], 192, 1);
        EXPECT_EQ(picture->Rgba[i + 3], 255);
    }
}

TEST(SdlPictureDecoderTest, SvgIsRenderedAtItsOwnSize) {
    const auto picture = SdlPictureDecoder().Decode(Bytes(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="3"><rect width="4" height="3" fill="#0000ff"/></svg>)"));
    ASSERT_TRUE(picture) << PictureErrorName(picture.Error());
    EXPECT_EQ(picture->Width, 4);
    EXPECT_EQ(picture->Height, 3);
    EXPECT_EQ(picture->Rgba[0], 0);
    EXPECT_EQ(picture->Rgba[2], 255);
    EXPECT_EQ(picture->Rgba[3], 255);
}

TEST(SdlPictureDecoderTest, BadInputIsAnErrorNotACrash) {
    SdlPictureDecoder decoder;
    EXPECT_EQ(decoder.Decode({}).Error(), PictureError::Empty);
    EXPECT_EQ(decoder.Decode(Bytes("<html>not found</html>")).Error(), PictureError::NotAPicture);
    auto truncated = TwoByTwoPng;
    // Forty bytes keep the PNG signature and header but break off before the pixel data is
    // complete.
    truncated.resize(40);
    EXPECT_EQ(decoder.Decode(truncated).Error(), PictureError::NotAPicture);
    // 7919 is odd, so the noise runs through all 256 byte values, and it is the same on every run.
    // Which error it gives is left open.
    std::vector<std::uint8_t> noise(4096);
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<std::uint8_t>(i * 7919 % 256);
    EXPECT_FALSE(decoder.Decode(noise));
}

TEST(SdlPictureDecoderTest, OversizedPictureIsRefused) {
    // The height of 1 keeps the pixel count small, so the refusal must come from the width, one
    // more than the longest side allowed.
    const std::string huge = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                             std::to_string(SdlPictureDecoder::MaxSide + 1) + "\" height=\"1\"></svg>";
    EXPECT_EQ(SdlPictureDecoder().Decode(Bytes(huge)).Error(), PictureError::TooLarge);
}

} // namespace
} // namespace Quillmere::Engine::Sdl
