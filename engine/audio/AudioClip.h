#pragma once
// A sound asset as the audio model sees it: a name the backend loads it by, and its length.

#include <string>

namespace Quillmere::Engine {

struct AudioClip {
    std::string Name;
    // Seconds; a clip of unknown or zero length ends on the first audio update after it starts.
    float Length = 0;

    // An empty clip plays nothing (an unset slot in a clip list).
    bool IsValid() const { return !Name.empty(); }
    friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

} // namespace Quillmere::Engine
