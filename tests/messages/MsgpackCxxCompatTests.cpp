/*
 * Checks the union codec against msgpack-cxx as a second implementation. A message is encoded by
 * both and the bytes compared as hex, then our bytes are decoded by both and the records compared
 * field by field. The benchmark samples and a filled record of each listed union member go through
 * the same helper. A separate test measures heap allocations while encoding into a buffer that has
 * already grown.
 */
#include "bench/messages/MsgpackCxxCodec.h"
#include "bench/messages/SampleMessages.h"
#include "messages/UnionCodec.h"

#include "tests/messages/RecordFiller.h"
#include "tests/messages/TestBytes.h"
#include "tests/messages/UnionMembers.h"

#include <gtest/gtest.h>

// Counts heap allocations, so that a test can check that encoding makes none beyond the output buffer.
#include "bench/messages/CountingAllocator.h"

namespace Quillmere::Models {
namespace {

using Testing::ToHex;

template <class T>
std::vector<std::uint8_t> PackedByMsgpackCxx(const T& message)
{
    msgpack::sbuffer buffer;
    msgpack::packer<msgpack::sbuffer> packer(buffer);
    // UnionKeyOf gives nothing for a type outside the union, so T has to be an exact union member
    // before its key is dereferenced here.
    MsgpackCxx::PackUnion(packer, *UnionKeyOf(message), message);
    return {reinterpret_cast<const std::uint8_t*>(buffer.data()),
            reinterpret_cast<const std::uint8_t*>(buffer.data()) + buffer.size()};
}

template <class T>
void ExpectSameAsMsgpackCxx(const T& message)
{
    const std::vector<std::uint8_t> ours = EncodeUnion(&message);
    EXPECT_EQ(ToHex(ours), ToHex(PackedByMsgpackCxx(message))) << message.TypeName();

    T converted;
    MsgpackCxx::UnpackUnion(ours.data(), ours.size(), converted);
    const auto decoded = DecodeUnionAs<T>(ours);
    ASSERT_TRUE(decoded) << decoded.ErrorText;
    EXPECT_TRUE(Testing::Equal(*decoded.Value, converted)) << message.TypeName();
    EXPECT_TRUE(Testing::Equal(*decoded.Value, message)) << message.TypeName();
}

TEST(MsgpackCxxCompat, BenchmarkMessagesAreByteIdentical)
{
    const auto playerData = Samples::PlayerDataResponse();
    ExpectSameAsMsgpackCxx(playerData);
    ExpectSameAsMsgpackCxx(Samples::MatchStart());
    ExpectSameAsMsgpackCxx(Samples::StatusUpdate());
    // The realistic player data is about 5 KB, as the benchmark assumes.
    EXPECT_GT(EncodeUnion(&playerData).size(), 4000u);
}

template <class... Members>
void ExpectEveryMemberSameAsMsgpackCxx(Testing::MemberList<Members...>)
{
    // The null pointer only carries the type T into the lambda and is not dereferenced. The seed
    // restarts at 5 for each member, so a record's contents do not depend on its place in the
    // list.
    auto check = []<class T>(T*) {
        T record;
        int seed = 5;
        Testing::Fill(record, seed);
        ExpectSameAsMsgpackCxx(record);
    };
    (..., check(static_cast<typename Members::Type*>(nullptr)));
}

TEST(MsgpackCxxCompat, EveryFilledMemberIsByteIdentical)
{
    ExpectEveryMemberSameAsMsgpackCxx(Testing::AllUnionMembers{});
}

TEST(UnionCodecEncode, AllocatesNothingBeyondTheOutputBuffer)
{
    const auto playerData = Samples::PlayerDataResponse();
    const auto matchStart = Samples::MatchStart();
    std::vector<std::uint8_t> out;
    EncodeUnion(&playerData, out);  // sizes the buffer and builds the codec's tables
    for (const Message* message : std::initializer_list<const Message*>{&playerData, &matchStart}) {
        // clear() keeps the capacity, so the warm-up encode pays for the buffer's growth. This
        // works for the match start as long as it is no longer than the player data.
        out.clear();
        const long before = Quillmere::Testing::HeapAllocations();
        EncodeUnion(message, out);
        EXPECT_EQ(Quillmere::Testing::HeapAllocations() - before, 0) << message->TypeName();
    }
}

} // namespace
} // namespace Quillmere::Models
