// Feeds a byte stream to the frame reassembler in chunks whose sizes the input chooses, decoding each frame. The
// frames handed out and the error reached must not depend on where the stream was cut.
#include "messages/Frame.h"
#include "messages/UnionCodec.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Quillmere::Models;

namespace {

struct Outcome {
    std::vector<std::pair<std::int32_t, std::vector<std::uint8_t>>> Frames;
    FrameError Error = FrameError::None;
    std::string ErrorText;
};

FrameResult Handle(Outcome& outcome, std::int32_t id, std::span<const std::uint8_t> body)
{
    outcome.Frames.emplace_back(id, std::vector<std::uint8_t>(body.begin(), body.end()));
    const DecodeResult decoded = DecodeUnion(body);
    if (!decoded) {
        return FrameResult::Failed(FrameError::Handler, decoded.ErrorText);
    }
    return FrameResult::Ok();
}

Outcome FeedInChunks(std::span<const std::uint8_t> stream, std::span<const std::uint8_t> chunkSizes)
{
    Outcome outcome;
    FrameReassembler reassembler;
    std::size_t offset = 0;
    std::size_t next = 0;
    while (offset < stream.size()) {
        std::size_t size = stream.size() - offset;
        FrameResult result;
        if (!chunkSizes.empty()) {
            // A size of 0 stands for an empty read followed by a one-byte one.
            const std::size_t wanted = chunkSizes[next++ % chunkSizes.size()];
            if (wanted == 0) {
                result = reassembler.Feed({}, [&](std::int32_t id, auto body) { return Handle(outcome, id, body); });
            }
            size = std::min(size, std::max<std::size_t>(wanted, 1));
        }
        if (result) {
            result = reassembler.Feed(stream.subspan(offset, size), [&](std::int32_t id, auto body) {
                return Handle(outcome, id, body);
            });
        }
        offset += size;
        if (!result) {
            outcome.Error = result.Error;
            outcome.ErrorText = result.ErrorText;
            break;
        }
    }
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first byte tells how many of the following bytes are chunk sizes; the rest is the stream.
    if (size == 0) {
        return 0;
    }
    const std::size_t sizeCount = std::min<std::size_t>(data[0], size - 1);
    const auto chunkSizes = std::span(data + 1, sizeCount);
    const auto stream = std::span(data + 1 + sizeCount, size - 1 - sizeCount);

    const Outcome cut = FeedInChunks(stream, chunkSizes);
    const Outcome whole = FeedInChunks(stream, {});
    if (cut.Frames != whole.Frames || cut.Error != whole.Error || cut.ErrorText != whole.ErrorText) {
        std::fprintf(stderr, "frames depend on how the stream was cut (%zu vs %zu frames)\n", cut.Frames.size(),
                     whole.Frames.size());
        std::abort();
    }
    return 0;
}
