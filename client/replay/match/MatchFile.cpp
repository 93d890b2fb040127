/*
 * Turns a stored match into bytes and back, refusing input that does not fit the format exactly.
 * Encode builds the payload first, because the header in front of it needs its length and
 * checksum. The public readers all end in DecodeWith, which checks the header and the checksum
 * before it parses anything, then takes the fields in the order Encode wrote them. Writer and
 * readers share nothing but that order and the field counts, so a change to one side needs the
 * same change on the other.
 */
#include "client/replay/match/MatchFile.h"

#include "client/replay/FileBytes.h"
#include "messages/MsgPackReader.h"
#include "messages/MsgPackWriter.h"
#include "messages/UnionCodec.h"

#include <array>
#include <fstream>
#include <iterator>

namespace Quillmere::Replay {
namespace {

using namespace FileBytes;

constexpr std::array<std::uint8_t, 4> Magic{'Q', 'M', 'M', 'R'};
// The payload's five fields are the summary, the start, the end, the room and the entries. The
// readers demand these exact counts, so changing one without raising Version makes existing files
// read as Damaged instead of OtherVersion.
constexpr std::uint32_t PayloadFields = 5;
constexpr std::uint32_t SummaryFields = 4;
constexpr std::uint32_t EntryFields = 3;
// A kept match weighs a few kilobytes; a length beyond this is damage, not a reason to allocate.
constexpr std::uint32_t MaxPayloadBytes = 16u << 20;

void WriteMessage(Models::MsgPackWriter& writer, const Models::Message& message) {
    const std::vector<std::uint8_t> bytes = Models::EncodeUnion(&message);
    // The encoded message is stored as a MessagePack string purely for its length prefix; the
    // bytes are not text and may contain zeros.
    writer.WriteString(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// A stored record that does not decode, or decodes to nothing, is damage: it is never skipped silently.
std::unique_ptr<Models::Message> ReadMessage(Models::MsgPackReader& reader) {
    const std::uint8_t* bytes = nullptr;
    std::uint32_t size = 0;
    if (!reader.ReadStringBytes(bytes, size))
        return nullptr;
    Models::DecodeResult decoded = Models::DecodeUnion(std::span<const std::uint8_t>(bytes, size));
    return decoded ? std::move(decoded.Value) : nullptr;
}

MatchFile::ReadResult Refused(MatchFileError error, std::string detail) {
    MatchFile::ReadResult result;
    result.Error = error;
    result.Detail = std::move(detail);
    return result;
}

bool ReadSummary(Models::MsgPackReader& reader, StoredMatch::Summary& about) {
    std::uint32_t count = 0;
    std::int32_t result = 0;
    // The reads stop at the first failure and follow Encode's order: player, opponent, result,
    // date.
    if (!reader.ReadArrayHeader(count) || count != SummaryFields || !reader.ReadInt32(about.PlayerID) ||
        !ReadBytes(reader, about.Opponent) || !reader.ReadInt32(result) || !ReadBytes(reader, about.Date))
        return false;
    // Checked while still a plain integer, so that Result never holds a value outside the enum.
    if (result < 0 || result > static_cast<std::int32_t>(Models::GameResult::Draw))
        return false;
    about.Result = static_cast<Models::GameResult>(result);
    return true;
}

bool ReadEntries(Models::MsgPackReader& reader, std::vector<StoredMatch::Entry>& entries) {
    std::uint32_t count = 0;
    if (!reader.ReadArrayHeader(count))
        return false;
    entries.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t fields = 0;
        StoredMatch::Entry entry;
        std::int32_t kind = 0;
        if (!reader.ReadArrayHeader(fields) || fields != EntryFields || !reader.ReadInt32(entry.AtMilliseconds) ||
            !reader.ReadInt32(kind))
            return false;
        // Only kinds from Event to Reply are accepted; any other number refuses the whole match,
        // not just this entry.
        if (kind < static_cast<std::int32_t>(Match::TrafficKind::Event) ||
            kind > static_cast<std::int32_t>(Match::TrafficKind::Reply))
            return false;
        // Times may repeat but not go back: 100, 100, 250 passes, while 100, 90 is refused.
        if (!entries.empty() && entry.AtMilliseconds < entries.back().AtMilliseconds)
            return false;
        entry.Kind = static_cast<Match::TrafficKind>(kind);
        std::unique_ptr<Models::Message> message = ReadMessage(reader);
        if (!message)
            return false;
        entry.Message = std::move(message);
        entries.push_back(std::move(entry));
    }
    return true;
}

MatchFile::ReadResult DecodeWith(std::span<const std::uint8_t> bytes, bool summaryOnly) {
    // The mark comes before the header's size, so a three-byte file is NotAReplay, while ten bytes
    // that begin with the mark are CutShort.
    if (bytes.size() < Magic.size() || !std::equal(Magic.begin(), Magic.end(), bytes.begin()))
        return Refused(MatchFileError::NotAReplay, "the file does not start with a stored match's mark");
    if (bytes.size() < MatchFile::HeaderSize)
        return Refused(MatchFileError::CutShort, "the file ends inside its header");
    // The version is judged before the fields behind it, as another version may give them another
    // meaning.
    const std::uint32_t version = Little32(bytes.data() + 4);
    if (version != MatchFile::Version)
        return Refused(MatchFileError::OtherVersion, "the file is of format version " + std::to_string(version) +
                                                         ", this client reads version " +
                                                         std::to_string(MatchFile::Version));
    const std::uint32_t length = Little32(bytes.data() + 8);
    // Tested before the sizes are compared, so an absurd length is reported as damage and not as a
    // file cut short.
    if (length > MaxPayloadBytes)
        return Refused(MatchFileError::Damaged, "the file's length field is beyond any stored match");
    const std::span<const std::uint8_t> payload = bytes.subspan(MatchFile::HeaderSize);
    // With a stated length of 500, a payload of 480 bytes is CutShort and one of 510 is Damaged;
    // only an exact fit goes on.
    if (payload.size() < length)
        return Refused(MatchFileError::CutShort, "the file holds " + std::to_string(payload.size()) + " of its " +
                                                     std::to_string(length) + " bytes");
    if (payload.size() > length)
        return Refused(MatchFileError::Damaged, "the file runs on past its stated length");
    // The sum covers the payload alone; the header's other fields have their own checks above.
    if (Checksum(payload) != Little32(bytes.data() + 12))
        return Refused(MatchFileError::Damaged, "the file's checksum does not match its contents");

    Models::MsgPackReader reader(payload);
    StoredMatch match;
    std::uint32_t fields = 0;
    // The summary is the payload's first field, so a summary-only read can stop here. By then the
    // length and checksum of the whole payload have been verified, though the later fields have
    // not been parsed.
    bool sound = reader.ReadArrayHeader(fields) && fields == PayloadFields && ReadSummary(reader, match.About);
    if (sound && !summaryOnly) {
        std::unique_ptr<Models::Message> room;
        // The chain reads in file order and stops at the first failure. The last test refuses
        // bytes left over inside the payload, which a matching checksum would not reveal.
        sound = reader.ReadInt32(match.StartMilliseconds) && reader.ReadInt32(match.EndMilliseconds) &&
                (room = ReadMessage(reader)) != nullptr && ReadEntries(reader, match.Entries) &&
                reader.Remaining() == 0;
        // The cast of a null pointer gives null, so this holds even when the chain stopped before
        // the room was read. A message of another type in the room's place refuses the file.
        auto* start = dynamic_cast<Models::MatchStartEvent*>(room.get());
        if (sound && !start)
            sound = false;
        if (sound)
            match.Room = start->RoomPlayers.value_or(Models::RoomPlayerList{});
    }
    // A half-filled match is dropped here; Match is set in the result only when everything asked
    // for was read.
    if (!sound)
        return Refused(MatchFileError::Damaged, "the contents do not read as a stored match");
    MatchFile::ReadResult result;
    result.Match = std::move(match);
    return result;
}

} // namespace

const char* MatchFileErrorName(MatchFileError error) {
    // Without a default case, compilers can warn when a new error has no name here; the line after
    // the switch serves values outside the enum.
    switch (error) {
    case MatchFileError::None: return "None";
    case MatchFileError::NotAReplay: return "NotAReplay";
    case MatchFileError::OtherVersion: return "OtherVersion";
    case MatchFileError::CutShort: return "CutShort";
    case MatchFileError::Damaged: return "Damaged";
    case MatchFileError::Unreadable: return "Unreadable";
    }
    return "Unknown";
}

std::vector<std::uint8_t> MatchFile::Encode(const StoredMatch& match) {
    std::vector<std::uint8_t> payload;
    {
        // The inner block ends the writer's life before the payload is measured and summed.
        Models::MsgPackWriter writer(payload);
        writer.WriteArrayHeader(PayloadFields);
        writer.WriteArrayHeader(SummaryFields);
        writer.WriteInt32(match.About.PlayerID);
        writer.WriteString(match.About.Opponent);
        writer.WriteInt32(static_cast<std::int32_t>(match.About.Result));
        writer.WriteString(match.About.Date);
        writer.WriteInt32(match.StartMilliseconds);
        writer.WriteInt32(match.EndMilliseconds);
        // The room's player list travels inside a MatchStartEvent because WriteMessage takes whole
        // messages; DecodeWith unwraps it again.
        Models::MatchStartEvent room;
        room.RoomPlayers = match.Room;
        WriteMessage(writer, room);
        writer.WriteArrayHeader(static_cast<std::uint32_t>(match.Entries.size()));
        for (const StoredMatch::Entry& entry : match.Entries) {
            writer.WriteArrayHeader(EntryFields);
            writer.WriteInt32(entry.AtMilliseconds);
            writer.WriteInt32(static_cast<std::int32_t>(entry.Kind));
            // Every entry must hold a message, as the pointer is followed unchecked.
            WriteMessage(writer, *entry.Message);
        }
    }
    // The mark and three four-byte numbers make up the 16 bytes of HeaderSize, so a payload of 300
    // bytes gives a file of 316.
    std::vector<std::uint8_t> out(Magic.begin(), Magic.end());
    PutLittle32(out, Version);
    PutLittle32(out, static_cast<std::uint32_t>(payload.size()));
    PutLittle32(out, Checksum(payload));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

MatchFile::ReadResult MatchFile::Decode(std::span<const std::uint8_t> bytes) { return DecodeWith(bytes, false); }

// On success only About is filled; the room, the entries and both times keep their defaults.
MatchFile::ReadResult MatchFile::DecodeSummary(std::span<const std::uint8_t> bytes) { return DecodeWith(bytes, true); }

MatchFile::ReadResult MatchFile::ReadFile(const std::string& path, bool summaryOnly) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Refused(MatchFileError::Unreadable, "cannot open " + path);
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return Refused(MatchFileError::Unreadable, "cannot read " + path);
    // An empty file gets this far and is refused as NotAReplay, not as Unreadable.
    return DecodeWith(bytes, summaryOnly);
}

} // namespace Quillmere::Replay
