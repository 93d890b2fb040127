// Nested records of the catalogue as the server sends them: optional parts left out or nil, and keys that this
// build does not know mixed in with the ones it does.
#include "messages/RecordCodec.h"
#include "messages/Records.h"

#include "tests/messages/TestBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Quillmere::Models {
namespace {

using Testing::Bytes;
using Testing::ToHex;

// One input with its own decoding step. Decode hides the record type behind a plain string result,
// so cases for different records can share one table.
struct NestedCase {
    const char* Name;
    Bytes Input;
    // Decodes Input, checks what the case is about and returns the record re-encoded.
    std::function<std::string(std::span<const std::uint8_t> input)> Decode;
    std::string Expected;  // the re-encoded record in hex, or "absent"
};

std::string Hexed(const Bytes& bytes) { return ToHex(bytes.Data()); }

// Folds the three outcomes of a decode into one string: an error with its text, "absent" for a nil
// record, or the hex of the re-encoded record. Since none of these can be mistaken for another, a
// single comparison with Expected covers both success and content. The check callback runs only
// when there is a record.
template <class T>
std::string Reencode(std::span<const std::uint8_t> input, const std::function<void(const T&)>& check)
{
    const RecordDecodeResult<T> decoded = DecodeRecord<T>(input);
    if (!decoded) {
        return "error: " + decoded.ErrorText;
    }
    // A nil record is a successful decode without a value, so this test is separate from the error
    // test above and must come before the dereference.
    if (!decoded.Value) {
        return "absent";
    }
    // An ASSERT that fails inside the callback returns from the callback alone, so the record is
    // still re-encoded and compared.
    check(*decoded.Value);
    std::vector<std::uint8_t> bytes;
    EncodeRecord(*decoded.Value, bytes);
    return ToHex(bytes);
}

std::vector<NestedCase> NestedCases()
{
    return {
        {"a room player without its round info is that player with no board state",
         Bytes().Raw("81").Str("RoomPlayerInfo").Raw("82").Str("PlayerID").Raw("00").Str("Username").Str("Bot"),
         [](std::span<const std::uint8_t> input) {
             // The input holds one outer key and two inner ones. The expected output has both
             // outer keys and all five inner ones, because the encoder writes left-out fields too:
             // Avatar, BoosterID and Trophy as 00, and the missing PlayerRoundInfo as nil.
             return Reencode<RoomPlayer>(input, [](const RoomPlayer& player) {
                 EXPECT_FALSE(player.PlayerRoundInfo);
                 EXPECT_TRUE(player.IsBot());
             });
         },
         Hexed(Bytes().Raw("82").Str("RoomPlayerInfo").Raw("85").Str("PlayerID").Raw("00").Str("Username").Str("Bot")
             .Str("Avatar").Raw("00").Str("BoosterID").Raw("00").Str("Trophy").Raw("00")
             .Str("PlayerRoundInfo").Raw("c0"))},
        {"a reward step whose booster is nil gives coins only",
         Bytes().Raw("82").Str("Coin").Raw("cd 01 f4").Str("Booster").Raw("c0"),
         [](std::span<const std::uint8_t> input) {
             return Reencode<ResourceInfo>(input, [](const ResourceInfo& info) {
                 // cd 01 f4 is a uint16 holding 0x01f4, which is 500.
                 EXPECT_EQ(info.Coin, 500);
                 EXPECT_FALSE(info.Booster);
             });
         },
         Hexed(Bytes().Raw("82").Str("Coin").Raw("cd 01 f4").Str("Booster").Raw("c0"))},
        {"a catalogue booster keeps its nine keys among unknown ones",
         Bytes().Raw("8b").Str("Price").Raw("92 01 02").Str("Id").Raw("07").Str("IsActive").Raw("c3").Str("Type")
             .Raw("05").Str("Rarity").Raw("02").Str("UnlockProperties").Raw("82").Str("HasRequiredTrophyToUnlock")
             .Raw("c3").Str("RequiredTrophyToUnlock").Raw("cd 03 e8").Str("BuyProperties").Raw("c0")
             .Str("GetForFreeProperties").Raw("82").Str("Hours").Raw("0c").Str("CanGetForFree").Raw("c3")
             .Str("GetFromAdProperties").Raw("81").Str("CanGetFromAd").Raw("c2").Str("GameplayProperties")
             .Raw("82").Str("DiceNumber").Raw("06").Str("RequiredDicesToFill").Raw("03").Str("Art").Raw("81")
             .Str("Url").Str("x"),
         [](std::span<const std::uint8_t> input) {
             // Eleven keys go in and nine come out: Price and Art are dropped. The same happens
             // one level down, where Hours disappears and the GetForFreeProperties header shrinks
             // from 82 to 81. Price comes first, so skipping it wrongly would spoil every key
             // after it.
             return Reencode<MenuBooster>(input, [](const MenuBooster& booster) {
                 EXPECT_EQ(booster.Type, BoosterType::NukePlusBooster);
                 EXPECT_EQ(booster.Rarity, Rarity::Legendary);
                 // Stops the callback when the nested record is absent, since the next line
                 // dereferences it.
                 ASSERT_TRUE(booster.GetForFreeProperties);
                 EXPECT_TRUE(booster.GetForFreeProperties->CanGetForFree);
             });
         },
         Hexed(Bytes().Raw("89").Str("Id").Raw("07").Str("IsActive").Raw("c3").Str("Type").Raw("05").Str("Rarity")
             .Raw("02").Str("UnlockProperties").Raw("82").Str("HasRequiredTrophyToUnlock").Raw("c3")
             .Str("RequiredTrophyToUnlock").Raw("cd 03 e8").Str("BuyProperties").Raw("c0")
             .Str("GetForFreeProperties").Raw("81").Str("CanGetForFree").Raw("c3").Str("GetFromAdProperties")
             .Raw("81").Str("CanGetFromAd").Raw("c2").Str("GameplayProperties").Raw("82").Str("DiceNumber")
             .Raw("06").Str("RequiredDicesToFill").Raw("03"))},
        {"a nil nested record is absent", Bytes().Raw("c0"),
         [](std::span<const std::uint8_t> input) {
             // The empty callback is never reached here, because nil makes Reencode return
             // "absent" first.
             return Reencode<PlayerRoundInfo>(input, [](const PlayerRoundInfo&) {});
         },
         "absent"},
    };
}

TEST(NestedRecordDecode, OptionalPartsAndUnknownKeys)
{
    for (const NestedCase& c : NestedCases()) {
        // Bytes converts itself to the span that Decode takes. That span only views the case's
        // data, which outlives the call.
        EXPECT_EQ(c.Decode(c.Input), c.Expected) << c.Name;
    }
}

} // namespace
} // namespace Quillmere::Models
