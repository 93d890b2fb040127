// Writes the starting corpora of the fuzz targets: every union member with default and with varied values, the
// realistic benchmark messages, and frame streams built from them.
#include "bench/messages/SampleMessages.h"
#include "messages/Frame.h"
#include "messages/UnionCodec.h"
#include "tests/messages/RecordFiller.h"
#include "tests/messages/UnionMembers.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace Quillmere::Models;

namespace {

void WriteSeed(const std::filesystem::path& directory, const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    // Binary mode keeps the bytes exactly as encoded, and trunc replaces an earlier seed of the
    // same name.
    std::ofstream file(directory / name, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The argument's value is unused; its type carries the member list. The fold goes through it in
// order, adding a default message and then a filled one for each member.
template <class... Members>
std::vector<std::unique_ptr<Message>> EveryMember(Testing::MemberList<Members...>)
{
    std::vector<std::unique_ptr<Message>> messages;
    // The pointer passed in is null and is not read; it only lets the lambda deduce T.
    auto add = [&messages]<class T>(T*) {
        messages.push_back(std::make_unique<T>());
        auto filled = std::make_unique<T>();
        // Read after the default message is added, so the seeds run 1, 3, 5 and differ from member
        // to member.
        int seed = static_cast<int>(messages.size());
        Testing::Fill(*filled, seed);
        messages.push_back(std::move(filled));
    };
    (..., add(static_cast<typename Members::Type*>(nullptr)));
    return messages;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_ROOT\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const auto unionDirectory = root / "union_decode";
    const auto frameDirectory = root / "frame_reassembler";
    // Missing parent directories are made as well, and existing ones are accepted, so the program
    // can run again over the same root.
    std::filesystem::create_directories(unionDirectory);
    std::filesystem::create_directories(frameDirectory);

    std::vector<std::unique_ptr<Message>> messages = EveryMember(Testing::AllUnionMembers{});
    const auto playerData = Samples::PlayerDataResponse();
    const auto matchStart = Samples::MatchStart();
    const auto status = Samples::StatusUpdate();
    // Cloned because the list owns its messages through pointers, while the samples are const
    // locals.
    messages.push_back(playerData.Clone());
    messages.push_back(matchStart.Clone());
    messages.push_back(status.Clone());

    int index = 0;
    for (const auto& message : messages) {
        WriteSeed(unionDirectory, "member-" + std::to_string(index++), EncodeUnion(message.get()));
    }
    WriteSeed(unionDirectory, "nil", {0xc0});

    // Frame streams: a chunk-size prefix, then frames of several messages, an empty frame among them.
    const std::vector<std::vector<std::uint8_t>> chunkings = {{0}, {1, 1}, {3, 7, 1, 64}, {2, 0, 5}};
    // Takes messages in threes; one or two left over go into no stream. With 7 messages, i is 0
    // and 3, and the last is unused.
    for (std::size_t i = 0; i + 2 < messages.size(); i += 3) {
        std::vector<std::uint8_t> stream;
        const auto& sizes = chunkings[(i / 3) % chunkings.size()];
        // The first byte counts the chunk sizes after it: {3, 7, 1, 64} is written as 4, 3, 7, 1,
        // 64. The chunking {0} becomes a lone 0, meaning no sizes, and the stream is fed whole.
        stream.push_back(static_cast<std::uint8_t>(sizes[0] == 0 ? 0 : sizes.size()));
        if (sizes[0] != 0) {
            stream.insert(stream.end(), sizes.begin(), sizes.end());
        }
        AppendFrame(stream, static_cast<std::int32_t>(i + 1), messages[i].get());
        stream.insert(stream.end(), {0, 0, 0, 0});
        // The ids cover positive, negative and zero: for i = 3 the three message frames carry 4,
        // -4 and 0.
        AppendFrame(stream, -static_cast<std::int32_t>(i + 1), messages[i + 1].get());
        AppendFrame(stream, 0, messages[i + 2].get());
        WriteSeed(frameDirectory, "stream-" + std::to_string(i / 3), stream);
    }
    return 0;
}
