/*
 * Tests the exact bytes that MsgPackWriter appends to a vector. Integers, strings and container
 * headers must take their shortest form, with one separate call for a fixed-width integer. Each
 * test writes inside a block of its own and looks at the vector after the writer has been
 * destroyed, an order that new tests should keep.
 */
#include "messages/MsgPackWriter.h"

#include "tests/messages/TestBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace Quillmere::Models {
namespace {

using Testing::Hex;
using Testing::ToHex;

// Runs the given calls on a new writer and returns the output as hex. The inner block destroys the
// writer before the vector is read, so whatever its destructor does to the vector is already done.
template <class Write>
std::string Written(Write write)
{
    std::vector<std::uint8_t> out;
    {
        MsgPackWriter writer(out);
        write(writer);
    }
    return ToHex(out);
}

struct IntegerCase {
    std::int32_t Value;
    const char* Bytes;
};

TEST(MsgPackWriter, WritesTheShortestIntegerForm)
{
    // The rows stand on both sides of each change of width. Positive values take the unsigned
    // forms, which reach further: 128 fits in two bytes as cc 80, whereas d0 80 means -128.
    // Negative values down to -32 need one byte, and -33 is the first to need two.
    const IntegerCase cases[] = {
        {0, "00"},
        {127, "7f"},
        {128, "cc 80"},
        {255, "cc ff"},
        {256, "cd 01 00"},
        {65535, "cd ff ff"},
        {65536, "ce 00 01 00 00"},
        {INT32_MAX, "ce 7f ff ff ff"},
        {-1, "ff"},
        {-32, "e0"},
        {-33, "d0 df"},
        {-128, "d0 80"},
        {-129, "d1 ff 7f"},
        {-32768, "d1 80 00"},
        {-32769, "d2 ff ff 7f ff"},
        {INT32_MIN, "d2 80 00 00 00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Written([&](MsgPackWriter& w) { w.WriteInt32(c.Value); }), c.Bytes) << c.Value;
    }
}

TEST(MsgPackWriter, WritesTheFiveByteInt32OnRequest)
{
    // In its shortest form 5 would be the single byte 05. This call keeps all five bytes whatever
    // the value.
    EXPECT_EQ(Written([](MsgPackWriter& w) { w.WriteInt32Fixed(5); }), "d2 00 00 00 05");
    EXPECT_EQ(Written([](MsgPackWriter& w) { w.WriteInt32Fixed(-2); }), "d2 ff ff ff fe");
}

TEST(MsgPackWriter, WritesTheShortestStringHeader)
{
    struct Case {
        std::size_t Length;
        const char* Header;
    };
    // Up to 31 the length is part of the header byte, a0 + 31 = bf; from 32 on it follows in one,
    // two or four bytes.
    const Case cases[] = {
        {0, "a0"}, {31, "bf"}, {32, "d9 20"}, {255, "d9 ff"}, {256, "da 01 00"}, {65535, "da ff ff"},
        {65536, "db 00 01 00 00"},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> out;
        {
            MsgPackWriter writer(out);
            writer.WriteString(std::string(c.Length, 'q'));
        }
        const auto header = Hex(c.Header);
        // Must stop the test on failure, as first() below may not ask for more bytes than there
        // are.
        ASSERT_EQ(out.size(), header.size() + c.Length) << c.Length;
        EXPECT_EQ(ToHex(std::span(out).first(header.size())), c.Header) << c.Length;
        // With length 0 the last byte is the header a0, so finding a 'q' there would mean that
        // text was written after all.
        EXPECT_EQ(out.back() == 'q', c.Length > 0);
    }
}

TEST(MsgPackWriter, WritesContainerHeadersNilAndBooleans)
{
    // Headers are written here without any entries, so the writer leaves it to its caller to add
    // as many as announced. 15 still fits in the header byte, 16 needs two more bytes, and 70000
    // is 0x00011170 and needs four.
    EXPECT_EQ(Written([](MsgPackWriter& w) {
                  w.WriteArrayHeader(15);
                  w.WriteArrayHeader(16);
                  w.WriteArrayHeader(70000);
                  w.WriteMapHeader(0);
                  w.WriteMapHeader(16);
                  w.WriteMapHeader(70000);
                  w.WriteNil();
                  w.WriteBool(true);
                  w.WriteBool(false);
              }),
              "9f dc 00 10 dd 00 01 11 70 80 de 00 10 df 00 01 11 70 c0 c3 c2");
}

TEST(MsgPackWriter, AppendsAfterExistingBytesAndKeepsThem)
{
    std::vector<std::uint8_t> out = Hex("01 02 03");
    {
        MsgPackWriter writer(out);
        writer.WriteInt32(300);
    }
    // 300 is 0x012c, too large for one byte, so it becomes cd 01 2c.
    EXPECT_EQ(ToHex(out), "01 02 03 cd 01 2c");
}

TEST(MsgPackWriter, GrowsPastItsFirstRoomWithoutLosingBytes)
{
    std::vector<std::uint8_t> out;
    {
        MsgPackWriter writer(out);
        for (int i = 0; i < 5000; ++i) {
            // Alternating between one and five bytes makes the output reach the end of the room at
            // varying points within a value. The total is 2500 + 12500 = 15000 bytes, and since
            // the last i is odd, the output ends with 1 and then 70000.
            writer.WriteInt32(i % 2 == 0 ? 1 : 70000);
        }
    }
    ASSERT_EQ(out.size(), 2500u * 1 + 2500u * 5);
    EXPECT_EQ(ToHex(std::span(out).last(6)), "01 ce 00 01 11 70");
}

} // namespace
} // namespace Quillmere::Models
