// The recording's file: what is written reads back as it was, and a file that is cut short, changed, of
// another version or not a recording at all is refused with a reason, never misread.

#include "client/replay/RecordingFileWriter.h"
#include "client/replay/SessionFile.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/Waiting.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace Quillmere::Replay {
namespace {

using Engine::InputKind;
using Engine::RecordedInput;

// Checks the recording format in memory and then on disk. Encode turns sample inputs into the
// bytes of a whole file, and the SessionFile tests cut, change or extend those bytes and expect
// Read to give back equal inputs or a reason. The RecordingFileWriter tests go through a real file
// in a temporary directory: entries are appended, handed over, and the End entry and Close finish
// the file. An input list without End as its last entry counts as cut short, so the tests that
// expect no error finish with one.
std::vector<RecordedInput> SampleSession() {
    // Covers what the encoding could lose: numbers near both ends of 64 bits, negative values,
    // empty and filled texts, several entries in frame 1, a jump from frame 3 to 900, and a body
    // of 70000 bytes, more than 16 bits can count. End must stay last, since another test removes
    // it with pop_back.
    return {
        {InputKind::CommandLine, 0, 0, 0, "--headless\n--autoplay\n", {}},
        {InputKind::Seed, 0, 0, INT64_MIN + 7, {}, {}},
        {InputKind::Frame, 0, 1767400000000, 0, {}, {}},
        {InputKind::Frame, 1, 16, 16666667, {}, {}},
        {InputKind::PeerNotice, 1, 1, 1, {}, {}},
        {InputKind::PeerFrame, 1, 1, -1, {}, std::vector<std::uint8_t>(70000, 0x5a)},
        {InputKind::Http, 3, 2, 404, "3\nnot found", {'o', 'k'}},
        {InputKind::Frame, 3, -1, INT64_MAX, {}, {}},
        {InputKind::End, 900, 0, 0, {}, {}},
    };
}

std::vector<std::uint8_t> Encode(const std::vector<RecordedInput>& inputs) {
    std::vector<std::uint8_t> bytes = SessionFile::Header();
    std::int64_t previous = 0;
    // Each entry is appended along with the frame of the one before, 0 for the first, so entries
    // have to be encoded in order.
    for (const RecordedInput& input : inputs) {
        SessionFile::AppendEntry(bytes, input, previous);
        previous = input.Frame;
    }
    return bytes;
}

void ExpectSame(const std::vector<RecordedInput>& read, const std::vector<RecordedInput>& written) {
    ASSERT_EQ(read.size(), written.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read[i].Kind, written[i].Kind);
        EXPECT_EQ(read[i].Frame, written[i].Frame);
        EXPECT_EQ(read[i].Channel, written[i].Channel);
        EXPECT_EQ(read[i].Number, written[i].Number);
        EXPECT_EQ(read[i].Text, written[i].Text);
        EXPECT_EQ(read[i].Bytes, written[i].Bytes);
    }
}

TEST(SessionFile, WhatIsWrittenReadsBackAsItWas) {
    const auto written = SampleSession();
    const SessionFile::ReadResult read = SessionFile::Read(Encode(written));
    EXPECT_EQ(read.Error, "");
    ExpectSame(read.Inputs, written);
}

TEST(SessionFile, EveryShorterFileIsRefused) {
    const std::vector<std::uint8_t> bytes = Encode(SampleSession());
    // Starts at the empty file and ends one byte short of the whole, so cuts between two entries
    // are among them: there the entries are intact and only the missing End tells.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        const SessionFile::ReadResult read = SessionFile::Read(std::span(bytes).first(size));
        ASSERT_NE(read.Error, "") << "a file cut to " << size << " bytes was taken as whole";
    }
}

TEST(SessionFile, EveryChangedByteIsRefused) {
    const std::vector<std::uint8_t> sound = Encode(SampleSession());
    // The long frame body is one run of equal bytes; every byte around it is tried.
    for (std::size_t at = 0; at < sound.size(); at += at < 200 || at > sound.size() - 200 ? 1 : 997) {
        std::vector<std::uint8_t> bytes = sound;
        // Flipping bits with a nonzero mask changes the byte whatever it holds.
        bytes[at] ^= 0x41;
        ASSERT_NE(SessionFile::Read(bytes).Error, "") << "a change at byte " << at << " went unnoticed";
    }
}

TEST(SessionFile, BadFilesSayWhatIsWrong) {
    const std::vector<std::uint8_t> sound = Encode(SampleSession());
    struct Case {
        const char* Name;
        std::vector<std::uint8_t> Bytes;
        const char* Reason;
    };
    std::vector<std::uint8_t> otherVersion = sound;
    // The byte right after the four letters of the magic is read as the format number, hence
    // format 1 in the message.
    otherVersion[4] = 1;
    std::vector<RecordedInput> unended = SampleSession();
    // Without End the last entry left is the one of frame 3, which the message names.
    unended.pop_back();
    const std::vector<std::uint8_t> noEnd = Encode(unended);
    std::vector<std::uint8_t> afterEnd = sound;
    afterEnd.push_back(0);
    std::vector<std::uint8_t> changed = sound;
    changed[sound.size() - 3] ^= 1;
    const std::vector<Case> cases{
        {"empty", {}, "it is not a session recording"},
        {"other magic", {'Q', 'M', 'R', 'X', 1, 0, 0, 0}, "it is not a session recording"},
        {"other version", otherVersion, "it was recorded in format 1; this client replays format 2"},
        {"no end", noEnd, "it is cut short after frame 3: the session did not end"},
        {"bytes after the end", afterEnd, "it goes on after its end"},
        {"changed byte", changed, "is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_NE(SessionFile::Read(c.Bytes).Error.find(c.Reason), std::string::npos)
            << SessionFile::Read(c.Bytes).Error;
    }
}

std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
    // vector, which Read refuses.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(RecordingFileWriter, WhatWasHandedOverIsReadableBeforeTheFileCloses) {
    TestSupport::TemporaryDirectory directory;
    const auto path = directory.Path() / "session.rec";
    RecordingFileWriter writer;
    ASSERT_TRUE(writer.Open(path.string()));
    writer.Append({InputKind::Frame, 0, 1000, 0, {}, {}});
    writer.Append({InputKind::PeerFrame, 4, 1, 5, {}, {1, 2, 3}});
    // The entries need not be on disk when this returns, so the test polls the file. Read gives
    // back the two whole entries along with its error, which is what the wait counts.
    writer.HandOver();
    // As after a crash: the entries are on disk, and the file says it did not end.
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return SessionFile::Read(FileBytes(path)).Inputs.size() == 2; }));
    EXPECT_EQ(SessionFile::Read(FileBytes(path)).Error, "it is cut short after frame 4: the session did not end");
    writer.Append({InputKind::End, 9, 0, 3, {}, {}});
    writer.Close();
    const SessionFile::ReadResult read = SessionFile::ReadFile(path.string());
    EXPECT_EQ(read.Error, "");
    ASSERT_EQ(read.Inputs.size(), 3u);
    EXPECT_EQ(read.Inputs[2].Number, 3);
}

TEST(RecordingFileWriter, PrivateTextsAreReplacedEverywhereByTheirStandIn) {
    TestSupport::TemporaryDirectory directory;
    const auto path = directory.Path() / "session.rec";
    const std::string device = "e2c73b6975a7481b";
    const std::string deviceStandIn = "0000000000000000";
    const std::string email = "player.one@example.org";
    const std::string emailStandIn = "000000.000@0000000.000";
    RecordingFileWriter writer;
    ASSERT_TRUE(writer.Open(path.string()));
    writer.AddPrivateText({device, deviceStandIn});
    const std::string body = "\xb0" + device + "and again " + device;
    writer.Append({InputKind::CommandLine, 0, 0, 0, "--device-id\n" + device + "\n", {}});
    writer.Append({InputKind::PeerRequest, 1, 1, 0, {}, std::vector<std::uint8_t>(body.begin(), body.end())});
    // The address arrives in a frame, and the client learns that it is private only as it reads that frame:
    // within the same frame, before the hand-over, it still counts for the frame's entries.
    const std::string reply = "\xb6" + email;
    writer.Append({InputKind::PeerFrame, 2, 1, -1, {}, std::vector<std::uint8_t>(reply.begin(), reply.end())});
    writer.AddPrivateText({email, emailStandIn});
    writer.HandOver();
    // Comes after the hand-over and carries the address as text, so the pair must still apply to
    // later entries and to this field as well as to bytes.
    writer.Append({InputKind::Event, 3, 0, 4, email, {}});
    writer.Append({InputKind::End, 3, 0, 0, {}, {}});
    writer.Close();

    const std::vector<std::uint8_t> bytes = FileBytes(path);
    // Searches the raw file, so a copy left outside the decoded fields would be found too.
    for (const std::string& text : {device, email})
        EXPECT_EQ(std::search(bytes.begin(), bytes.end(), text.begin(), text.end()), bytes.end()) << text;
    const SessionFile::ReadResult read = SessionFile::Read(bytes);
    EXPECT_EQ(read.Error, "");
    ASSERT_EQ(read.Inputs.size(), 5u);
    EXPECT_EQ(read.Inputs[0].Text, "--device-id\n" + deviceStandIn + "\n");
    const std::string expected = "\xb0" + deviceStandIn + "and again " + deviceStandIn;
    EXPECT_EQ(read.Inputs[1].Bytes, std::vector<std::uint8_t>(expected.begin(), expected.end()));
    const std::string expectedReply = "\xb6" + emailStandIn;
    EXPECT_EQ(read.Inputs[2].Bytes, std::vector<std::uint8_t>(expectedReply.begin(), expectedReply.end()));
    EXPECT_EQ(read.Inputs[3].Text, emailStandIn);
}

TEST(RecordingFileWriter, AFileThatCannotBeCreatedIsReported) {
    TestSupport::TemporaryDirectory directory;
    RecordingFileWriter writer;
    // The folder named missing does not exist and Open does not create it.
    EXPECT_FALSE(writer.Open((directory.Path() / "missing" / "session.rec").string()));
}

} // namespace
} // namespace Quillmere::Replay
