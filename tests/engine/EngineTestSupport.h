#pragma once
// Helpers shared by the engine core's tests: the shared log capture and a component that records its
// lifecycle.

#include "engine/scene/Component.h"
#include "tests/support/LogCapture.h"

#include <string>
#include <vector>

namespace Quillmere::Engine::Testing {

using TestSupport::LogCapture;

// Appends "<tag>.<Hook>" to a shared journal for every lifecycle call.
class Recorder : public Component {
public:
    Recorder(std::vector<std::string>* journal, std::string tag) : journal(journal), tag(std::move(tag)) {}
    void Awake() override { Note("Awake"); }
    void Start() override { Note("Start"); }
    void Update(float) override {
        ++updates;
        if (logUpdates)
            Note("Update");
    }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

    int updates = 0;
    bool logUpdates = false;

private:
    void Note(const char* hook) { journal->push_back(tag + "." + hook); }
    std::vector<std::string>* journal;
    std::string tag;
};

} // namespace Quillmere::Engine::Testing
