#pragma once
// A world of a small screen shown in a real window drawn in software, so that pixels can be checked.

#include "XvfbDisplay.h"

#include "engine/scene/DrawLayer.h"
#include "engine/ui/Image.h"
#include "engine/support/Log.h"
#include "engine/scene/Node.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/Screenshot.h"
#include "engine/testing/HeadlessWorld.h"
#include "tests/support/TemporaryDirectory.h"

#include <SDL.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmere::Engine::Sdl::Testing {

using Pixel = std::array<std::uint8_t, 4>;

// The screen's background in the tests (SdlBackendSettings' default).
inline constexpr Pixel Background{23, 26, 36, 255};

inline bool Near(Pixel got, Pixel want, int tolerance = 10) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(int(got[i]) - int(want[i])) > tolerance)
            return false;
    return true;
}

inline std::string Show(Pixel p) {
    return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ")";
}

class WindowFixture : public testing::Test {
protected:
    static constexpr Vec2 Screen{320, 240};

    void SetUp() override {
        if (!XvfbDisplay::Ensure())
            GTEST_SKIP() << XvfbDisplay::Problem();
        Log::SetConsole(false);
        world->SetScreenSize(Screen);
        Open(static_cast<int>(Screen.x), static_cast<int>(Screen.y));
        layer = world.Root().CreateChild("Layer");
        layer->AddComponent<DrawLayer>();
    }

    void TearDown() override {
        backend.reset();
        scratch.reset();
        Log::SetConsole(true);
    }

    static SdlBackendSettings Settings(int width, int height) {
        SdlBackendSettings settings;
        settings.WindowWidth = width;
        settings.WindowHeight = height;
        settings.RenderDriver = "software";
        settings.Audio = false;
        settings.AssetsDirectory = std::filesystem::path(QUILLMERE_TEST_SOURCE_DIR) / "assets";
        return settings;
    }

    void Open(int width, int height) {
        backend.reset();
        backend = std::make_unique<SdlBackend>(world.GetWorld());
        const SdlInitResult result = backend->Init(Settings(width, height));
        ASSERT_TRUE(result) << SdlBackendErrorName(*result.Error) << ": " << result.Detail;
        Settle();
    }

    // The X server tells a new window that it is shown, exposed and focused a moment after it opens.
    // Those events are let in and handled now, so that they do not land in the middle of a test.
    void Settle() {
        int quiet = 0;
        for (int i = 0; i < 50 && quiet < 3; ++i) {
            SDL_PumpEvents();
            const bool pending = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
            quiet = pending ? 0 : quiet + 1;
            backend->BeginFrame();
            SDL_Delay(10);
        }
    }

    // An element anchored at the screen's lower-left corner, `at` and `size` in screen pixels.
    Node* Element(const std::string& name, Vec2 at, Vec2 size, Node* parent = nullptr) {
        Node* node = (parent ? parent : layer)->CreateChild(name);
        node->Rect() = {{0, 0}, {0, 0}, {0, 0}, at, size};
        return node;
    }

    Image* Box(const std::string& name, Vec2 at, Vec2 size, Color color, Node* parent = nullptr) {
        auto* image = Element(name, at, size, parent)->AddComponent<Image>();
        image->SetColor(color);
        return image;
    }

    // Draws the world as it stands and reads the pixels back.
    CapturedPixels Draw() {
        backend->Scene().Render(world.GetWorld());
        auto pixels = Screenshot::Capture(backend->Renderer());
        EXPECT_TRUE(pixels);
        return pixels ? *pixels : CapturedPixels{};
    }

    // A pixel given in screen coordinates (origin bottom-left) of a window the size of the screen.
    static Pixel At(const CapturedPixels& pixels, float x, float y) {
        return pixels.At(static_cast<int>(x), static_cast<int>(Screen.y - y));
    }

    void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    std::filesystem::path Scratch() {
        if (!scratch)
            scratch.emplace("quillmere-sdl");
        return scratch->Path();
    }

    Engine::Testing::HeadlessWorld world;
    std::unique_ptr<SdlBackend> backend;
    Node* layer = nullptr;
    std::optional<TestSupport::TemporaryDirectory> scratch;
};

} // namespace Quillmere::Engine::Sdl::Testing
