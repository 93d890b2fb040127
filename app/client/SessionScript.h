#pragma once
// What the command line scripts into a window session for screenshots and tests: an anchor trace line
// ("--after TEXT") from which the screenshot time and the presses count, presses of buttons by node path
// ("--press PATH@SECONDS"), screenshots after trace lines ("--screenshot-on TEXT@SECONDS=FILE") and the exit once
// the screenshot is saved.

#include "app/client/ClientOptions.h"

#include <string>
#include <vector>

namespace Quillmere::Engine {
class Node;
class World;
} // namespace Quillmere::Engine

namespace Quillmere::App {

class ClientWindow;

class SessionScript {
public:
    SessionScript(const ClientOptions& options, Engine::World& world, ClientWindow& window);
    ~SessionScript();
    SessionScript(const SessionScript&) = delete;
    SessionScript& operator=(const SessionScript&) = delete;

    // Once a frame, on the main thread.
    void Update();

    // The first live node whose path ends with `path` ("Footer/Bar/Ranks"), searched depth first.
    static Engine::Node* FindByPathEnd(Engine::Node& root, const std::string& path);

private:
    struct Press {
        std::string Path;
        double Seconds;
        bool Done;
    };

    const ClientOptions& options;
    Engine::World& world;
    ClientWindow& window;
    struct TriggeredShot {
        TraceScreenshot Shot;
        bool Seen = false;
        double SeenAt = 0;
        bool Scheduled = false;
    };

    std::vector<Press> presses;
    std::vector<TriggeredShot> triggeredShots;
    int sink = 0;
    int shotSink = 0;
    bool anchorSeen = false;
    double anchorTime = 0;
    bool screenshotScheduled = false;
};

} // namespace Quillmere::App
