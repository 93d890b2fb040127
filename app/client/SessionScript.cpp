/*
 * Log sinks and a per-frame Update share the work here. The sinks watch trace lines and only note
 * that a line came and at what unscaled time; Update later turns those notes into scheduled
 * screenshots and button presses. Presses wait for the anchor line if one was asked for, while
 * screenshots tied to their own trace lines do not. The options, world and window are held by
 * reference and must outlive the script.
 */
#include "app/client/SessionScript.h"

#include "app/client/ClientWindow.h"
#include "engine/scene/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/support/Log.h"
#include "engine/ui/Button.h"

namespace Quillmere::App {

SessionScript::SessionScript(const ClientOptions& clientOptions, Engine::World& ownerWorld, ClientWindow& ownerWindow)
    : options(clientOptions), world(ownerWorld), window(ownerWindow) {
    for (const ScriptedPress& press : options.Presses)
        presses.push_back({press.Path, press.Seconds, false});
    for (const TraceScreenshot& shot : options.TraceScreenshots)
        triggeredShots.push_back({shot});
    if (!triggeredShots.empty()) {
        Log::EnableTrace(true);
        // Only marked here: the window is asked from Update, outside the log call.
        shotSink = Log::AddSink([this](Log::Level level, std::string_view text) {
            // The text must begin with the wanted trace, and only the first match counts, as Seen
            // then keeps SeenAt from moving. One line can mark several shots.
            for (TriggeredShot& shot : triggeredShots)
                if (!shot.Seen && level == Log::Level::Trace && text.rfind(shot.Shot.Trace, 0) == 0) {
                    shot.Seen = true;
                    shot.SeenAt = world.GetClock().UnscaledTime();
                }
        });
    }
    // Without an anchor line, anchorTime stays 0, so the presses count from zero on the world's
    // unscaled clock.
    if (!options.After) {
        anchorSeen = true;
        return;
    }
    // The anchor is a trace line, so tracing is on for the session.
    Log::EnableTrace(true);
    sink = Log::AddSink([this](Log::Level level, std::string_view text) {
        if (!anchorSeen && level == Log::Level::Trace && text.rfind(*options.After, 0) == 0) {
            anchorSeen = true;
            anchorTime = world.GetClock().UnscaledTime();
        }
    });
}

// Both sinks capture this, so they have to be gone before the object is.
SessionScript::~SessionScript() {
    if (sink)
        Log::RemoveSink(sink);
    if (shotSink)
        Log::RemoveSink(shotSink);
}

// For "Footer/Bar/Ranks" it looks for a live node named Footer and asks it for "Bar/Ranks". If
// that fails, the search goes on through the children, so another Footer deeper down can still
// match. A path without a slash matches on the node's own name.
Engine::Node* SessionScript::FindByPathEnd(Engine::Node& root, const std::string& path) {
    const std::size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    if (root.Name() == first && root.IsLive()) {
        if (slash == std::string::npos)
            return &root;
        if (Engine::Node* found = root.Find(path.substr(slash + 1)); found && found->IsLive())
            return found;
    }
    for (const auto& child : root.Children())
        if (Engine::Node* found = FindByPathEnd(*child, path))
            return found;
    return nullptr;
}

void SessionScript::Update() {
    // One picture is scheduled at a time; a later trigger waits for the one before it to be saved.
    for (TriggeredShot& shot : triggeredShots) {
        if (!shot.Seen || shot.Scheduled || window.ScreenshotPending())
            continue;
        shot.Scheduled = true;
        // Counted from the trace line, not from this call: a line seen at 12 s with a delay of 1.5
        // s gives 13.5 s. If the shot had to wait past that time, the next drawn frame serves.
        window.ScheduleScreenshot(shot.Shot.File, shot.SeenAt + shot.Shot.Seconds);
    }
    if (!anchorSeen)
        return;
    const double since = world.GetClock().UnscaledTime() - anchorTime;
    if (options.ScreenshotFile && options.After && !screenshotScheduled) {
        window.ScheduleScreenshot(*options.ScreenshotFile, anchorTime + options.ScreenshotAtSeconds.value_or(0));
        screenshotScheduled = true;
    }
    for (Press& press : presses) {
        // With the anchor at 10 s, a press set for 2.5 s runs on the first frame at or after 12.5
        // s.
        if (press.Done || since < press.Seconds)
            continue;
        // Marked before the search, so a missing button costs one warning and is not tried again.
        press.Done = true;
        Engine::Node* node = FindByPathEnd(world.ScreenRoot(), press.Path);
        // The current screen is searched first, so its node wins over one with the same path under
        // the persistent root.
        if (!node)
            node = FindByPathEnd(world.PersistentRoot(), press.Path);
        auto* button = node ? node->GetComponent<Engine::Button>() : nullptr;
        if (button && button->Click())
            Log::Debug("script: pressed " + press.Path);
        else
            Log::Warning("script: no button to press at " + press.Path);
    }
    if (options.ExitAfterScreenshot && options.ScreenshotFile && window.ScreenshotsTaken() > 0)
        Engine::Application::Quit(0);
}

} // namespace Quillmere::App
