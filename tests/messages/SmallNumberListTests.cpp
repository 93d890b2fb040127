// Lists of small numbers (dice, tile tokens) are read sixteen one-byte integers at a time where they can be;
// every other integer form, anywhere in the list, must still read as itself, and the list may end right at
// the end of the input.
#include "messages/RecordCodec.h"
#include "messages/Records.h"

#include "tests/messages/TestBytes.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace Quillmere::Models {
namespace {

using Testing::Bytes;

struct NumberListCase {
    const char* Name;
    std::vector<std::int32_t> Values;
};

std::vector<NumberListCase> NumberListCases()
{
    std::vector<std::int32_t> twenty;
    std::vector<std::int32_t> negative;
    for (int i = 0; i < 20; ++i)
        twenty.push_back(i * 6);
    for (int i = 1; i <= 16; ++i)
        negative.push_back(-i * 2);
    auto with = [](std::vector<std::int32_t> values, std::size_t at, std::int32_t value) {
        values[at] = value;
        return values;
    };
    return {
        {"one block and a tail", twenty},
        {"negative one-byte integers keep their sign", negative},
        {"every one-byte integer, both ends of each range", {0, 1, 126, 127, -1, -2, -31, -32, 5, 4, 3, 2, 1, 0, 9, 8, 7}},
        {"a wider form early in a block ends the run there", with(twenty, 4, 300)},
        {"a wider form last in a block", with(twenty, 15, -33)},
        {"a wider form right after the first block", with(twenty, 16, 128)},
        {"a five-byte integer in the tail", with(twenty, 19, 2147483647)},
        {"exactly one block", std::vector<std::int32_t>(twenty.begin(), twenty.begin() + 16)},
        {"shorter than a block", {6, 5}},
        {"empty", {}},
    };
}

class SmallNumberListTest : public ::testing::TestWithParam<NumberListCase> {};

TEST_P(SmallNumberListTest, ReadsEveryValueAsItself) {
    const NumberListCase& list = GetParam();
    // The list is the record's last value, so that its last byte is the input's last byte.
    Bytes bytes;
    bytes.Raw("81").Str("Dices").Raw(list.Values.size() < 16 ? "" : "dc 00");
    const std::uint8_t header = list.Values.size() < 16 ? static_cast<std::uint8_t>(0x90 | list.Values.size())
                                                        : static_cast<std::uint8_t>(list.Values.size());
    bytes.Append(std::vector<std::uint8_t>{header});
    for (std::int32_t value : list.Values)
        bytes.Int(value);
    const RecordDecodeResult<PlayerRoundInfo> decoded = DecodeRecord<PlayerRoundInfo>(bytes);
    ASSERT_TRUE(decoded) << decoded.ErrorText;
    ASSERT_TRUE(decoded.Value && decoded.Value->Dices);
    EXPECT_EQ(*decoded.Value->Dices, list.Values);
}

TEST(SmallNumberListDecode, AListLongerThanItsInputIsTruncatedNotOverread) {
    // Twenty announced, sixteen present: the block read must not reach past the input.
    Bytes bytes;
    bytes.Raw("81").Str("TileTokens").Raw("dc 00 14");
    for (int i = 0; i < 16; ++i)
        bytes.Raw("01");
    const RecordDecodeResult<PlayerRoundInfo> decoded = DecodeRecord<PlayerRoundInfo>(bytes);
    EXPECT_EQ(decoded.Error, DecodeError::Truncated);
}

INSTANTIATE_TEST_SUITE_P(Lists, SmallNumberListTest, ::testing::ValuesIn(NumberListCases()),
                         [](const ::testing::TestParamInfo<NumberListCase>& param) {
                             std::string name;
                             for (const char* c = param.param.Name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

} // namespace
} // namespace Quillmere::Models
