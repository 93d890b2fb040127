/*
 * Tests MsgPackReader on hand-written bytes. The typed reads must accept each encoding of a value
 * and refuse wrong types, values out of range and input that ends early; Skip must step over one
 * whole value of whatever type. A read reports failure by returning false, and the reader keeps
 * the error with its offset, so a test looks at Error after a failed call. Where a read succeeds,
 * the tests also check that it consumed exactly its own bytes.
 */
#include "messages/MsgPackReader.h"

#include "tests/messages/TestBytes.h"

#include <gtest/gtest.h>

#include <optional>

namespace Quillmere::Models {
namespace {

using Testing::Hex;

struct ReadIntegerCase {
    const char* Bytes;
    std::optional<std::int32_t> Value;  // empty: the read fails with Error
    DecodeError Error = DecodeError::None;
};

TEST(MsgPackReader, ReadsEveryIntegerFormThatFitsIn32Bits)
{
    // What counts is the value and not the width it was sent in, so 5 may arrive as d0 05 or d2 00
    // 00 00 05. The out-of-range rows sit next to the limits: ce 80 00 00 00 is one more than
    // INT32_MAX, and d3 ff ff ff ff 7f ff ff ff is one less than INT32_MIN. The row d3 00 00 00 01
    // 00 00 00 00 has only zeros in its low 32 bits, so narrowing before the range check would
    // wrongly read it as 0.
    const ReadIntegerCase cases[] = {
        {"00", 0},
        {"7f", 127},
        {"ff", -1},
        {"e0", -32},
        {"cc ff", 255},
        {"cd ff ff", 65535},
        {"ce 7f ff ff ff", INT32_MAX},
        {"ce 80 00 00 00", std::nullopt, DecodeError::IntegerOutOfRange},
        {"cf 00 00 00 00 7f ff ff ff", INT32_MAX},
        {"cf 00 00 00 00 80 00 00 00", std::nullopt, DecodeError::IntegerOutOfRange},
        {"cf ff ff ff ff ff ff ff ff", std::nullopt, DecodeError::IntegerOutOfRange},
        {"d0 80", -128},
        {"d0 05", 5},
        {"d1 80 00", -32768},
        {"d2 80 00 00 00", INT32_MIN},
        {"d2 00 00 00 05", 5},
        {"d3 ff ff ff ff 80 00 00 00", INT32_MIN},
        {"d3 ff ff ff ff 7f ff ff ff", std::nullopt, DecodeError::IntegerOutOfRange},
        {"d3 00 00 00 01 00 00 00 00", std::nullopt, DecodeError::IntegerOutOfRange},
        {"ca 3f 80 00 00", std::nullopt, DecodeError::WrongType},
        {"c0", std::nullopt, DecodeError::WrongType},
        {"c3", std::nullopt, DecodeError::WrongType},
        {"a1 31", std::nullopt, DecodeError::WrongType},
        {"", std::nullopt, DecodeError::Truncated},
        {"cd 01", std::nullopt, DecodeError::Truncated},
        {"d2 00 00 00", std::nullopt, DecodeError::Truncated},
        {"cf 00 00 00 00 00 00 00", std::nullopt, DecodeError::Truncated},
    };
    for (const auto& c : cases) {
        const auto bytes = Hex(c.Bytes);
        MsgPackReader reader(bytes);
        // No row expects 12345, so a read that reports success without storing a value is noticed.
        std::int32_t value = 12345;
        const bool ok = reader.ReadInt32(value);
        EXPECT_EQ(ok, c.Value.has_value()) << c.Bytes;
        if (c.Value) {
            EXPECT_EQ(value, *c.Value) << c.Bytes;
            EXPECT_TRUE(reader.AtEnd()) << c.Bytes;
        } else {
            EXPECT_EQ(reader.Error(), c.Error) << c.Bytes;
        }
    }
}

TEST(MsgPackReader, ReadsStringsUnderEveryHeader)
{
    // The same three letters under the one-byte header and under headers with a length of one, two
    // and four bytes. A sender need not choose the shortest, so all must be read.
    const char* cases[] = {"a3 61 62 63", "d9 03 61 62 63", "da 00 03 61 62 63", "db 00 00 00 03 61 62 63"};
    for (const char* hex : cases) {
        const auto bytes = Hex(hex);
        MsgPackReader reader(bytes);
        const std::uint8_t* text = nullptr;
        std::uint32_t size = 0;
        ASSERT_TRUE(reader.ReadStringBytes(text, size)) << hex;
        // The size has to be passed along, because the text lies in the message without a
        // terminating zero.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(text), size), "abc") << hex;
        EXPECT_TRUE(reader.AtEnd());
    }
}

TEST(MsgPackReader, RefusesAStringLongerThanTheInput)
{
    // The row with db claims 4294967295 bytes while one follows; a check that added this to a
    // 32-bit offset could wrap and let it through. The last row ends before the length itself.
    for (const char* hex : {"a3 61 62", "d9 03 61", "db ff ff ff ff 61", "d9"}) {
        const auto bytes = Hex(hex);
        MsgPackReader reader(bytes);
        const std::uint8_t* text = nullptr;
        std::uint32_t size = 0;
        EXPECT_FALSE(reader.ReadStringBytes(text, size)) << hex;
        EXPECT_EQ(reader.Error(), DecodeError::Truncated) << hex;
    }
}

TEST(MsgPackReader, RefusesContainerCountsTheInputCannotHold)
{
    // A header that claims four billion entries must fail before anything is sized by it.
    for (const char* hex : {"dd ff ff ff ff 00", "df ff ff ff ff 00 00", "93 01 02", "82 a1 61 01"}) {
        // Each entry takes at least one byte, and a map entry at least two for its key and value.
        // So 93 with two bytes after it cannot be complete, nor can 82 with three, and the header
        // read can refuse both without looking at the entries.
        const auto bytes = Hex(hex);
        MsgPackReader reader(bytes);
        std::uint32_t count = 0;
        // Arrays are the rows beginning with 9 or dd; 82 and df go to the map read. The two
        // comparisons are joined before the ?: applies.
        const bool ok = hex[0] == '9' || hex[1] == 'd' ? reader.ReadArrayHeader(count) : reader.ReadMapHeader(count);
        EXPECT_FALSE(ok) << hex;
        EXPECT_EQ(reader.Error(), DecodeError::Truncated) << hex;
    }
}

struct SkipCase {
    const char* Bytes;  // one value followed by the marker byte 0x01
    DecodeError Error = DecodeError::None;
};

TEST(MsgPackReader, SkipsExactlyOneValueOfEachType)
{
    // In the c7, c8 and c9 rows the length covers the data but not the type byte 07, so c7 02 is
    // followed by three bytes. Containers need their entries skipped as well: 82 a1 41 92 01 02 a1
    // 42 80 maps "A" to an array of two and "B" to an empty map. The byte c1 is not a valid type,
    // so it fails even inside an array, and 92 01 lacks its second entry.
    const SkipCase cases[] = {
        {"05 01"},
        {"e5 01"},
        {"c0 01"},
        {"c2 01"},
        {"c3 01"},
        {"cc 05 01"},
        {"cd 00 05 01"},
        {"ce 00 00 00 05 01"},
        {"cf 00 00 00 00 00 00 00 05 01"},
        {"d0 05 01"},
        {"d1 00 05 01"},
        {"d2 00 00 00 05 01"},
        {"d3 00 00 00 00 00 00 00 05 01"},
        {"ca 00 00 00 00 01"},
        {"cb 00 00 00 00 00 00 00 00 01"},
        {"a2 41 42 01"},
        {"d9 02 41 42 01"},
        {"da 00 02 41 42 01"},
        {"db 00 00 00 02 41 42 01"},
        {"c4 02 00 00 01"},
        {"c5 00 02 00 00 01"},
        {"c6 00 00 00 02 00 00 01"},
        {"d4 07 00 01"},
        {"d5 07 00 00 01"},
        {"d6 07 00 00 00 00 01"},
        {"d7 07 00 00 00 00 00 00 00 00 01"},
        {"d8 07 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01"},
        {"c7 02 07 00 00 01"},
        {"c8 00 02 07 00 00 01"},
        {"c9 00 00 00 02 07 00 00 01"},
        {"92 01 a1 41 01"},
        {"dc 00 02 01 02 01"},
        {"dd 00 00 00 01 02 01"},
        {"82 a1 41 92 01 02 a1 42 80 01"},
        {"de 00 01 01 02 01"},
        {"df 00 00 00 01 01 02 01"},
        {"91 c1 01", DecodeError::InvalidFormat},
        {"92 01", DecodeError::Truncated},
        {"a5 41 42", DecodeError::Truncated},
        {"c6 ff ff ff ff 00", DecodeError::Truncated},
        {"dd ff ff ff ff 01", DecodeError::Truncated},
        {"df ff ff ff ff 01", DecodeError::Truncated},
        {"cd 00", DecodeError::Truncated},
        {"", DecodeError::Truncated},
    };
    for (const auto& c : cases) {
        const auto bytes = Hex(c.Bytes);
        MsgPackReader reader(bytes);
        const bool ok = reader.Skip();
        EXPECT_EQ(ok, c.Error == DecodeError::None) << c.Bytes;
        if (ok) {
            // Reading the marker shows where Skip stopped. Had it stopped early, another byte
            // would be read or bytes would be left over; had it gone too far, there would be no
            // marker to read.
            std::int32_t marker = 0;
            EXPECT_TRUE(reader.ReadInt32(marker)) << c.Bytes;
            EXPECT_EQ(marker, 1) << c.Bytes;
            EXPECT_TRUE(reader.AtEnd()) << c.Bytes;
        } else {
            EXPECT_EQ(reader.Error(), c.Error) << c.Bytes;
        }
    }
}

TEST(MsgPackReader, SkipsNestingOfAnyDepthWithoutRecursion)
{
    // A hundred thousand nested containers would overflow the stack of a recursive skip.
    constexpr int depth = 100000;
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < depth; ++i) {
        // Arrays of one element (0x91) and maps of one entry (0x81) take turns, so both kinds are
        // nested. A map also needs a key, here the empty string, before the next level can be its
        // value.
        bytes.push_back(i % 2 == 0 ? 0x91 : 0x81);
        if (i % 2 == 1) {
            bytes.push_back(0xa0);  // the map entry's key
        }
    }
    // The 7 is the value at the very centre and closes all the containers at once. The 1 after it
    // is the marker that Skip must leave unread.
    bytes.push_back(0x07);
    bytes.push_back(0x01);
    MsgPackReader reader(bytes);
    ASSERT_TRUE(reader.Skip());
    std::int32_t marker = 0;
    EXPECT_TRUE(reader.ReadInt32(marker));
    EXPECT_EQ(marker, 1);

    // Takes away the marker and the 7. The innermost map then has its key but no value, and the
    // missing byte must be noticed at the full depth.
    bytes.resize(bytes.size() - 2);  // the innermost value is missing
    MsgPackReader truncated(bytes);
    EXPECT_FALSE(truncated.Skip());
    EXPECT_EQ(truncated.Error(), DecodeError::Truncated);
}

TEST(MsgPackReader, KeepsTheFirstErrorAndReadsNothingAfterIt)
{
    // The byte c3 is the boolean true, so reading it as an integer fails. ReadBool would accept
    // that same byte in a fresh reader; here it must fail too, and the error and offset of the
    // first failure must remain.
    const auto bytes = Hex("c3 05");
    MsgPackReader reader(bytes);
    std::int32_t value = 0;
    EXPECT_FALSE(reader.ReadInt32(value));
    bool flag = false;
    EXPECT_FALSE(reader.ReadBool(flag));
    EXPECT_EQ(reader.Error(), DecodeError::WrongType);
    EXPECT_EQ(reader.ErrorOffset(), 0u);
    EXPECT_EQ(reader.ErrorText(), "Unexpected MessagePack type at offset 0");
}

} // namespace
} // namespace Quillmere::Models
