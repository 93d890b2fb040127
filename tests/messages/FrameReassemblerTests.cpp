/*
 * Tests how messages are framed into bytes and how FrameReassembler turns a byte stream back into
 * frames. Frame and Concat build streams, Feeder pushes them through a reassembler in chosen
 * pieces, and its handler records the frames handed out, so the tests can compare ids, bodies and
 * errors. A reassembler carries unfinished bytes and its failure from one Feed to the next, so
 * each stream needs a new one. The expected bytes follow a fixed layout: a four-byte little-endian
 * length, a four-byte little-endian id, then the MessagePack body, with the length counting id and
 * body but not itself.
 */
#include "messages/Frame.h"

#include "messages/Records.h"
#include "messages/UnionCodec.h"
#include "tests/messages/TestBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace Quillmere::Models {
namespace {

using Testing::Hex;
using Testing::ToHex;

struct Received {
    std::int32_t Id;
    std::string Body;  // in hex, for bodies small enough to compare that way
    // Set for bodies of every size, since Body is left empty above 4096 bytes and cannot tell a
    // large body from an empty one.
    std::size_t BodySize;
};

// Feeds the stream cut into pieces of the given sizes (the last size repeats) and records the frames handed out.
struct Feeder {
    FrameReassembler reassembler;
    std::vector<Received> frames;
    // Updated by FeedInPieces only; a direct call to Feed just returns its result. The default
    // value has to count as success, or the loop in FeedInPieces would never start.
    FrameResult result;

    // The handler accepts every frame, so an error returned from here comes from the reassembler
    // itself. The body is kept as text and a size, so no span is held after the handler returns.
    FrameResult Feed(std::span<const std::uint8_t> bytes)
    {
        return reassembler.Feed(bytes, [this](std::int32_t id, std::span<const std::uint8_t> body) {
            frames.push_back({id, body.size() <= 4096 ? ToHex(body) : std::string(), body.size()});
            return FrameResult::Ok();
        });
    }

    // With sizes 2, 1, 4, 100 a stream of 15 bytes is fed as 2, 1, 4 and 8: the last piece is cut
    // to what remains. The list needs at least one size, and its last size must be above zero for
    // the loop to advance.
    void FeedInPieces(const std::vector<std::uint8_t>& stream, std::vector<std::size_t> sizes)
    {
        std::size_t offset = 0;
        std::size_t piece = 0;
        // Stops after the first failed piece, so result keeps that error for the test to read.
        while (offset < stream.size() && result) {
            const std::size_t size = std::min(sizes[std::min(piece, sizes.size() - 1)], stream.size() - offset);
            result = Feed(std::span(stream).subspan(offset, size));
            offset += size;
            ++piece;
        }
    }
};

std::vector<std::uint8_t> Frame(std::int32_t id, const Message* message)
{
    std::vector<std::uint8_t> out;
    AppendFrame(out, id, message);
    return out;
}

std::vector<std::uint8_t> Concat(std::initializer_list<std::vector<std::uint8_t>> parts)
{
    std::vector<std::uint8_t> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

TEST(AppendFrame, WritesLengthIdAndUnionValue)
{
    const PingRequest ping;
    // The length 0b is 11: four bytes of id and seven of body. The body is an array of two (92)
    // holding the 32-bit integer 2 (d2 00 00 00 02) and an empty map (80).
    EXPECT_EQ(ToHex(Frame(7, &ping)), "0b 00 00 00 07 00 00 00 92 d2 00 00 00 02 80");
    // A null message is written as nil (c0), giving length 4 + 1 = 5. The id -9 is stored in two's
    // complement.
    EXPECT_EQ(ToHex(Frame(-9, nullptr)), "05 00 00 00 f7 ff ff ff c0");
    std::vector<std::uint8_t> out = Hex("01");
    // The byte already in the buffer must stay, and the length must count the new frame alone: 5,
    // not 6.
    AppendFrame(out, 1, nullptr);
    EXPECT_EQ(ToHex(out), "01 05 00 00 00 01 00 00 00 c0");
}

TEST(FrameReassembler, RebuildsFramesHoweverTheStreamIsCut)
{
    PingResponse ping;
    ping.HasConnection = true;
    const MatchEndEvent end;
    // The four zero bytes are a frame of length zero. It is skipped without reaching the handler,
    // so three frames are expected below.
    const auto stream = Concat({Frame(-1, &ping), Frame(0, &end), Hex("00 00 00 00"), Frame(5, nullptr)});

    // Pieces of one to three bytes split the length itself; 4, 4, 1 ends its first pieces exactly
    // after the length and after the id.
    const std::vector<std::vector<std::size_t>> cuts = {
        {stream.size()}, {1}, {2}, {3}, {5}, {7}, {1024}, {2, 1, 4, 100}, {13, 1}, {4, 4, 1},
    };
    for (const auto& cut : cuts) {
        Feeder feeder;
        feeder.FeedInPieces(stream, cut);
        ASSERT_TRUE(feeder.result) << feeder.result.ErrorText;
        ASSERT_EQ(feeder.frames.size(), 3u) << "first piece " << cut[0];
        EXPECT_EQ(feeder.frames[0].Id, -1);
        EXPECT_EQ(feeder.frames[0].Body, ToHex(EncodeUnion(&ping)));
        EXPECT_EQ(feeder.frames[1].Id, 0);
        EXPECT_EQ(feeder.frames[1].Body, ToHex(EncodeUnion(&end)));
        EXPECT_EQ(feeder.frames[2].Id, 5);
        EXPECT_EQ(feeder.frames[2].Body, "c0");
        EXPECT_FALSE(feeder.reassembler.HasPartialFrame());
    }
}

TEST(FrameReassembler, CompletesAFrameStartedInAnEarlierRead)
{
    const PingRequest ping;
    const auto one = Frame(1, &ping);
    // Two whole frames of 15 bytes and the first byte of a third, whose other 14 bytes come with
    // the next Feed.
    auto read = Concat({one, one, std::vector<std::uint8_t>{one[0]}});
    Feeder feeder;
    ASSERT_TRUE(feeder.Feed(read));
    EXPECT_EQ(feeder.frames.size(), 2u);
    EXPECT_TRUE(feeder.reassembler.HasPartialFrame());
    ASSERT_TRUE(feeder.Feed(std::span(one).subspan(1)));
    EXPECT_EQ(feeder.frames.size(), 3u);
}

struct LengthCase {
    const char* Name;
    std::int32_t Length;
    FrameError Error;
    const char* Text;
};

// Only the four length bytes are fed, so a bad length must be refused before any body arrives. The
// largest length passes because the reassembler is then just waiting for its body.
TEST(FrameReassembler, ChecksEveryLength)
{
    const LengthCase cases[] = {
        {"negative", -1, FrameError::NegativeLength, "Message length is less than zero"},
        {"most negative", INT32_MIN, FrameError::NegativeLength, "Message length is less than zero"},
        {"one more than the largest", 10485761, FrameError::LengthTooLarge,
         "Message length 10485761 is larger than maximum message size 10485760"},
        {"largest positive", INT32_MAX, FrameError::LengthTooLarge,
         "Message length 2147483647 is larger than maximum message size 10485760"},
        {"too short for an id", 3, FrameError::BodyTooShort, "Message of 3 bytes is too short to hold its 4-byte id"},
        {"largest", 10485760, FrameError::None, ""},
        {"empty", 0, FrameError::None, ""},
    };
    for (const auto& c : cases) {
        for (const bool split : {false, true}) {
            // Shifting the unsigned bit pattern gives the little-endian bytes for negative lengths
            // too: -1 becomes ff ff ff ff, and 10485761 becomes 01 00 a0 00.
            const auto bits = static_cast<std::uint32_t>(c.Length);
            const std::vector<std::uint8_t> header = {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                                                      static_cast<std::uint8_t>(bits >> 16),
                                                      static_cast<std::uint8_t>(bits >> 24)};
            Feeder feeder;
            feeder.FeedInPieces(header, {split ? 1u : 4u});
            EXPECT_EQ(feeder.result.Error, c.Error) << c.Name;
            EXPECT_EQ(feeder.result.ErrorText, c.Text) << c.Name;
        }
    }
}

TEST(FrameReassembler, AcceptsTheLargestFrame)
{
    // The largest accepted length, 10485760 (00 00 a0 00 little-endian).
    std::vector<std::uint8_t> stream(4 + 10485760, 0);
    stream[0] = 0x00;
    stream[1] = 0x00;
    stream[2] = 0xa0;
    stream[3] = 0x00;
    stream[4] = 0x02;  // id 2; the body is nil padding that the handler does not decode
    // In pieces of 1024 the 10485764 bytes take 10240 full reads and a last one of 4 bytes.
    for (const std::size_t piece : {stream.size(), std::size_t{1024}}) {
        Feeder feeder;
        feeder.FeedInPieces(stream, {piece});
        ASSERT_TRUE(feeder.result) << feeder.result.ErrorText;
        ASSERT_EQ(feeder.frames.size(), 1u);
        EXPECT_EQ(feeder.frames[0].Id, 2);
        EXPECT_EQ(feeder.frames[0].BodySize, 10485760u - 4);
    }
}

TEST(FrameReassembler, StopsAtTheFirstErrorAndStaysFailed)
{
    const PingRequest ping;
    const auto stream = Concat({Frame(1, &ping), Hex("ff ff ff ff"), Frame(2, &ping)});
    Feeder feeder;
    // The frame ahead of the bad length is still handed out; the one after it is not.
    const FrameResult first = feeder.Feed(stream);
    EXPECT_EQ(first.Error, FrameError::NegativeLength);
    EXPECT_EQ(feeder.frames.size(), 1u);
    EXPECT_TRUE(feeder.reassembler.Failed());
    // Even a valid frame gets the old error back, and the handler is not called.
    const FrameResult again = feeder.Feed(Frame(3, &ping));
    EXPECT_EQ(again.Error, FrameError::NegativeLength);
    EXPECT_EQ(feeder.frames.size(), 1u);
}

TEST(FrameReassembler, PassesOnTheHandlersError)
{
    const PingRequest ping;
    const auto stream = Concat({Frame(1, &ping), Frame(2, &ping)});
    FrameReassembler reassembler;
    int calls = 0;
    const FrameResult result = reassembler.Feed(stream, [&](std::int32_t, std::span<const std::uint8_t> body) {
        ++calls;
        // Dropping the last of the seven body bytes removes the map, so decoding runs out at
        // offset 6. The handler's failure also keeps the second frame from being handed out, hence
        // one call.
        const DecodeResult decoded = DecodeUnion(body.first(body.size() - 1));
        return decoded ? FrameResult::Ok() : FrameResult::Failed(FrameError::Handler, decoded.ErrorText);
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(result.Error, FrameError::Handler);
    EXPECT_EQ(result.ErrorText, "MessagePack data ends inside a value at offset 6");
}

TEST(FrameReassembler, HandsOnAnIdWithoutBodySoTheDecoderCanRefuseIt)
{
    Feeder feeder;
    // A length of 4 covers the id alone and is the smallest that is handed on.
    ASSERT_TRUE(feeder.Feed(Hex("04 00 00 00 09 00 00 00")));
    ASSERT_EQ(feeder.frames.size(), 1u);
    EXPECT_EQ(feeder.frames[0].Body, "");
    EXPECT_EQ(DecodeUnion({}).Error, DecodeError::Truncated);
}

} // namespace
} // namespace Quillmere::Models
