// What a desktop player expects of the window: full screen on F11 and Alt+Enter, the window back where it
// was, and a close that a running match may ask about.

#include "WindowFixture.h"

#include "engine/scene/Application.h"
#include "engine/ui/InputField.h"
#include "engine/sdl/WindowPlacement.h"
#include "tests/support/LogCapture.h"

namespace Quillmere::Engine::Sdl::Testing {
namespace {

// The keycode is looked up from the scancode through SDL's current key map, so both fields name
// the same key whichever one the handler reads. Only a press is built: the tests push no release
// after it.
SDL_Event Key(SDL_Scancode scancode, Uint16 modifiers = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    event.key.keysym.mod = modifiers;
    return event;
}

class DesktopWindowTest : public WindowFixture {
protected:
    // SDL's own window flags are asked, not the backend's record. SDL_WINDOW_FULLSCREEN_DESKTOP
    // contains the plain SDL_WINDOW_FULLSCREEN bit, so the nonzero test holds for either kind of
    // full screen.
    bool Fullscreen() const { return (SDL_GetWindowFlags(backend->Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }
};

TEST_F(DesktopWindowTest, F11AndAltEnterToggleFullScreen) {
    const struct {
        const char* Name;
        SDL_Event Press;
    } keys[] = {{"F11", Key(SDL_SCANCODE_F11)}, {"Alt+Enter", Key(SDL_SCANCODE_RETURN, KMOD_LALT)}};
    for (const auto& key : keys) {
        // Each key has to start from a window. If the key before it did not toggle back, the
        // expectations below would be reversed, so the test ends here instead.
        ASSERT_FALSE(Fullscreen()) << key.Name;
        Push(key.Press);
        world.StepFrame();
        EXPECT_TRUE(Fullscreen()) << key.Name;
        Push(key.Press);
        world.StepFrame();
        EXPECT_FALSE(Fullscreen()) << key.Name;
    }
}

TEST_F(DesktopWindowTest, AltEnterDoesNotAlsoSubmitTheFocusedField) {
    auto* field = Element("Field", {20, 20}, {200, 40})->AddComponent<InputField>();
    field->Focus();
    world.StepFrame();
    // The right Alt is used here and the left one in the toggle test, so both are covered. Enter
    // is also the key that submits the field, and the focus shows whether the press reached it.
    Push(Key(SDL_SCANCODE_RETURN, KMOD_RALT));
    world.StepFrame();
    EXPECT_TRUE(field->IsFocused());
    Push(Key(SDL_SCANCODE_RETURN, KMOD_RALT));
    world.StepFrame();
    // This is the control: it shows that Enter does take the focus away, so the field kept it
    // above because of Alt and not because it ignores the key.
    Push(Key(SDL_SCANCODE_RETURN));
    world.StepFrame();
    EXPECT_FALSE(field->IsFocused()) << "a plain Enter still submits";
}

TEST_F(DesktopWindowTest, TheWindowedPlaceSurvivesFullScreen) {
    // The size differs from the 320 x 240 the fixture opens with, so a placement that merely
    // repeated the opening size would fail.
    SDL_SetWindowSize(backend->Window(), 300, 200);
    Settle();
    const WindowPlacement before = backend->Placement();
    EXPECT_EQ(before.Width, 300);
    EXPECT_EQ(before.Height, 200);
    EXPECT_FALSE(before.Fullscreen);
    Push(Key(SDL_SCANCODE_F11));
    world.StepFrame();
    // Going full screen brings window events of its own. They are handled before the placement is
    // read, so a handler that took the display's size for the windowed one would be caught.
    Settle();
    const WindowPlacement full = backend->Placement();
    EXPECT_TRUE(full.Fullscreen);
    EXPECT_EQ(full.Width, 300) << "the size to come back to, not the display's";
    EXPECT_EQ(full.Height, 200);
}

TEST_F(DesktopWindowTest, AStoredPlacementOpensAsItWasLeft) {
    for (const bool fullscreen : {false, true}) {
        // The fixture has already opened a window. Without the reset, the assignment would build
        // the new backend first and destroy the old one only afterwards, leaving both alive for a
        // moment.
        backend.reset();
        backend = std::make_unique<SdlBackend>(world.GetWorld());
        // The settings are filled by hand because the fixture's Settings() gives a width and
        // height, and here the size is to come from the placement.
        SdlBackendSettings settings;
        settings.RenderDriver = "software";
        settings.Audio = false;
        settings.Placement = WindowPlacement{40, 30, 280, 180, fullscreen};
        ASSERT_TRUE(backend->Init(settings));
        Settle();
        const WindowPlacement opened = backend->Placement();
        EXPECT_EQ(opened.Width, 280) << fullscreen;
        EXPECT_EQ(opened.Height, 180) << fullscreen;
        EXPECT_EQ(opened.Fullscreen, fullscreen);
        // The placement is what the backend reports and the flag is what SDL did, so the two are
        // compared with the stored value separately.
        EXPECT_EQ(Fullscreen(), fullscreen);
    }
}

TEST_F(DesktopWindowTest, AStoredPlacementIsFittedToTheDisplaysThereAreNow) {
    // The test display is 1024 x 768.
    const struct {
        const char* Name;
        WindowPlacement Stored;
        // False means that no placement comes back at all: a width or height of zero or less
        // rejects the whole record, even with a good position.
        bool Kept;
        // Both coordinates give way when either is off the display: 5000, 80 loses its usable 80
        // as well. A window that is only too large is cut to the display and keeps its position,
        // as 0, 0 with 4000 x 3000 becomes 0, 0 with 1024 x 768.
        bool Centred;
        int Width;
        int Height;
    } cases[] = {
        {"on the display", {100, 80, 540, 600, false}, true, false, 540, 600},
        {"full screen is kept", {100, 80, 540, 600, true}, true, false, 540, 600},
        {"past the right edge", {5000, 80, 540, 600, false}, true, true, 540, 600},
        {"above the top edge", {100, -4000, 540, 600, false}, true, true, 540, 600},
        {"larger than the display", {0, 0, 4000, 3000, false}, true, false, 1024, 768},
        {"no size", {100, 80, 0, 600, false}, false, false, 0, 0},
        {"a negative size", {100, 80, 540, -1, false}, false, false, 0, 0},
    };
    for (const auto& c : cases) {
        const auto fitted = FitToDisplays(c.Stored);
        // After this check an empty result can only be an expected one, so the skip below never
        // hides a lost placement.
        ASSERT_EQ(fitted.has_value(), c.Kept) << c.Name;
        if (!fitted)
            continue;
        EXPECT_EQ(fitted->X == SDL_WINDOWPOS_CENTERED && fitted->Y == SDL_WINDOWPOS_CENTERED, c.Centred) << c.Name;
        if (!c.Centred) {
            EXPECT_EQ(fitted->X, c.Stored.X) << c.Name;
            EXPECT_EQ(fitted->Y, c.Stored.Y) << c.Name;
        }
        EXPECT_EQ(fitted->Width, c.Width) << c.Name;
        EXPECT_EQ(fitted->Height, c.Height) << c.Name;
        EXPECT_EQ(fitted->Fullscreen, c.Stored.Fullscreen) << c.Name;
    }
}

TEST_F(DesktopWindowTest, ClosingTheWindowAsksTheGuardWhileOneIsSetAndTheSystemsQuitNever) {
    int asked = 0;
    // The guard returns nothing, so it cannot answer the close. While it is set, the close calls
    // it and requests no quit.
    Application::SetCloseGuard([&] { ++asked; });
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(backend->Window());
    Push(close);
    world.StepFrame();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(Application::QuitRequested());

    // An empty function removes the guard, and the same close event then takes the other path.
    Application::SetCloseGuard({});
    Push(close);
    world.StepFrame();
    EXPECT_TRUE(Application::QuitRequested()) << "without a guard the close quits";
}

TEST_F(DesktopWindowTest, TheSystemsQuitIsNotAskedAbout) {
    int asked = 0;
    Application::SetCloseGuard([&] { ++asked; });
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // A guard is set at this point, so a count of 0 means that SDL_QUIT went past it, not that
    // there was nobody to ask.
    Push(quit);
    world.StepFrame();
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(DesktopWindowTest, TheWindowGetsItsIconAndAMissingOneOnlyWarns) {
    for (const bool present : {true, false}) {
        // A new capture for each pass, made before Init, keeps the warning of one pass out of the
        // count of the other.
        TestSupport::LogCapture log;
        backend.reset();
        backend = std::make_unique<SdlBackend>(world.GetWorld());
        SdlBackendSettings settings;
        settings.RenderDriver = "software";
        settings.Audio = false;
        settings.IconFile =
            std::filesystem::path(QUILLMERE_TEST_SOURCE_DIR) / "assets" / "icons" / (present ? "quillmere.svg" : "gone.svg");
        // Init has to succeed in both passes: a missing icon costs one warning and not the window.
        EXPECT_TRUE(backend->Init(settings));
        EXPECT_EQ(log.CountStartingWith("window: cannot draw the icon"), present ? 0 : 1);
    }
}

} // namespace
} // namespace Quillmere::Engine::Sdl::Testing
