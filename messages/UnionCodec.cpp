#include "messages/UnionCodec.h"

#include "messages/MsgPackReader.h"
#include "messages/MsgPackWriter.h"
#include "messages/RecordCodec.h"
#include "messages/Records.h"

#include <algorithm>
#include <array>
#include <functional>
#include <typeindex>
#include <unordered_map>

namespace Quillmere::Models {

namespace {

using EncodeFunction = void (*)(MsgPackWriter& writer, const Message& message);
using DecodeFunction = bool (*)(MsgPackReader& reader, std::unique_ptr<Message>& message);

template <std::int32_t Key, class Record>
struct UnionEntry {
    static constexpr std::int32_t UnionKey = Key;
    using Type = Record;

    // The union array header and the key in its five-byte form, written as one run.
    static constexpr std::size_t FirstRoom = 6 + Detail::RecordRoom<Detail::FieldsOf<Record>>::Value;

    static constexpr std::array<std::uint8_t, 6> Prefix = {
        0x92, 0xd2, static_cast<std::uint8_t>(static_cast<std::uint32_t>(Key) >> 24),
        static_cast<std::uint8_t>(static_cast<std::uint32_t>(Key) >> 16),
        static_cast<std::uint8_t>(static_cast<std::uint32_t>(Key) >> 8), static_cast<std::uint8_t>(Key)};

    static void Encode(MsgPackWriter& writer, const Message& message)
    {
        writer.Ensure(Prefix.size());
        writer.PutRaw(Prefix);
        Detail::WriteValue(writer, static_cast<const Record&>(message));
    }

    static bool Decode(MsgPackReader& reader, std::unique_ptr<Message>& message)
    {
        if (reader.TryReadNil()) {
            return true;
        }
        // Default-initialised rather than value-initialised: every member has its initialiser, and a record that
        // holds its lists inline would otherwise be zero-filled first (656 bytes for MatchStartEvent).
        auto record = std::make_unique_for_overwrite<Record>();
        if (!Detail::ReadRecordBody(reader, *record)) {
            return false;
        }
        message = std::move(record);
        return true;
    }
};

template <class... Entries>
struct UnionTable {
    static constexpr std::int32_t KeyCount = std::max({Entries::UnionKey...}) + 1;
    static constexpr std::size_t Count = sizeof...(Entries);
};

using Union = UnionTable<
    UnionEntry<0, AuthenticateRequest>,
    UnionEntry<1, AuthenticateResponse>,
    UnionEntry<2, PingRequest>,
    UnionEntry<3, PingResponse>,
    UnionEntry<4, ReconnectRequest>,
    UnionEntry<5, ReconnectResponse>,
    UnionEntry<6, ChangeUsernameRequest>,
    UnionEntry<7, ChangeUsernameResponse>,
    UnionEntry<10, LoginWithGoogleRequest>,
    UnionEntry<11, LoginWithGoogleResponse>,
    UnionEntry<12, BuyOneBoosterRequest>,
    UnionEntry<13, BuyOneBoosterResponse>,
    UnionEntry<14, BuyBoosterBatchRequest>,
    UnionEntry<15, BuyBoosterBatchResponse>,
    UnionEntry<16, GetFreeBoosterRequest>,
    UnionEntry<17, GetFreeBoosterResponse>,
    UnionEntry<18, GetBoosterFromAdRequest>,
    UnionEntry<19, GetBoosterFromAdResponse>,
    UnionEntry<20, ResetBoosterFromAdRequest>,
    UnionEntry<21, ResetBoosterFromAdResponse>,
    UnionEntry<22, FindMatchRequest>,
    UnionEntry<23, FindMatchResponse>,
    UnionEntry<24, MatchStartEvent>,
    UnionEntry<25, MovePawnRequest>,
    UnionEntry<26, MovePawnResponse>,
    UnionEntry<27, OpponentMovePawnEvent>,
    UnionEntry<28, MovePawnEndedRequest>,
    UnionEntry<29, MovePawnEndedResponse>,
    UnionEntry<30, OpponentMovePawnEndedEvent>,
    UnionEntry<31, PlayerStatusUpdatedEvent>,
    UnionEntry<32, PlayerBackRequest>,
    UnionEntry<33, PlayerBackResponse>,
    UnionEntry<34, UseNukeRequest>,
    UnionEntry<35, UseNukeResponse>,
    UnionEntry<36, UseBoosterRequest>,
    UnionEntry<37, UseBoosterResponse>,
    UnionEntry<38, BoosterActivatedEvent>,
    UnionEntry<39, ResignRequest>,
    UnionEntry<40, ResignResponse>,
    UnionEntry<41, MatchEndEvent>,
    UnionEntry<42, GetLeaderboardsRequest>,
    UnionEntry<43, GetLeaderboardsResponse>,
    UnionEntry<44, GetPlayerDataRequest>,
    UnionEntry<45, GetPlayerDataResponse>,
    UnionEntry<46, ChangeAvatarRequest>,
    UnionEntry<47, ChangeAvatarResponse>,
    UnionEntry<48, SpinWheelOfFortuneRequest>,
    UnionEntry<49, SpinWheelOfFortuneResponse>,
    UnionEntry<50, GetProfileRequest>,
    UnionEntry<51, GetProfileResponse>,
    UnionEntry<52, ClaimProgressionRewardRequest>,
    UnionEntry<53, ClaimProgressionRewardResponse>
>;

struct EncodeEntry {
    std::int32_t Key;
    EncodeFunction Encode;
    std::size_t FirstRoom;  // the union header and every fixed-size part of the record
};

struct TypeEntry {
    const std::type_info* Type;
    EncodeEntry Entry;
};

// Where a type's entry sits in Tables::ByTypeHash: a multiplicative hash of its type_info's address.
constexpr std::size_t TypeHashSlots = 256;
std::size_t TypeHashSlot(const std::type_info* type)
{
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> 56) %
           TypeHashSlots;
}

struct Tables {
    std::array<TypeEntry, TypeHashSlots> ByTypeHash{};    // one probe; types that collide are only in the rest
    std::array<TypeEntry, Union::Count> ByTypeAddress{};  // sorted by address, for the common case
    std::unordered_map<std::type_index, EncodeEntry> ByType;
};

template <class... Entries>
Tables BuildTables(UnionTable<Entries...>)
{
    Tables tables;
    tables.ByType.reserve(sizeof...(Entries));
    (..., tables.ByType.emplace(std::type_index(typeid(typename Entries::Type)),
                                EncodeEntry{Entries::UnionKey, &Entries::Encode, Entries::FirstRoom}));
    std::size_t index = 0;
    (..., (tables.ByTypeAddress[index++] = {&typeid(typename Entries::Type),
                                             EncodeEntry{Entries::UnionKey, &Entries::Encode, Entries::FirstRoom}}));
    std::sort(tables.ByTypeAddress.begin(), tables.ByTypeAddress.end(),
              [](const TypeEntry& a, const TypeEntry& b) { return std::less<>()(a.Type, b.Type); });
    for (const TypeEntry& entry : tables.ByTypeAddress) {
        TypeEntry& slot = tables.ByTypeHash[TypeHashSlot(entry.Type)];
        if (!slot.Type) {
            slot = entry;
        }
    }
    return tables;
}

template <class... Entries>
constexpr std::array<DecodeFunction, Union::KeyCount> BuildDecoders(UnionTable<Entries...>)
{
    std::array<DecodeFunction, Union::KeyCount> decoders{};
    (..., (decoders[Entries::UnionKey] = &Entries::Decode));
    return decoders;
}

// The decoder of each union key, fixed at compile time so that reading a message needs no first-use check.
constexpr std::array<DecodeFunction, Union::KeyCount> DecodersByKey = BuildDecoders(Union{});

// Both lookups are built once, on first use, and only read afterwards.
const Tables& GetTables()
{
    static const Tables tables = BuildTables(Union{});
    return tables;
}

[[gnu::always_inline]] inline const EncodeEntry* FindEntry(const Message& message)
{
    const Tables& tables = GetTables();
    const std::type_info* type = &typeid(message);
    const TypeEntry& hashed = tables.ByTypeHash[TypeHashSlot(type)];
    if (hashed.Type == type) {
        return &hashed.Entry;
    }
    const auto near = std::lower_bound(
        tables.ByTypeAddress.begin(), tables.ByTypeAddress.end(), type,
        [](const TypeEntry& entry, const std::type_info* wanted) { return std::less<>()(entry.Type, wanted); });
    if (near != tables.ByTypeAddress.end() && near->Type == type) {
        return &near->Entry;
    }
    // One type can have several type_info objects when shared objects are involved; its name settles it then.
    const auto found = tables.ByType.find(std::type_index(*type));
    return found == tables.ByType.end() ? nullptr : &found->second;
}

// Reads the union array header and its key. Our writer always sends the two as one six-byte run (array of two,
// key as int32); any other form of the same value takes the general reads.
bool ReadUnionHead(MsgPackReader& reader, std::int32_t& key)
{
    const std::uint8_t* head = reader.Peek();
    if (reader.Remaining() >= 6 && head[0] == 0x92 && head[1] == 0xd2) {
        key = static_cast<std::int32_t>((static_cast<std::uint32_t>(head[2]) << 24) |
                                        (static_cast<std::uint32_t>(head[3]) << 16) |
                                        (static_cast<std::uint32_t>(head[4]) << 8) | head[5]);
        // The level is entered after the array header, as the general path does, so a refusal names the same
        // offset.
        reader.Consume(1);
        if (!reader.EnterLevel()) {
            return false;
        }
        reader.Consume(5);
        return true;
    }
    std::uint32_t count = 0;
    if (!reader.ReadArrayHeaderUnbounded(count)) {
        return false;
    }
    if (count != 2) {
        return reader.Fail(DecodeError::InvalidUnion);
    }
    return reader.EnterLevel() && reader.ReadInt32(key);
}

bool ReadUnion(MsgPackReader& reader, std::unique_ptr<Message>& value, bool wholeInput)
{
    if (!reader.TryReadNil()) {
        std::int32_t key = 0;
        if (!ReadUnionHead(reader, key)) {
            return false;
        }
        const DecodeFunction decode =
            key >= 0 && key < Union::KeyCount ? DecodersByKey[static_cast<std::size_t>(key)] : nullptr;
        // A key without an entry is a message this build does not know: its body is consumed and dropped.
        if (!(decode ? decode(reader, value) : reader.Skip())) {
            return false;
        }
        reader.LeaveLevel();
    }
    if (wholeInput && !reader.AtEnd()) {
        return reader.Fail(DecodeError::TrailingBytes);
    }
    return true;
}

// One result object on every path, so that it is built in the caller's storage rather than moved there; inlined
// into each entry point, so that the common call costs no second call.
[[gnu::always_inline]] inline DecodeResult Decode(std::span<const std::uint8_t> bytes, int maxDepth, bool wholeInput)
{
    DecodeResult result;
    MsgPackReader reader(bytes, maxDepth);
    if (!ReadUnion(reader, result.Value, wholeInput)) {
        result.Value.reset();
        result.Error = reader.Error();
        result.ErrorText = reader.ErrorText();
    } else if (!wholeInput) {
        result.UnreadBytes = reader.Remaining();
    }
    return result;
}

} // namespace

void EncodeUnion(const Message* message, std::vector<std::uint8_t>& out)
{
    const EncodeEntry* entry = message ? FindEntry(*message) : nullptr;
    MsgPackWriter writer(out, entry ? entry->FirstRoom : 1);
    if (!entry) {
        writer.WriteNil();
        return;
    }
    entry->Encode(writer, *message);
}

std::vector<std::uint8_t> EncodeUnion(const Message* message)
{
    std::vector<std::uint8_t> out;
    EncodeUnion(message, out);
    return out;
}

DecodeResult DecodeUnion(std::span<const std::uint8_t> bytes) { return Decode(bytes, DefaultMaxDepth, true); }

DecodeResult DecodeUnion(std::span<const std::uint8_t> bytes, int maxDepth) { return Decode(bytes, maxDepth, true); }

DecodeResult DecodeLeadingUnion(std::span<const std::uint8_t> bytes)
{
    return Decode(bytes, DefaultMaxDepth, false);
}

std::optional<std::int32_t> UnionKeyOf(const Message& message)
{
    const EncodeEntry* entry = FindEntry(message);
    if (!entry) {
        return std::nullopt;
    }
    return entry->Key;
}

} // namespace Quillmere::Models
