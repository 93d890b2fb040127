// The store of the last matches: a kept match reads back as it was played, only the newest ten are kept,
// and a file of another version, with a changed byte or cut short is refused with its reason (and the key
// of the dialog that says so), never read as a match.

#include "client/replay/match/MatchKeeper.h"
#include "client/replay/match/MatchReplays.h"
#include "client/replay/match/MatchStore.h"
#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

namespace Quillmere::Replay {
namespace {

using Match::TrafficKind;

// Builds one known match, saves it through the store and checks what List, MatchFile::ReadFile and
// MatchFile::Decode give back. The numbers the tests expect are those SampleMatch sets, so a
// change there must be carried into them. The fixture gives each test a directory and store of its
// own. Damaged files are made by reading the newest kept file as raw bytes, changing them and
// writing them back to the same path, after which the direct read and the listing must report the
// same error. One test feeds a MatchKeeper the traffic piece by piece instead of calling Save.
Models::RoomPlayer Player(std::int32_t id, const char* name) {
    Models::RoomPlayerInfo info;
    info.PlayerID = id;
    info.Username = name;
    Models::RoomPlayer player(info);
    Models::PlayerRoundInfo round;
    round.Dices = std::vector<std::int32_t>{3, 5};
    player.PlayerRoundInfo = round;
    return player;
}

// The opponent's name goes into both About and the second room entry, so tests can tell matches
// apart by it. PlayerID 7 and the result Lose also appear twice, in About and in the room or the
// end event, and have to agree.
StoredMatch SampleMatch(const std::string& opponent) {
    StoredMatch match;
    match.About = {7, opponent, Models::GameResult::Lose, "2027-01-03 02:40:00"};
    // A start below zero makes the round trip fail if the format ever stores times as unsigned.
    match.StartMilliseconds = -250;
    match.EndMilliseconds = 12000;
    match.Room = {Player(7, "Me"), Player(0, opponent.c_str())};
    Models::MovePawnRequest move;
    move.DiceIndex = 1;
    Models::OpponentMovePawnEvent theirs;
    theirs.DiceIndex = 0;
    Models::MatchEndEvent end;
    end.Result = Models::GameResult::Lose;
    end.PlayersHealth = std::vector<std::int32_t>{40, 90};
    // Three kinds with four message classes, so the reader has to restore the concrete class of
    // each message. The end event must stay last: the test of a match that never ended leaves out
    // the last entry to get one without an end.
    match.Entries = {
        {1200, TrafficKind::Request, std::make_shared<Models::MovePawnRequest>(move)},
        {1300, TrafficKind::Event, std::make_shared<Models::OpponentMovePawnEvent>(theirs)},
        {2500, TrafficKind::Reply, std::make_shared<Models::MovePawnEndedResponse>()},
        {12100, TrafficKind::Event, std::make_shared<Models::MatchEndEvent>(end)},
    };
    return match;
}

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // The iterators cannot convert to bytes, so the braces pick the range constructor. A file that
    // cannot be opened gives an empty vector, not an error.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    // Truncation matters when fewer bytes are written than the file held, as in the CutShort case:
    // no old tail may remain. The stream closes at the end of the function, so the file is
    // complete on return.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class MatchStoreTest : public ::testing::Test {
protected:
    TestSupport::TemporaryDirectory dataDir{"match-store"};
    // Declared after dataDir because its initializer needs the directory's path.
    MatchStore store = MatchStore::In(dataDir.Path());
};

TEST_F(MatchStoreTest, AKeptMatchReadsBackAsItWasPlayed) {
    ASSERT_TRUE(store.Save(SampleMatch("Bot")));
    const auto listed = store.List();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].Error, MatchFileError::None);
    EXPECT_EQ(listed[0].About.Opponent, "Bot");
    EXPECT_EQ(listed[0].About.Result, Models::GameResult::Lose);
    EXPECT_EQ(listed[0].About.Date, "2027-01-03 02:40:00");

    MatchFile::ReadResult read = MatchFile::ReadFile(store.Newest().string());
    ASSERT_TRUE(read.Match) << read.Detail;
    const StoredMatch& match = *read.Match;
    EXPECT_EQ(match.About.PlayerID, 7);
    EXPECT_EQ(match.StartMilliseconds, -250);
    EXPECT_EQ(match.EndMilliseconds, 12000);
    ASSERT_EQ(match.Room.size(), 2u);
    EXPECT_EQ(match.Room[1].RoomPlayerInfo->Username, "Bot");
    EXPECT_EQ(*match.Room[0].PlayerRoundInfo->Dices, (std::vector<std::int32_t>{3, 5}));
    ASSERT_EQ(match.Entries.size(), 4u);
    EXPECT_EQ(match.Entries[0].AtMilliseconds, 1200);
    EXPECT_EQ(match.Entries[0].Kind, TrafficKind::Request);
    // The reference cast throws if the message came back as another class, which fails the test;
    // the pointer cast below gives null instead.
    EXPECT_EQ(dynamic_cast<const Models::MovePawnRequest&>(*match.Entries[0].Message).DiceIndex, 1);
    EXPECT_EQ(match.Entries[1].Kind, TrafficKind::Event);
    EXPECT_NE(dynamic_cast<const Models::OpponentMovePawnEvent*>(match.Entries[1].Message.get()), nullptr);
    EXPECT_EQ(match.Entries[2].Kind, TrafficKind::Reply);
    const auto& end = dynamic_cast<const Models::MatchEndEvent&>(*match.Entries[3].Message);
    EXPECT_EQ(*end.PlayersHealth, (std::vector<std::int32_t>{40, 90}));
}

TEST_F(MatchStoreTest, TheEleventhMatchDropsTheOldest) {
    for (int i = 1; i <= 11; ++i)
        ASSERT_TRUE(store.Save(SampleMatch("Opponent" + std::to_string(i))));
    const auto listed = store.List();
    ASSERT_EQ(listed.size(), 10u);
    // The list runs from newest to oldest: of Opponent1 to Opponent11 the first is dropped,
    // leaving 11 at the front and 2 at the back.
    EXPECT_EQ(listed.front().About.Opponent, "Opponent11");
    EXPECT_EQ(listed.back().About.Opponent, "Opponent2");
    // Counts what is really in the folder, so a store that only hid the oldest match from its
    // list, or left a temporary file behind, would fail.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(store.Folder()))
        ++files;
    EXPECT_EQ(files, 10u);
}

TEST_F(MatchStoreTest, AHalfWrittenFileIsNoKeptMatch) {
    // What a crash in the middle of a save leaves: the temporary file beside the kept ones.
    ASSERT_TRUE(store.Save(SampleMatch("Kept")));
    const std::vector<std::uint8_t> bytes = ReadAll(store.Newest());
    // These 20 bytes start as a real match does. List has to pass over the file altogether, since
    // a file it merely refused would still be listed, with an error.
    WriteAll(store.Folder() / "match-2.qmr.part", {bytes.begin(), bytes.begin() + 20});
    const auto listed = store.List();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].About.Opponent, "Kept");
    // The next save takes the place the crashed one never reached.
    ASSERT_TRUE(store.Save(SampleMatch("Next")));
    EXPECT_EQ(store.List().front().About.Opponent, "Next");
}

// A match cut short (the screen left after a lost connection, without an end event) is dropped whole: the
// kept ones stay as they were, and the next match that ends is kept after them.
TEST_F(MatchStoreTest, AMatchThatNeverEndedIsNotKept) {
    ASSERT_TRUE(store.Save(SampleMatch("Earlier")));
    MatchKeeper keeper(store);
    const StoredMatch cut = SampleMatch("CutShort");
    Models::MatchStartEvent room;
    room.RoomPlayers = cut.Room;
    keeper.Hear(TrafficKind::Room, room);
    // Hears entries 0 to 2 of the four and stops before the end event.
    for (std::size_t i = 0; i + 1 < cut.Entries.size(); ++i)
        keeper.Hear(cut.Entries[i].Kind, *cut.Entries[i].Message);
    EXPECT_TRUE(keeper.IsRecording());
    ASSERT_EQ(store.List().size(), 1u);

    // A new room while the first recording is still open has to discard the three entries heard so
    // far; otherwise the saved match would hold seven.
    keeper.Hear(TrafficKind::Room, room);
    // The name "Whole" never reaches the keeper: only the entries are passed on, and the room
    // still names "CutShort".
    for (const StoredMatch::Entry& entry : SampleMatch("Whole").Entries)
        keeper.Hear(entry.Kind, *entry.Message);
    // Hearing the end event is what closes the recording and saves it; the test makes no Save call
    // for this match.
    EXPECT_FALSE(keeper.IsRecording());
    const auto listed = store.List();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[1].About.Opponent, "Earlier");
    MatchFile::ReadResult read = MatchFile::ReadFile(listed[0].Path.string());
    ASSERT_TRUE(read.Match);
    // Only the whole match's own four entries: nothing of the one cut short.
    EXPECT_EQ(read.Match->Entries.size(), 4u);
    EXPECT_EQ(read.Match->About.Result, Models::GameResult::Lose);
}

// One way to spoil a valid file. The edit works in place and may change the length; the error is
// expected from both ReadFile and List. The name becomes part of the test's name, so it must be
// unique and hold only letters, digits and underscores.
struct Refusal {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> spoil;
    MatchFileError error;
    const char* dialogKey;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class RefusedFileTest : public MatchStoreTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedFileTest, IsRefusedWithItsReasonAndListedAsSuch) {
    ASSERT_TRUE(store.Save(SampleMatch("Bot")));
    std::vector<std::uint8_t> bytes = ReadAll(store.Newest());
    GetParam().spoil(bytes);
    WriteAll(store.Newest(), bytes);

    const MatchFile::ReadResult read = MatchFile::ReadFile(store.Newest().string());
    EXPECT_FALSE(read.Match);
    EXPECT_EQ(read.Error, GetParam().error) << read.Detail;
    EXPECT_FALSE(read.Detail.empty());
    // Both sides are C strings, so the text is compared, not the pointers.
    EXPECT_STREQ(MatchReplays::RefusalKey(read.Error), GetParam().dialogKey);
    const auto listed = store.List();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].Error, GetParam().error);
    // A refused file keeps its place in the list, but nothing of its contents is shown, even when
    // the only change is one byte added at the end.
    EXPECT_TRUE(listed[0].About.Opponent.empty());
}

// Byte 4 holds the version and byte 12 starts the checksum. The xor edits always change the byte,
// where assigning a fixed value might match what was there. Length decides between two errors: ten
// bytes still begin like a replay and count as cut short, while an empty file is not a replay at
// all.
INSTANTIATE_TEST_SUITE_P(Files, RefusedFileTest,
    ::testing::Values(
        Refusal{"OlderVersion", [](auto& b) { b[4] = 0; }, MatchFileError::OtherVersion, "replay_refused_version"},
        Refusal{"UnknownVersion", [](auto& b) { b[4] = 2; }, MatchFileError::OtherVersion, "replay_refused_version"},
        Refusal{"ChangedByte", [](auto& b) { b[b.size() / 2] ^= 0x20; }, MatchFileError::Damaged, "replay_refused_damaged"},
        Refusal{"ChangedChecksum", [](auto& b) { b[12] ^= 1; }, MatchFileError::Damaged, "replay_refused_damaged"},
        Refusal{"CutShort", [](auto& b) { b.resize(b.size() - 30); }, MatchFileError::CutShort, "replay_refused_damaged"},
        Refusal{"CutInsideHeader", [](auto& b) { b.resize(10); }, MatchFileError::CutShort, "replay_refused_damaged"},
        Refusal{"TrailingBytes", [](auto& b) { b.push_back(0); }, MatchFileError::Damaged, "replay_refused_damaged"},
        Refusal{"NotAReplay", [](auto& b) { b[0] = 'X'; }, MatchFileError::NotAReplay, "replay_refused_damaged"},
        Refusal{"Empty", [](auto& b) { b.clear(); }, MatchFileError::NotAReplay, "replay_refused_damaged"}),
    [](const ::testing::TestParamInfo<Refusal>& param) { return std::string(param.param.name); });

// A file whose checksum was made to fit contents that are not a stored match is still refused: the
// checksum is not what decides that the contents are sound.
TEST_F(MatchStoreTest, ContentsThatDoNotReadAsAMatchAreRefusedEvenWithAFittingChecksum) {
    std::vector<std::uint8_t> bytes = MatchFile::Encode(SampleMatch("Bot"));
    // The header comes from a real encoding, so the fields before byte 8 are ones the reader
    // accepts and only size and checksum need replacing.
    const std::vector<std::uint8_t> header(bytes.begin(), bytes.begin() + MatchFile::HeaderSize);
    std::vector<std::uint8_t> payload{0x93, 0x01, 0x02, 0x03}; // an array of three numbers
    // This is 32-bit FNV-1a: xor the byte, then multiply, wrapping at 32 bits. It must equal the
    // store's own checksum, because a wrong checksum also gives Damaged and the test would then
    // pass without reaching the contents.
    std::uint32_t hash = 2166136261u;
    for (std::uint8_t byte : payload)
        hash = (hash ^ byte) * 16777619u;
    bytes = header;
    for (int i = 0; i < 4; ++i) {
        // Both numbers are stored lowest byte first: a payload of 4 bytes gives 4, 0, 0, 0 at
        // offsets 8 to 11.
        bytes[8 + i] = static_cast<std::uint8_t>(payload.size() >> (8 * i));
        bytes[12 + i] = static_cast<std::uint8_t>(hash >> (8 * i));
    }
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    const MatchFile::ReadResult read = MatchFile::Decode(bytes);
    EXPECT_FALSE(read.Match);
    EXPECT_EQ(read.Error, MatchFileError::Damaged);
}

} // namespace
} // namespace Quillmere::Replay
