// Feeds arbitrary bytes to the union decoder. Besides the sanitizers' checks, a value that decodes must re-encode
// to bytes that decode to the same re-encoding: the decoder and the encoder agree on every value they accept.
#include "messages/UnionCodec.h"

#include <cstdio>
#include <cstdlib>

using namespace Quillmere::Models;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const DecodeResult decoded = DecodeUnion(std::span(data, size));
    if (!decoded) {
        if (decoded.Value || decoded.ErrorText.empty()) {
            std::fprintf(stderr, "a failed decode must give no message and a reason\n");
            std::abort();
        }
        return 0;
    }
    const std::vector<std::uint8_t> first = EncodeUnion(decoded.Value.get());
    const DecodeResult again = DecodeUnion(first);
    if (!again) {
        std::fprintf(stderr, "re-encoded bytes do not decode: %s\n", again.ErrorText.c_str());
        std::abort();
    }
    if (EncodeUnion(again.Value.get()) != first) {
        std::fprintf(stderr, "re-encoding is not stable\n");
        std::abort();
    }
    return 0;
}
