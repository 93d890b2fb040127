/*
 * Puts hand-made SDL events into SDL's own queue, steps the world and checks what the engine's
 * input, the application state and the UI make of them. Events pushed before a step are handled in
 * that step, in the order they were pushed, so the tests push first and step after. Free functions
 * build the events, and the Probe component notes during its update what may be gone a frame
 * later. The window, the backend and the world come from the fixture.
 */
#include "WindowFixture.h"

#include "engine/scene/Application.h"
#include "engine/ui/Button.h"
#include "engine/input/Input.h"
#include "engine/ui/InputField.h"
#include "engine/sdl/SdlInput.h"

namespace Quillmere::Engine::Sdl::Testing {
namespace {

// Coordinates are window points with y growing downward, unlike the screen coordinates used to
// place elements.
SDL_Event MouseButton(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// Fills in both the physical key and the key code that the current layout gives it, as a real key
// press would.
SDL_Event Key(SDL_Scancode scancode, bool repeat = false) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    return event;
}

SDL_Event Window(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(id);
    return event;
}

SDL_Event Text(const char* typed) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // Text longer than the event's fixed array is cut to fit, with its terminator kept.
    SDL_strlcpy(event.text.text, typed, sizeof(event.text.text));
    return event;
}

// Records what the input said in the frames it saw.
class Probe : public Component {
public:
    // The back key flag stays set once seen, so a test can read it after the frame has passed. The
    // position is that of the latest press.
    void Update(float) override {
        backKey = backKey || Input::GetBackKeyDown();
        if (Input::GetPointerDown())
            pressedAt = Input::PointerPosition();
    }
    bool backKey = false;
    // A point outside the screen, meaning that no press was seen.
    Vec2 pressedAt{-1, -1};
};

class SdlInputTest : public WindowFixture {
protected:
    Button* PlaceButton(Vec2 at, Vec2 size) {
        Node* node = Element("Button", at, size);
        node->AddComponent<Image>();
        return node->AddComponent<Button>();
    }
};

TEST_F(SdlInputTest, ClickReachesTheButtonUnderItThroughTheEventQueue) {
    struct Case {
        const char* Name;
        int WindowWidth, WindowHeight;
        int X, Y; // window points
        int Clicks;
    };
    // The button covers screen x 100..160, y 40..80: window rows 160..200 on a 240-row screen.
    const Case cases[] = {
        {"same size", 320, 240, 130, 180, 1},
        {"beside the button", 320, 240, 60, 180, 0},
        {"wider window, bars left and right", 400, 240, 170, 180, 1},
        {"on the bar, where the screen's edge would be", 400, 240, 20, 180, 0},
        {"twice the size", 640, 480, 260, 360, 1},
    };
    // A screen of 320 by 240 is fitted into the window and centred. At 400 wide the bars are 40
    // each, so x 170 is screen x 130, on the button, while x 20 is on the left bar. At twice the
    // size, (260, 360) halves to (130, 180), which is screen y 60.
    for (const Case& c : cases) {
        Open(c.WindowWidth, c.WindowHeight);
        Button* button = PlaceButton({100, 40}, {60, 40});
        // Press and release arrive within one frame and must still count as a click.
        Push(MouseButton(SDL_MOUSEBUTTONDOWN, c.X, c.Y));
        Push(MouseButton(SDL_MOUSEBUTTONUP, c.X, c.Y));
        world.StepFrame();
        EXPECT_EQ(button->ClickCount(), c.Clicks) << c.Name;
        // The world outlives the backend that Open() replaces, so the button has to go before the
        // next case places its own.
        Node::Destroy(button->GetNode());
        world.StepFrame();
    }
}

TEST_F(SdlInputTest, PointerPositionIsInScreenPixelsFromTheBottomLeft) {
    auto* probe = world.Root().CreateChild("Probe")->AddComponent<Probe>();
    world.StepFrame();
    // Window row 30 from the top is 240 - 30 = 210 from the bottom.
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, 40, 30));
    world.StepFrame();
    EXPECT_EQ(probe->pressedAt, (Vec2{40, 210}));
}

TEST_F(SdlInputTest, TouchDrivesThePointerAndMouseCopiesOfTouchesAreIgnored) {
    Button* button = PlaceButton({100, 40}, {60, 40});
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    // SDL gives touch positions as fractions of the window, so this is window point (130, 180),
    // inside the button.
    finger.tfinger.x = 130.0f / 320;
    finger.tfinger.y = 180.0f / 240;
    Push(finger);
    // A second finger while the first is down is not a second pointer.
    SDL_Event other = finger;
    other.tfinger.fingerId = 8;
    // This is 16 pixels from the left, off the button, so the click would be lost if the second
    // finger moved the pointer.
    other.tfinger.x = 0.05f;
    Push(other);
    SDL_Event copy = MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10);
    // SDL marks mouse events that it makes out of touches with this id; the copy is also placed
    // off the button.
    copy.button.which = SDL_TOUCH_MOUSEID;
    Push(copy);
    finger.type = SDL_FINGERUP;
    Push(finger);
    world.StepFrame();
    EXPECT_EQ(button->ClickCount(), 1);
}

TEST_F(SdlInputTest, EscapeAndTheAndroidBackKeyAreTheBackKey) {
    struct Case {
        const char* Name;
        SDL_Scancode Key;
        bool Repeat;
        bool Back;
    };
    const Case cases[] = {
        {"Escape", SDL_SCANCODE_ESCAPE, false, true},
        {"Android back", SDL_SCANCODE_AC_BACK, false, true},
        {"held Escape repeating", SDL_SCANCODE_ESCAPE, true, false},
        {"space", SDL_SCANCODE_SPACE, false, false},
    };
    for (const Case& c : cases) {
        // Each case needs a new probe, because the flag of an old one never goes back to false.
        auto* probe = world.Root().CreateChild("Probe")->AddComponent<Probe>();
        world.StepFrame();
        Push(Key(c.Key, c.Repeat));
        world.StepFrame();
        EXPECT_EQ(probe->backKey, c.Back) << c.Name;
        world.StepFrame();
        // Asks the input itself, as the probe would still remember the key from the frame before.
        EXPECT_FALSE(Input::GetBackKeyDown()) << c.Name << ": the back key lasts one frame";
        Node::Destroy(probe->GetNode());
        world.StepFrame();
    }
}

TEST_F(SdlInputTest, FocusLossAndMinimisingPauseOnceAndRestoringResumes) {
    // Keeps every notice in order, so a second pause or a second resume would make the final
    // comparison fail.
    std::vector<bool> told;
    Application::OnPause().Subscribe([&](bool paused) { told.push_back(paused); });
    Push(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    Push(Window(SDL_WINDOWEVENT_MINIMIZED));
    world.StepFrame();
    EXPECT_TRUE(Application::IsPaused());
    Push(Window(SDL_WINDOWEVENT_RESTORED));
    Push(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    world.StepFrame();
    EXPECT_FALSE(Application::IsPaused());
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

TEST_F(SdlInputTest, PausedWorldStillHearsTheWindowComeBack) {
    // With this off, a paused application stops the world: Step() returns false below.
    Application::SetRunInBackground(false);
    Push(Window(SDL_WINDOWEVENT_MINIMIZED));
    world.StepFrame();
    ASSERT_TRUE(Application::IsPaused());
    EXPECT_FALSE(world->Step(1.0f / 60));  // the frame and its systems do not run
    Push(Window(SDL_WINDOWEVENT_RESTORED));
    // Frames no longer run, so none of them can read the restore event; this call reads the queue
    // outside a frame.
    backend->PumpWhileStopped();
    EXPECT_FALSE(Application::IsPaused());
    EXPECT_TRUE(world->Step(1.0f / 60));
}

TEST_F(SdlInputTest, ClosingTheWindowQuits) {
    for (Uint32 type : {Uint32(SDL_QUIT), Uint32(SDL_WINDOWEVENT)}) {
        // Only this world is stepped, so its own backend is the one that takes the event from the
        // shared queue.
        Engine::Testing::HeadlessWorld fresh;
        SdlBackend other(fresh.GetWorld());
        SdlBackendSettings settings;
        settings.RenderDriver = "software";
        settings.Audio = false;
        settings.WindowWidth = 100;
        settings.WindowHeight = 100;
        ASSERT_TRUE(other.Init(settings));
        // The plain quit event needs nothing but its type, which is set next; the close event
        // already has the same type.
        SDL_Event event = type == SDL_QUIT ? SDL_Event{} : Window(SDL_WINDOWEVENT_CLOSE);
        event.type = type;
        Push(event);
        fresh.StepFrame();
        EXPECT_TRUE(Application::QuitRequested());
    }
}

TEST_F(SdlInputTest, TypingGoesToTheFocusedFieldInOrder) {
    auto* field = Element("Field", {20, 20}, {200, 40})->AddComponent<InputField>();
    Push(Text("lost"));  // nothing has focus yet
    world.StepFrame();
    EXPECT_EQ(field->Text(), "");
    field->Focus();
    world.StepFrame();  // the backend turns text input on for the focused field
    EXPECT_TRUE(SDL_IsTextInputActive());
    Push(Text("سل"));
    // Removes the whole last letter, which is two bytes in UTF-8. It also has to act before the
    // "x" that follows: handled after all the text, it would remove the "x" and leave both
    // letters.
    Push(Key(SDL_SCANCODE_BACKSPACE));
    Push(Text("x"));
    world.StepFrame();
    EXPECT_EQ(field->Text(), "سx");
    std::string ended;
    field->OnEndEdit().Subscribe([&](const std::string& text) { ended = text; });
    Push(Key(SDL_SCANCODE_RETURN));
    world.StepFrame();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, "سx");
    // Focus was lost during the last frame; one more lets the backend turn text input off, just as
    // it took one to turn it on.
    world.StepFrame();
    EXPECT_FALSE(SDL_IsTextInputActive());
}

} // namespace
} // namespace Quillmere::Engine::Sdl::Testing
