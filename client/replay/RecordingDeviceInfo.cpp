/*
 * Takes the machine's fixed facts once in the constructor and writes that same copy to the
 * recording later, while reachability is asked afresh and recorded per call.
 */
#include "client/replay/RecordingDeviceInfo.h"

namespace Quillmere::Replay {

namespace {

RecordedResults::DeviceFacts FactsOf(const Platform::DeviceInfo& machine) {
    return {machine.DeviceName(), machine.DeviceModel(), machine.OperatingSystem(), machine.ApplicationVersion(),
            machine.LocalTimeZone()};
}

} // namespace

RecordingDeviceInfo::RecordingDeviceInfo(std::unique_ptr<Platform::DeviceInfo> real)
    : SessionDeviceInfo(std::move(real), {}) {
    // Reads through the base's machine, because the parameter has been moved from by now.
    facts = FactsOf(*machine);
}

void RecordingDeviceInfo::RecordFacts(Engine::InputRecorder& recorder) const {
    // The name is itself among the facts, so KeepOut has to hear of it before the loop records
    // them.
    recorder.KeepOut(facts.Name);
    for (const Engine::RecordedInput& input : RecordedResults::FactsToInputs(facts))
        recorder.Record(input);
}

bool RecordingDeviceInfo::IsNetworkReachable() const {
    const bool reachable = machine->IsNetworkReachable();
    if (Engine::InputRecorder* recorder = Engine::InputRecorder::Active())
        recorder->Record({Engine::InputKind::DeviceFact, 0, static_cast<std::int64_t>(Engine::DeviceFactKind::NetworkReachable),
                          reachable ? 1 : 0, {}, {}});
    return reachable;
}

} // namespace Quillmere::Replay
