/*
 * Checks the layer rules from two sides. One test reads the real source tree with ReadIncludes and
 * passes each include it finds to CrossedLayer, so a forbidden include anywhere in the scanned
 * folders fails at its own file and line. The other passes a table of made-up and real-looking
 * path pairs straight to CrossedLayer and compares the answer with the expected one. The tree test
 * shows that the code keeps the rules, while the table shows that the rules still refuse what they
 * should, which a tree without crossings could not prove.
 */
#include "LayerRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace Quillmere::Layers {
namespace {

// The build has to define this macro as the path of the repository root. The file names in the
// results and in the checks below are relative to it.
const std::filesystem::path SourceRoot = QUILLMERE_LAYERS_SOURCE_DIR;

// Reads the tree once, makes sure the reading worked, then judges each include. The two guards are
// ASSERTs because an empty or partial list would otherwise run through the loop without a crossing
// and pass.
TEST(LayersTest, NoIncludeInTheSourceTreeCrossesALayer) {
    const std::vector<IncludeLine> includes = ReadIncludes(SourceRoot);
    // The tree was really read: a wrong root must not pass for a clean one.
    ASSERT_GT(includes.size(), 1000u) << "read from " << SourceRoot;
    // The count alone would not show that names are resolved. This known pair must come back with
    // both sides as paths from the root, which is the form CrossedLayer judges. Moving or renaming
    // either Image file means choosing another pair here.
    ASSERT_TRUE(std::any_of(includes.begin(), includes.end(), [](const IncludeLine& i) {
        return i.File == "engine/ui/Image.cpp" && i.Included == "engine/ui/Image.h";
    }));

    int crossings = 0;
    // The loop goes on after a crossing, so one run lists them all instead of stopping at the
    // first.
    for (const IncludeLine& include : includes) {
        // A filled optional means the include is refused and holds the reason; an empty one means
        // it is allowed.
        if (auto reason = CrossedLayer(include.File, include.Included)) {
            ++crossings;
            // Places the failure at the offending include instead of at this test. The rule judged
            // the resolved name, but the message shows the text as written, so that it can be
            // found in the source.
            ADD_FAILURE_AT(include.File.c_str(), include.Line) << "#include " << include.Written << ": " << *reason;
        }
    }
    // Closes the list with a total. Three crossings, for example, give four failures: one at each
    // include and this one.
    EXPECT_EQ(crossings, 0) << "includes that cross the layers of the architecture, each listed above";
}

// Only path strings are passed, with no root, so a rule can be tried on an include that the source
// tree does not contain.
TEST(LayersTest, RulesAllowWhatStandsBelowAndRefuseTheRest) {
    struct Case {
        const char* file;
        const char* included;
        // True expects CrossedLayer to return nothing; false expects a reason, whose wording is
        // not compared.
        bool allowed;
    };
    // Many rules are pinned by a pair of cases, one on each side of the line. Image.cpp may
    // include Node.h but Node.cpp may not include Image.h, so the order runs one way; animation
    // and audio refuse each other. SDLx/Other.hpp is allowed, so a name that merely starts with
    // SDL must not count as SDL. Matchmaking may include GameplayNetwork.h but not Side.h from the
    // same folder, so that exception covers a header and not its folder. A changed rule needs both
    // its allowed and its refused cases updated.
    const Case cases[] = {
        // SDL only in the backend and its tests.
        {"engine/sdl/SdlRenderer.cpp", "SDL.h", true},
        {"tests/engine/sdl/window/WindowFixture.h", "SDL.h", true},
        {"bench/engine/sdl/MinimalWindow.cpp", "SDL.h", true},
        {"bench/client/match/GameFrameBench.cpp", "SDL.h", false},
        {"platform/picture/Decoder.cpp", "SDL_image.h", false},
        {"client/menu/Shell.cpp", "SDL2/SDL.h", false},
        {"app/client/ClientWindow.cpp", "SDL_events.h", false},
        {"engine/ui/Image.cpp", "SDL.h", false},
        {"tests/client/services/images/ImageCacheFixture.h", "SDL.h", false},
        {"client/menu/Shell.cpp", "SDLx/Other.hpp", true},
        // The engine includes nothing above it.
        {"engine/scene/Node.cpp", "client/ui/Theme.h", false},
        {"engine/ui/Image.cpp", "platform/picture/Picture.h", false},
        {"engine/support/Log.cpp", "messages/Message.h", false},
        {"engine/time/Clock.cpp", "server/Clock.h", false},
        {"engine/sdl/SdlBackend.cpp", "app/client/ClientApp.h", false},
        {"engine/testing/HeadlessWorld.h", "tests/support/Wait.h", false},
        {"engine/scene/Node.cpp", "spdlog/spdlog.h", true},
        // Inside the engine, each folder includes its own and the lower ones.
        {"engine/ui/Image.cpp", "engine/ui/Image.h", true},
        {"engine/ui/Image.cpp", "engine/scene/Node.h", true},
        {"engine/scene/Node.cpp", "engine/support/Affine.h", true},
        {"engine/time/Clock.cpp", "engine/support/Log.h", true},
        {"engine/input/Input.cpp", "engine/ui/UiRaycaster.h", true},
        {"engine/sdl/SdlRenderer.cpp", "engine/input/Input.h", true},
        {"engine/testing/HeadlessWorld.h", "engine/audio/AudioSystem.h", true},
        {"engine/scene/Node.cpp", "engine/ui/Image.h", false},
        {"engine/support/Log.cpp", "engine/time/Clock.h", false},
        {"engine/ui/Button.cpp", "engine/animation/Tween.h", false},
        {"engine/animation/Tween.cpp", "engine/audio/AudioSource.h", false},
        {"engine/audio/AudioSource.cpp", "engine/animation/Tween.h", false},
        {"engine/input/Input.cpp", "engine/sdl/SdlInput.h", false},
        {"engine/testing/HeadlessWorld.h", "engine/sdl/SdlBackend.h", false},
        {"engine/sdl/SdlBackend.cpp", "engine/testing/HeadlessWorld.h", false},
        {"engine/physics/Body.cpp", "engine/support/Math.h", false},
        {"engine/ui/Image.cpp", "engine/physics/Body.h", false},
        // The wire format includes only itself.
        {"messages/Records.h", "messages/Message.h", true},
        {"messages/Records.h", "client/transport/TcpPeer.h", false},
        {"messages/Records.h", "engine/support/Log.h", false},
        {"messages/Records.h", "platform/Expected.h", false},
        {"messages/Records.h", "server/Account.h", false},
        // The server: its own files, the wire format and the engine's logging; never the client.
        {"server/GameServer.cpp", "messages/Message.h", true},
        {"server/match/Match.cpp", "server/match/MatchTypes.h", true},
        {"server/GameServer.cpp", "engine/support/Log.h", true},
        {"server/GameServer.cpp", "client/transport/TcpPeer.h", false},
        {"server/GameServer.cpp", "client/menu/Shell.h", false},
        {"server/GameServer.cpp", "platform/http/HttpClient.h", false},
        {"server/GameServer.cpp", "engine/scene/Node.h", false},
        // The game rooms use the engine but not its backend.
        {"client/ui/PopupFrame.cpp", "engine/ui/Image.h", true},
        {"platform/PlatformServices.cpp", "engine/ui/PictureDecoder.h", true},
        {"client/services/images/ImageAssetManager.cpp", "engine/sdl/SpriteCache.h", false},
        {"platform/PlatformServices.cpp", "engine/sdl/SdlPictureDecoder.h", false},
        // Inside the client, the shared screen names and then the transport reach none of the rooms above them.
        {"client/common/ScreenId.cpp", "client/common/ScreenId.h", true},
        {"client/common/ScreenId.cpp", "engine/scene/Screens.h", true},
        {"client/common/ScreenId.cpp", "client/transport/ServerProxy.h", false},
        {"client/common/ScreenId.cpp", "client/screens/mainmenu/MainMenuLayout.h", false},
        {"client/transport/ServerProxy.cpp", "client/common/ScreenId.h", true},
        {"client/transport/TcpPeer.cpp", "client/transport/IPeer.h", true},
        {"client/transport/ServerProxy.cpp", "messages/Message.h", true},
        {"client/transport/ServerProxy.cpp", "platform/MainThreadDispatcher.h", true},
        {"client/transport/ServerProxy.cpp", "client/services/popups/DialogPopupManager.h", false},
        {"client/transport/request/ServerConnection.h", "client/services/popups/LoadingPopup.h", false},
        {"client/transport/TcpPeer.cpp", "client/account/connection/ServerManager.h", false},
        {"client/transport/TcpPeer.cpp", "client/ui/Theme.h", false},
        {"client/services/popups/DialogPopupManager.cpp", "client/transport/ServerProxy.h", true},
        {"client/account/connection/ServerManager.cpp", "client/transport/request/ServerConnection.h", true},
        // The menu and the match stand side by side; matchmaking hands the starting room to the match.
        {"client/menu/matchmaking/MatchmakingManager.cpp", "client/match/network/GameplayNetwork.h", true},
        {"client/menu/matchmaking/MatchmakingPopup.cpp", "client/match/network/GameplayNetwork.h", true},
        {"client/menu/boosters/Booster.cpp", "client/match/network/GameplayNetwork.h", false},
        {"client/menu/matchmaking/MatchmakingManager.cpp", "client/match/controller/GameplayController.h", false},
        {"client/menu/matchmaking/MatchmakingManager.cpp", "client/match/network/Side.h", false},
        {"client/match/network/GameplayNetwork.cpp", "client/menu/matchmaking/MatchmakingManager.h", false},
        {"client/match/hud/EndGameWinodw.cpp", "client/menu/boosters/BoostersMenuManager.h", false},
        {"client/match/hud/GameplayUi.cpp", "client/match/towers/Tower.h", true},
        {"client/menu/boosters/Booster.cpp", "client/account/connection/ServerManager.h", true},
        {"client/screens/game/GameScreenLayout.cpp", "client/match/controller/GameplayController.h", true},
        {"client/screens/mainmenu/MainMenuLayout.cpp", "client/menu/shell/MenuShell.h", true},
        {"tests/client/menu/MenuFixture.h", "client/match/network/GameplayNetwork.h", true},
        // The executable puts the backend in place.
        {"app/client/ClientApp.cpp", "engine/sdl/SdlPictureDecoder.h", true},
        {"app/client/ClientApp.cpp", "client/screens/loading/LoadingScreenLayout.h", true},
    };
    for (const Case& c : cases) {
        const auto reason = CrossedLayer(c.file, c.included);
        // An empty optional makes !reason true, which must equal the allowed flag. For Image.cpp
        // including SDL.h a reason is returned, so false meets false and the case passes. The
        // reason is read only when there is one, so a case that was wrongly let through prints
        // just its two paths.
        EXPECT_EQ(!reason, c.allowed) << c.file << " including " << c.included << (reason ? ": " + *reason : "");
    }
}

} // namespace
} // namespace Quillmere::Layers
