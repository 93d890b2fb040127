/*
 * Pins down the wire format of the union codec and the way it reports bad input. Typed tests run
 * the same checks on each listed union member, using records filled from a seed. Table tests pair
 * hand-written bytes with an expected error or with the canonical bytes of the decoded message.
 * Re-encoding acts as the probe there: the encoder writes all fields in its own order, so one
 * string shows both the values read and the defaults kept. The remaining tests cover exact error
 * texts, nesting and size limits, and the encoder's handling of types without a key.
 */
#include "messages/RecordCodec.h"
#include "messages/Records.h"
#include "messages/UnionCodec.h"

#include "tests/messages/RecordFiller.h"
#include "tests/messages/TestBytes.h"
#include "tests/messages/UnionMembers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Quillmere::Models {
namespace {

using Testing::Bytes;
using Testing::Hex;
using Testing::ToHex;

// ---- every member of the union ----

template <class List>
struct AsGTestTypes;
// Unpacks the member list into the type list that googletest's typed suites take. Only this
// specialization has a body, so any other kind of list fails to compile.
template <class... Members>
struct AsGTestTypes<Testing::MemberList<Members...>> {
    using Type = ::testing::Types<Members...>;
};

// The type parameter is a member's descriptor and not the record itself: its Type names the record
// and its UnionKey holds the expected key.
template <class Member>
class EveryUnionMember : public ::testing::Test {};
TYPED_TEST_SUITE(EveryUnionMember, AsGTestTypes<Testing::AllUnionMembers>::Type);

TYPED_TEST(EveryUnionMember, HasItsKeyAndWritesItInTheFiveByteForm)
{
    using T = typename TypeParam::Type;
    // Left at its defaults, so that the header check below also shows that default values do not
    // shorten the map.
    const T record;
    EXPECT_EQ(UnionKeyOf(record), TypeParam::UnionKey);
    EXPECT_EQ(std::string(record.TypeName()), std::string(T::RecordName));

    const auto bytes = EncodeUnion(&record);
    const auto key = static_cast<std::uint32_t>(TypeParam::UnionKey);
    // An array of two, then the int32 marker and the key in four bytes, high byte first. Key 44
    // gives 92 d2 00 00 00 2c. The two upper bytes are fixed at zero, which suits keys below
    // 65536.
    const std::vector<std::uint8_t> prefix = {0x92, 0xd2, 0, 0, static_cast<std::uint8_t>(key >> 8),
                                              static_cast<std::uint8_t>(key)};
    // Has to stop the test on failure, because the lines below read the first six bytes and the
    // one after them.
    ASSERT_GT(bytes.size(), prefix.size());
    EXPECT_EQ(ToHex(std::span(bytes).first(prefix.size())), ToHex(prefix));
    // Every key is written even when its value is a default.
    EXPECT_EQ(bytes[6], 0x80 | decltype(T::Fields())::Count);
}

TYPED_TEST(EveryUnionMember, RoundTripsEveryFieldAndReencodesToTheSameBytes)
{
    using T = typename TypeParam::Type;
    T record;
    // Seeding with the member's own key makes different members start at different points of the
    // filler's value tables, which varies the pairing of fields and boundary values.
    int seed = TypeParam::UnionKey;
    Testing::Fill(record, seed);
    const auto bytes = EncodeUnion(&record);

    DecodeResult decoded = DecodeUnion(bytes);
    ASSERT_TRUE(decoded) << decoded.ErrorText;
    ASSERT_NE(decoded.Value, nullptr);
    // Checks the runtime type before the static_cast below relies on it. The null check has to
    // come first, since typeid on a dereferenced null pointer throws.
    ASSERT_EQ(typeid(*decoded.Value), typeid(T));
    EXPECT_TRUE(Testing::Equal(static_cast<const T&>(*decoded.Value), record));
    // Equal compares only what the field tables list, while this compares the complete output,
    // including headers and integer forms.
    EXPECT_EQ(EncodeUnion(decoded.Value.get()), bytes);

    // The typed entry point must read the same bytes into an equal record.
    const auto typed = DecodeUnionAs<T>(bytes);
    ASSERT_TRUE(typed);
    EXPECT_TRUE(Testing::Equal(*typed.Value, record));
}

TYPED_TEST(EveryUnionMember, ClonesDeeply)
{
    using T = typename TypeParam::Type;
    T record;
    int seed = 3;
    Testing::Fill(record, seed);
    std::unique_ptr<Message> copy = record.Clone();
    // Clone returns a base pointer, so the exact type is confirmed before the cast. A clone that
    // lost its derived type would fail here and not in the field comparison.
    ASSERT_EQ(typeid(*copy), typeid(T));
    EXPECT_TRUE(Testing::Equal(static_cast<const T&>(*copy), record));
    EXPECT_EQ(EncodeUnion(copy.get()), EncodeUnion(&record));
}

// Cuts the encoded message at each length from zero up to one byte short of complete. MessagePack
// announces lengths and counts up front, so each cut leaves something promised but missing, and
// the decoder has to report exactly that, without handing out a partly read message.
TYPED_TEST(EveryUnionMember, FailsOnEveryTruncationOfItsBytes)
{
    using T = typename TypeParam::Type;
    T record;
    int seed = 11;
    Testing::Fill(record, seed);
    const auto bytes = EncodeUnion(&record);
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        const DecodeResult decoded = DecodeUnion(std::span(bytes).first(size));
        // Ends the test at the first prefix that is wrongly accepted, so a long record does not
        // produce a flood of failures.
        ASSERT_FALSE(decoded) << "prefix of " << size << " bytes";
        EXPECT_EQ(decoded.Error, DecodeError::Truncated) << "prefix of " << size << " bytes";
        EXPECT_EQ(decoded.Value, nullptr);
    }
}

// ---- hand-written inputs ----

// Decodes bytes and re-encodes the result, so that one string shows every value the decoder produced.
struct DecodeCase {
    const char* Name;
    // The complete input, including any bytes meant to be left over after the value.
    std::vector<std::uint8_t> Input;
    // The expected result. Anything but None also means that no message may be returned and that
    // an error text must be present.
    DecodeError Error;
    std::string Canonical;  // the re-encoded message when Error is None
};

// Opens a message with the array header and the five-byte key and leaves the body to the caller:
// Union(31) yields 92 d2 00 00 00 1f. Only the key's low 16 bits are written, so it must lie
// between 0 and 65535.
Bytes Union(std::int32_t key)
{
    Bytes bytes;
    bytes.Raw("92 d2").Raw(ToHex(std::vector<std::uint8_t>{0, 0, static_cast<std::uint8_t>(key >> 8),
                                                          static_cast<std::uint8_t>(key)}));
    return bytes;
}

// Turns a built value into the spaced hex that ToHex gives for real output, so both sides of a
// comparison are formatted alike.
std::string Canonical(const Bytes& bytes) { return ToHex(bytes.Data()); }

std::vector<DecodeCase> DecodeCases()
{
    // Shared by the cases that reorder the two keys or add a third: they must decode to the same
    // message and so re-encode to the same bytes.
    const std::string pingResponseTrue = Canonical(Union(3).Raw("82").Str("HasConnection").Raw("c3")
                                                       .Str("RequestValidityState").Raw("01"));
    // Two hundred one-element arrays around an empty map. It is used as the value of an unknown
    // key, so the decoder must find its end without building it, and then go on to read the keys
    // behind it.
    const std::string deep = [] {
        std::string hex;
        for (int i = 0; i < 200; ++i) {
            hex += "91 ";
        }
        return hex + "80";
    }();
    auto text = [](std::string value) { return value; };
    // Valid cases expect canonical output, whatever form the input used. For the repeated key,
    // PlayerID arrives as 05 and then as cd 01 00, so 256 stays, while the absent Action and
    // ChangeAmount come out as 00. Token 65536 arrives in the signed form d2 and leaves as ce, the
    // form the encoder uses for positive numbers of that size. An unknown union key is no error:
    // its body is skipped and the result is no message. The body must still be well formed, so c1
    // or a missing byte inside it fails.
    return {
        {"ping request in the five-byte form", Hex("92 d2 00 00 00 02 80"), DecodeError::None, "92 d2 00 00 00 02 80"},
        {"key in the shortest form", Hex("92 02 80"), DecodeError::None, "92 d2 00 00 00 02 80"},
        {"key as uint64", Hex("92 cf 00 00 00 00 00 00 00 02 80"), DecodeError::None, "92 d2 00 00 00 02 80"},
        {"union in an array16 header", Hex("dc 00 02 02 80"), DecodeError::None, "92 d2 00 00 00 02 80"},
        {"nil is no message", Hex("c0"), DecodeError::None, "c0"},
        {"nil body is no message", Hex("92 d2 00 00 00 03 c0"), DecodeError::None, "c0"},
        {"keyless record takes any body", Hex("92 02 92 01 a1 61"), DecodeError::None, "92 d2 00 00 00 02 80"},
        {"unknown key 99 with its body consumed", Hex("92 63 82 a1 61 92 01 02 a1 62 c0"), DecodeError::None, "c0"},
        {"negative key", Hex("92 ff 80"), DecodeError::None, "c0"},
        {"keys 8 and 9 have no entry", Hex("92 08 80"), DecodeError::None, "c0"},
        {"union array of length 3", Hex("93 d2 00 00 00 02 80 c0"), DecodeError::InvalidUnion, ""},
        {"union array of length 3 without its values", Hex("93"), DecodeError::InvalidUnion, ""},
        {"union array of length 1", Hex("91 02"), DecodeError::InvalidUnion, ""},
        {"union as a map", Hex("81 02 80"), DecodeError::WrongType, ""},
        {"empty input", {}, DecodeError::Truncated, ""},
        {"key outside 32 bits", Hex("92 cf 00 00 00 01 00 00 00 00 80"), DecodeError::IntegerOutOfRange, ""},
        {"key as a string", Hex("92 a1 32 80"), DecodeError::WrongType, ""},
        {"unknown key with a truncated body", Hex("92 63 82 a1 61"), DecodeError::Truncated, ""},
        {"bytes after the value", Hex("92 02 80 00"), DecodeError::TrailingBytes, ""},
        {"bytes after nil", Hex("c0 c0"), DecodeError::TrailingBytes, ""},
        {"invalid format byte in a skipped value", Hex("92 63 91 c1"), DecodeError::InvalidFormat, ""},
        {"keys in another order", Union(3).Raw("82").Str("RequestValidityState").Raw("01").Str("HasConnection")
             .Raw("c3").Data(), DecodeError::None, text(pingResponseTrue)},
        {"extra key holding a deep value is skipped",
         Union(3).Raw("83").Str("Extra").Raw(deep).Str("HasConnection").Raw("c3").Str("RequestValidityState")
             .Raw("01").Data(),
         DecodeError::None, text(pingResponseTrue)},
        {"missing keys keep their defaults", Union(3).Raw("80").Data(), DecodeError::None,
         text(Canonical(Union(3).Raw("82").Str("HasConnection").Raw("c2").Str("RequestValidityState").Raw("00")))},
        {"a repeated key keeps its last value",
         Union(31).Raw("83").Str("PlayerID").Raw("05").Str("FinalHealth").Raw("cc 90").Str("PlayerID").Raw("cd 01 00")
             .Data(),
         DecodeError::None,
         text(Canonical(Union(31).Raw("84").Str("PlayerID").Raw("cd 01 00").Str("Action").Raw("00")
                            .Str("ChangeAmount").Raw("00").Str("FinalHealth").Raw("cc 90")))},
        {"a repeated list keeps only its last elements",
         Union(41).Raw("82").Str("PlayersHealth").Raw("93 01 02 03").Str("PlayersHealth").Raw("91 09").Data(),
         DecodeError::None,
         text(Canonical(Union(41).Raw("84").Str("Result").Raw("00").Str("PlayersHealth").Raw("91 09")
                            .Str("TrophyChange").Raw("00").Str("CoinChange").Raw("00")))},
        {"a nil list stays absent and an empty one stays empty",
         Union(38).Raw("82").Str("PlayerID").Raw("07").Str("PlayersRoundInfo").Raw("c0").Data(), DecodeError::None,
         text(Canonical(Union(38).Raw("82").Str("PlayerID").Raw("07").Str("PlayersRoundInfo").Raw("c0")))},
        {"an empty list stays empty", Union(38).Raw("81").Str("PlayersRoundInfo").Raw("90").Data(), DecodeError::None,
         text(Canonical(Union(38).Raw("82").Str("PlayerID").Raw("00").Str("PlayersRoundInfo").Raw("90")))},
        {"long key under a str16 header and short key under str8",
         Union(30).Raw("81").Str("PlayerRoundInfo").Raw("82").Str16("RemainingRollingDicesToUnlockFirstDice")
             .Raw("03").Str8("Dices").Raw("92 05 06").Data(),
         DecodeError::None,
         text(Canonical(Union(30).Raw("81").Str("PlayerRoundInfo").Raw("89").Str("Dices").Raw("92 05 06")
                            .Str("TileTokens").Raw("c0").Str("Position").Raw("00").Str("Health").Raw("00")
                            .Str("NukeChargeAmount").Raw("00").Str("BoosterChargeAmount").Raw("00")
                            .Str("BoosterGameplayProperties").Raw("c0").Str("IsFirstDiceLocked").Raw("c2")
                            .Str("RemainingRollingDicesToUnlockFirstDice").Raw("03")))},
        {"tile tokens outside the enum keep their numbers",
         Union(30).Raw("81").Str("PlayerRoundInfo").Raw("81").Str("TileTokens").Raw("93 00 04 d2 00 01 00 00").Data(),
         DecodeError::None,
         text(Canonical(Union(30).Raw("81").Str("PlayerRoundInfo").Raw("89").Str("Dices").Raw("c0")
                            .Str("TileTokens").Raw("93 00 04 ce 00 01 00 00").Str("Position").Raw("00")
                            .Str("Health").Raw("00").Str("NukeChargeAmount").Raw("00").Str("BoosterChargeAmount")
                            .Raw("00").Str("BoosterGameplayProperties").Raw("c0").Str("IsFirstDiceLocked")
                            .Raw("c2").Str("RemainingRollingDicesToUnlockFirstDice").Raw("00")))},
        {"a key differing only in case is skipped",
         Union(48 + 1).Raw("81").Str("BoostersInfo").Raw("91 82").Str("id").Raw("05").Str("Count").Raw("02").Data(),
         DecodeError::None,
         text(Canonical(Union(49).Raw("84").Str("RewardIndex").Raw("00").Str("BoostersInfo").Raw("91 82")
                            .Str("ID").Raw("00").Str("Count").Raw("02").Str("NextSpinDateTimeString").Raw("c0")
                            .Str("RequestValidityState").Raw("00")))},
        {"a nil element of a record list reads as a default record",
         Union(49).Raw("81").Str("BoostersInfo").Raw("92 c0 80").Data(), DecodeError::None,
         text(Canonical(Union(49).Raw("84").Str("RewardIndex").Raw("00").Str("BoostersInfo").Raw("92 82")
                            .Str("ID").Raw("00").Str("Count").Raw("00").Raw("82").Str("ID").Raw("00").Str("Count")
                            .Raw("00").Str("NextSpinDateTimeString").Raw("c0").Str("RequestValidityState")
                            .Raw("00")))},
        {"an integer field beyond 32 bits", Union(22).Raw("81").Str("BoosterID").Raw("ce 80 00 00 00").Data(),
         DecodeError::IntegerOutOfRange, ""},
        {"an integer field below 32 bits", Union(22).Raw("81").Str("BoosterID").Raw("d3 ff ff ff fe ff ff ff ff")
             .Data(), DecodeError::IntegerOutOfRange, ""},
        {"a float for an integer", Union(22).Raw("81").Str("BoosterID").Raw("ca 3f 80 00 00").Data(),
         DecodeError::WrongType, ""},
        {"nil for an integer", Union(22).Raw("81").Str("BoosterID").Raw("c0").Data(), DecodeError::WrongType, ""},
        {"an integer for a boolean", Union(3).Raw("81").Str("HasConnection").Raw("01").Data(), DecodeError::WrongType,
         ""},
        {"binary for a text", Union(6).Raw("81").Str("NewUsername").Raw("c4 01 41").Data(), DecodeError::WrongType,
         ""},
        {"an array for a record", Union(45).Raw("81").Str("PlayerData").Raw("90").Data(), DecodeError::WrongType,
         ""},
        {"a map for a list", Union(41).Raw("81").Str("PlayersHealth").Raw("80").Data(), DecodeError::WrongType,
         ""},
        {"nil inside a list of integers", Union(41).Raw("81").Str("PlayersHealth").Raw("92 01 c0").Data(),
         DecodeError::WrongType, ""},
        {"an integer for a map key", Union(22).Raw("81 01 02").Data(), DecodeError::WrongType, ""},
        {"a map that claims more entries than it holds", Union(22).Raw("8f").Str("BoosterID").Raw("01").Data(),
         DecodeError::Truncated, ""},
        {"a list that claims more elements than it holds", Union(41).Raw("81").Str("PlayersHealth")
             .Raw("dd 7f ff ff ff 01").Data(), DecodeError::Truncated, ""},
        {"an integer rank is refused", Union(43).Raw("81").Str("GlobalLeaderboard").Raw("81").Str("YourRank")
             .Raw("05").Data(), DecodeError::WrongType, ""},
    };
}

// Runs the table through DecodeUnion. A wrong error code is reported with the decoder's text,
// which helps to locate the byte that caused it.
TEST(UnionCodecDecode, HandWrittenInputs)
{
    for (const DecodeCase& c : DecodeCases()) {
        const DecodeResult decoded = DecodeUnion(c.Input);
        EXPECT_EQ(decoded.Error, c.Error) << c.Name << ": " << decoded.ErrorText;
        if (c.Error == DecodeError::None) {
            // A decode without a message leaves Value null, and the encoder writes null as c0.
            // That is how the cases for nil and for unknown keys can expect "c0" here.
            EXPECT_EQ(ToHex(EncodeUnion(decoded.Value.get())), c.Canonical) << c.Name;
        } else {
            // A failed decode must not hand out a partly built message, and it has to explain
            // itself.
            EXPECT_EQ(decoded.Value, nullptr) << c.Name;
            EXPECT_FALSE(decoded.ErrorText.empty()) << c.Name;
        }
    }
}

TEST(UnionCodecDecode, InvalidUnionCarriesTheExactText)
{
    // The header 93 announces three elements where a union has two. The elements themselves are
    // all present, so the length alone is at fault.
    const DecodeResult decoded = DecodeUnion(Hex("93 02 80 c0"));
    EXPECT_EQ(decoded.Error, DecodeError::InvalidUnion);
    // Compared in full, so any change to the wording, even to its spacing, fails this test.
    EXPECT_EQ(decoded.ErrorText, "Invalid Union data was detected. Type:global::Quillmere.Models.Message");
}

TEST(UnionCodecDecode, ErrorTextNamesTheOffsetAndTheKey)
{
    const auto input = Union(43).Raw("81").Str("GlobalLeaderboard").Raw("81").Str("YourRank").Raw("05").Data();
    const DecodeResult decoded = DecodeUnion(input);
    // Offsets count from zero and point at the value's first byte. The refused 05 is the last byte
    // of the input, so its offset is the size minus one. The key named is the innermost one, not
    // GlobalLeaderboard around it.
    EXPECT_EQ(decoded.ErrorText,
              "Unexpected MessagePack type at offset " + std::to_string(input.size() - 1) + " (key \"YourRank\")");
}

TEST(UnionCodecDecode, EmailNilAndEmptyStayDistinct)
{
    // Three encodings of the same field: nil, a string of length zero, and "a@b". An optional
    // keeps the first two apart, whereas a plain string would merge them.
    for (const auto& [email, expected] :
         std::vector<std::pair<std::string, std::optional<std::string>>>{{"c0", std::nullopt}, {"a0", ""},
                                                                          {"a3 61 40 62", "a@b"}}) {
        const auto input = Union(1).Raw("81").Str("PlayerData").Raw("81").Str("Email").Raw(email).Data();
        const auto decoded = DecodeUnionAs<AuthenticateResponse>(input);
        ASSERT_TRUE(decoded) << decoded.ErrorText;
        // Needed before the next line dereferences the nested record.
        ASSERT_TRUE(decoded.Value->PlayerData);
        EXPECT_EQ(decoded.Value->PlayerData->Email, expected) << email;
    }
}

// Unknown values of several kinds sit between known ones: nested maps and arrays, a double, a
// binary block and an extension. Each must be skipped by its exact length. For the binary block,
// c5 00 03 means three more bytes, and stopping one byte early would make the decoder take 03 for
// the next key.
TEST(UnionCodecDecode, NestedRecordsSkipUnknownKeysOfAnyType)
{
    // GeneralConfigs with extra keys between the known ones, and avatars that carry more than their ID.
    const auto input = Union(1)
                           .Raw("81")
                           .Str("GeneralConfigs")
                           .Raw("86")
                           .Str("AdNetworksInOrder").Raw("92 02 00")
                           .Str("SomethingNew").Raw("82 a1 61 93 01 02 92 c3 c2 a1 62 cb 00 00 00 00 00 00 00 00")
                           .Str("Avatars").Raw("92 82").Str("ID").Raw("03").Str("Url").Raw("a1 75")
                           .Raw("81").Str("ID").Raw("cc c8")
                           .Str("Blob").Raw("c5 00 03 01 02 03")
                           .Str("CheckInternetConnection").Raw("82").Str("PingTimeoutMilliseconds").Raw("cd 07 d0")
                           .Str("IPs").Raw("92").Str("127.0.0.1").Raw("c0")
                           .Str("Ext").Raw("d6 01 00 00 00 00")
                           .Data();
    const auto decoded = DecodeUnionAs<AuthenticateResponse>(input);
    ASSERT_TRUE(decoded) << decoded.ErrorText;
    const GeneralConfigs& configs = *decoded.Value->GeneralConfigs;
    ASSERT_TRUE(configs.AdNetworksInOrder);
    // The numbers 2 and 0 become Admob and Tapsell, in the order of the input.
    EXPECT_EQ(*configs.AdNetworksInOrder, (std::vector{AdNetwork::Admob, AdNetwork::Tapsell}));
    ASSERT_TRUE(configs.Avatars);
    ASSERT_EQ(configs.Avatars->size(), 2u);
    // The first avatar also carries a Url, which is skipped, leaving its ID of 3. The second is
    // written as cc c8, a uint8 holding 200.
    EXPECT_EQ((*configs.Avatars)[0].ID, 3);
    EXPECT_EQ((*configs.Avatars)[1].ID, 200);
    ASSERT_TRUE(configs.CheckInternetConnection);
    // cd 07 d0 is 0x07d0, which is 2000.
    EXPECT_EQ(configs.CheckInternetConnection->PingTimeoutMilliseconds, 2000);
    // A nil element of a list of texts reads as an empty text.
    EXPECT_EQ(configs.CheckInternetConnection->IPs, (std::vector<std::string>{"127.0.0.1", ""}));
}

// The chance entry holds two keys that differ only in the case of one letter, BoosterID with 9 and
// BoosterId with 4. A lookup that ignored case could store the 9.
TEST(UnionCodecDecode, BundleChanceMatchesItsKeyExactly)
{
    const auto input = Union(45)
                           .Raw("81").Str("PlayerData").Raw("81").Str("WheelOfFortuneConfig").Raw("81")
                           .Str("WheelOfFortuneRewards").Raw("92")
                           .Raw("82").Str("Coin").Raw("0a").Str("BundleBooster").Raw("c0")
                           .Raw("81").Str("BundleBooster").Raw("83").Str("BoosterCount").Raw("02")
                           .Str("BundleBoosterType").Raw("07").Str("BoostersChances").Raw("91 83")
                           .Str("BoosterID").Raw("09").Str("BoosterId").Raw("04").Str("Chance").Raw("ca 3f 00 00 00")
                           .Data();
    const auto decoded = DecodeUnionAs<GetPlayerDataResponse>(input);
    ASSERT_TRUE(decoded) << decoded.ErrorText;
    // Binds to a list inside decoded, so the reference is valid only while decoded lives.
    const auto& rewards = *decoded.Value->PlayerData->WheelOfFortuneConfig->WheelOfFortuneRewards;
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_EQ(rewards[0].Coin, 10);
    // A nil nested record leaves its field absent, while the reward around it is kept with its
    // coins.
    EXPECT_FALSE(rewards[0].BundleBooster);
    ASSERT_TRUE(rewards[1].BundleBooster);
    // The number 7 on the wire is this enum's Random.
    EXPECT_EQ(rewards[1].BundleBooster->BundleBoosterType, BundleBoosterType::Random);
    ASSERT_EQ(rewards[1].BundleBooster->BoostersChances->size(), 1u);
    // The value 4 shows that BoosterId was read and that the 9 under BoosterID was passed over.
    EXPECT_EQ((*rewards[1].BundleBooster->BoostersChances)[0].BoosterId, 4);
}

TEST(UnionCodecDecode, NestingLimitCountsEveryContainer)
{
    // The deepest path of the catalogue: union, reply, PlayerData, wheel config, reward list, reward, bundle,
    // chance list, chance: nine containers.
    const auto input = Union(45)
                           .Raw("81").Str("PlayerData").Raw("81").Str("WheelOfFortuneConfig").Raw("81")
                           .Str("WheelOfFortuneRewards").Raw("91 81").Str("BundleBooster").Raw("81")
                           .Str("BoostersChances").Raw("91 81").Str("BoosterId").Raw("04")
                           .Data();
    // The limit is inclusive: nine containers pass with a limit of 9 and fail with 8. Lists count
    // as well as maps, and so does the union's own array.
    EXPECT_TRUE(DecodeUnion(input, 9));
    // Without an explicit limit the same input must pass too, so the default may not drop below
    // nine.
    EXPECT_TRUE(DecodeUnion(input));
    const DecodeResult refused = DecodeUnion(input, 8);
    EXPECT_EQ(refused.Error, DecodeError::NestingTooDeep);
    // The limit is hit only at the innermost record, after the outer ones were begun, and still
    // none of them may be returned.
    EXPECT_EQ(refused.Value, nullptr);
}

// ---- writing ----

TEST(UnionCodecEncode, FixedBytesOfSmallMessages)
{
    // The messages are named locals because the table below keeps only their addresses, which have
    // to stay valid until the loop ends.
    PingResponse ping;
    ping.HasConnection = true;
    MovePawnRequest move;
    move.DiceIndex = 1;
    PlayerStatusUpdatedEvent status;
    // The numbers cover several integer forms: 300 is written as cd 01 2c, -20 as the single byte
    // ec, and 65 as 41.
    status.PlayerID = 300;
    status.Action = PlayerAction::GotHitWithNuke;
    status.ChangeAmount = -20;
    status.FinalHealth = 65;
    GetProfileResponse profile;
    profile.RequestValidityState = RequestValidityState::Invalid;

    const PingRequest pingRequest;
    const GetPlayerDataRequest playerDataRequest;

    // Pointers to the base type, so the encoder has to find the concrete record by itself. The
    // fields left unset above still appear in the expected bytes with their defaults.
    const std::pair<const Message*, std::string> cases[] = {
        {nullptr, "c0"},
        {&pingRequest, "92 d2 00 00 00 02 80"},
        {&playerDataRequest, "92 d2 00 00 00 2c 80"},
        {&ping, Canonical(Union(3).Raw("82").Str("HasConnection").Raw("c3").Str("RequestValidityState").Raw("00"))},
        {&move, Canonical(Union(25).Raw("81").Str("DiceIndex").Raw("01"))},
        {&status, Canonical(Union(31).Raw("84").Str("PlayerID").Raw("cd 01 2c").Str("Action").Raw("03")
                                .Str("ChangeAmount").Raw("ec").Str("FinalHealth").Raw("41"))},
        {&profile, Canonical(Union(51).Raw("88").Str("GamesCount").Raw("00").Str("WinCount").Raw("00")
                                 .Str("LoseCount").Raw("00").Str("WinStreak").Raw("00").Str("MaxWinStreak").Raw("00")
                                 .Str("DaysInGame").Raw("00").Str("HighestTrophy").Raw("00")
                                 .Str("RequestValidityState").Raw("01"))},
    };
    for (const auto& [message, expected] : cases) {
        // The null case has no object to ask for a name, hence the fixed word.
        EXPECT_EQ(ToHex(EncodeUnion(message)), expected) << (message ? message->TypeName() : "null");
    }
}

// The key has 38 characters, over the 31 that a short string header can express, so it needs the
// header d9 followed by a length byte.
TEST(UnionCodecEncode, LongKeyTakesTheStr8Header)
{
    PlayerRoundInfo info;
    info.RemainingRollingDicesToUnlockFirstDice = 2;
    std::vector<std::uint8_t> bytes;
    EncodeRecord(info, bytes);
    // This key and its value 2 are the last thing in the record, so comparing the tail is enough
    // and the fields before it do not matter.
    const auto key = Bytes().Str8("RemainingRollingDicesToUnlockFirstDice").Raw("02").Data();
    ASSERT_GE(bytes.size(), key.size());
    EXPECT_EQ(ToHex(std::span(bytes).last(key.size())), ToHex(key));
    // The second byte of that tail is the length, 0x26, which is 38.
    EXPECT_EQ(bytes[bytes.size() - key.size() + 1], 0x26);
}

// Adds nothing to its base, so only its runtime type tells it apart from a PingRequest.
struct PingRequestSubtype : PingRequest {};

TEST(UnionCodecEncode, TypesWithoutAKeyAreWrittenAsNil)
{
    // The lookup goes by exact runtime type, so neither a base record nor a subtype of a member has a key.
    ResponseMessage response;
    ErrorMessage error;
    SuccessMessage success;
    PingRequestSubtype subtype;
    // Each of these is written as a lone c0 and reports no error, so a caller who needs to know
    // beforehand has to ask UnionKeyOf, which comes back empty for the same types.
    for (const Message* message : std::initializer_list<const Message*>{&response, &error, &success, &subtype}) {
        EXPECT_EQ(ToHex(EncodeUnion(message)), "c0") << message->TypeName();
        EXPECT_FALSE(UnionKeyOf(*message)) << message->TypeName();
    }
}

// EncodeRecord writes the bare map without the union array and key, which is how a type without a
// union key can still be put into bytes.
TEST(UnionCodecEncode, KeylessRepliesHaveRecordEncoders)
{
    ErrorMessage error;
    error.Message = "no";
    error.RequestValidityState = RequestValidityState::Invalid;
    std::vector<std::uint8_t> bytes;
    EncodeRecord(error, bytes);
    EXPECT_EQ(ToHex(bytes), Canonical(Bytes().Raw("82").Str("Message").Str("no").Str("RequestValidityState").Raw("01")));

    // The bytes of an ErrorMessage are read as a SuccessMessage. A bare record does not name its
    // type, so matching keys are enough, and the caller has to know which record to expect.
    const auto decoded = DecodeRecord<SuccessMessage>(bytes);
    ASSERT_TRUE(decoded) << decoded.ErrorText;
    EXPECT_EQ(decoded.Value->Message, "no");
    EXPECT_EQ(decoded.Value->RequestValidityState, RequestValidityState::Invalid);
    // Nil gives a result without a value, not a record full of defaults.
    EXPECT_FALSE(DecodeRecord<SuccessMessage>(Hex("c0")).Value);
}

// The encoder adds to the buffer and does not clear it, so messages can be written one after
// another. A caller who reuses a buffer for a single message has to clear it first.
TEST(UnionCodecEncode, AppendsToTheBytesAlreadyThere)
{
    std::vector<std::uint8_t> out = Hex("aa bb");
    PingRequest ping;
    EncodeUnion(&ping, out);
    // Null adds a byte of its own, the final c0.
    EncodeUnion(nullptr, out);
    EXPECT_EQ(ToHex(out), "aa bb 92 d2 00 00 00 02 80 c0");
}

TEST(UnionCodecDecode, TypedDecodeRefusesAnotherRecord)
{
    // Key 2 belongs to PingRequest, so the input is a valid message, just not the one asked for.
    // The error text names both records.
    const auto typed = DecodeUnionAs<PingResponse>(Hex("92 02 80"));
    EXPECT_EQ(typed.Error, DecodeError::WrongType);
    EXPECT_EQ(typed.ErrorText, "Expected PingResponse, received PingRequest");
    // Nil is accepted by the typed decode as well: a missing message does not count as one of the
    // wrong type.
    EXPECT_TRUE(DecodeUnionAs<PingResponse>(Hex("c0")));
}

} // namespace
} // namespace Quillmere::Models

namespace Quillmere::Models {
namespace {

using Testing::Bytes;
using Testing::Hex;

// A MatchStartEvent whose RoomPlayers list holds `count` copies of one element (nil or an empty map).
std::vector<std::uint8_t> RoomPlayersOf(std::uint32_t count, std::uint8_t element)
{
    Bytes bytes;
    // Key 24 in its one-byte form, 18 in hex, then a map with one entry. The marker dd starts a
    // list whose count takes four bytes, so the same header serves any count.
    bytes.Raw("92 18 81").Str("RoomPlayers").Raw("dd");
    // The count goes high byte first: 64 becomes 00 00 00 40.
    const std::uint8_t length[4] = {static_cast<std::uint8_t>(count >> 24), static_cast<std::uint8_t>(count >> 16),
                                    static_cast<std::uint8_t>(count >> 8), static_cast<std::uint8_t>(count)};
    bytes.Append(length);
    std::vector<std::uint8_t> data = bytes.Data();
    // Appends count copies of the element. It has to be a complete value in one byte, otherwise
    // the announced count would not match the contents.
    data.insert(data.end(), count, element);
    return data;
}

TEST(UnionCodecDecode, WhatADecodeBuildsIsBoundedByTheInputsSize)
{
    // The count and the element byte determine the input. Both element kinds are tried at both
    // sizes, as a nil and an empty map each become a full default record.
    struct Case {
        const char* Name;
        std::uint32_t Count;
        std::uint8_t Element;
        DecodeError Expected;
    };
    // A record costs far more than its one byte: a megabyte of them would build about 180 MB.
    const Case cases[] = {
        {"a few nil records", 64, 0xc0, DecodeError::None},
        {"a few empty records", 64, 0x80, DecodeError::None},
        {"a megabyte of nil records", 1u << 20, 0xc0, DecodeError::TooLarge},
        {"a megabyte of empty records", 1u << 20, 0x80, DecodeError::TooLarge},
    };
    for (const Case& c : cases) {
        // The large inputs are well formed and complete, with 1,048,576 elements announced and
        // present, so only the limit on what may be built can refuse them.
        const DecodeResult decoded = DecodeUnion(RoomPlayersOf(c.Count, c.Element));
        EXPECT_EQ(decoded.Error, c.Expected) << c.Name << ": " << decoded.ErrorText;
        if (c.Expected == DecodeError::None) {
            // The pointer form of dynamic_cast gives null for any other message and also for a
            // null Value, so the one assertion below covers both.
            const auto* event = dynamic_cast<const MatchStartEvent*>(decoded.Value.get());
            ASSERT_NE(event, nullptr) << c.Name;
            // Each element byte must have become one record, so 64 bytes give 64 players, whether
            // nil or empty.
            EXPECT_EQ(event->RoomPlayers->size(), c.Count) << c.Name;
        }
    }
}

TEST(UnionCodecDecode, ABudgetFailureNamesItself)
{
    const DecodeResult decoded = DecodeUnion(RoomPlayersOf(1u << 20, 0xc0));
    EXPECT_EQ(std::string(DecodeErrorName(decoded.Error)), "TooLarge");
    // Looks only for the part of the text that states the reason, so the words around it may
    // change.
    EXPECT_NE(decoded.ErrorText.find("would build more than its size allows"), std::string::npos) << decoded.ErrorText;
}

TEST(UnionCodecDecode, ALeadingValueLeavesWhatFollowsItUnread)
{
    // The message is 92 02 80. The two bytes after it, 00 c0, are left alone and only counted, so
    // the caller can tell where the message ended.
    const DecodeResult padded = DecodeLeadingUnion(Hex("92 02 80 00 c0"));
    ASSERT_TRUE(padded) << padded.ErrorText;
    EXPECT_NE(dynamic_cast<const PingRequest*>(padded.Value.get()), nullptr);
    EXPECT_EQ(padded.UnreadBytes, 2u);
    // The same bytes are an error for DecodeUnion, which requires the message to fill its input.
    EXPECT_EQ(DecodeUnion(Hex("92 02 80 00 c0")).Error, DecodeError::TrailingBytes);
    // Tolerating extra bytes does not mean tolerating missing ones: here the body is absent.
    EXPECT_EQ(DecodeLeadingUnion(Hex("92 02")).Error, DecodeError::Truncated);
}

} // namespace
} // namespace Quillmere::Models
