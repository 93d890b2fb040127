// The demo in a real window, for a person to look at: a board-like scene of the engine's interface
// elements drawn by the SDL backend (sprites, fills, English and Farsi labels, an outlined label, a
// button that answers clicks), on the real clock at 60 frames per second.
//
//   quillmere-demo --window [--screenshot FILE --screenshot-at SECONDS] [--exit-after SECONDS]
//
// Escape (or closing the window) ends it. Without --window the headless demo runs as before.

#include "engine/scene/Application.h"
#include "engine/ui/Button.h"
#include "engine/scene/DrawLayer.h"
#include "engine/ui/Image.h"
#include "engine/input/Input.h"
#include "engine/support/Log.h"
#include "engine/scene/Screens.h"
#include "engine/ui/TextLabel.h"
#include "engine/animation/Tween.h"
#include "engine/scene/World.h"
#include "engine/sdl/SdlBackend.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// With no --window argument, main hands this function the whole argument list unchanged.
int QuillmereHeadlessDemoMain(int argc, char** argv);

namespace {

using namespace Quillmere;
using namespace Quillmere::Engine;

// Sweeps an image's fill from empty to full again and again (a turn timer, a health bar).
class FillSweep : public Component {
public:
    // The image is a plain pointer that the sweep does not own. Side adds the sweep to the image's
    // own node, which ties the two together. The seconds divide dt in Update, so they must not be
    // 0.
    FillSweep(Image* image, float seconds) : image(image), seconds(seconds) {}
    void Update(float dt) override {
        // The remainder carries over at the wrap: a phase of 0.99 plus a step of 0.02 goes on from
        // 0.01, so the sweep keeps its period whatever the frame rate.
        phase = std::fmod(phase + dt / seconds, 1.0f);
        image->SetFillAmount(phase);
    }

private:
    Image* image;
    float seconds;
    float phase = 0;
};

// Turns a node slowly, as a rolling die would.
class Spin : public Component {
public:
    explicit Spin(float degreesPerSecond) : speed(degreesPerSecond) {}
    void Update(float dt) override {
        Vec3 r = GetNode()->Rotation();
        // Only z changes; x and y are written back as they were read. Wrapping at 360 keeps the
        // angle small, so that float steps stay accurate in a long run.
        r.z = std::fmod(r.z + speed * dt, 360.0f);
        GetNode()->SetRotation(r);
    }

private:
    float speed;
};

// The back key ends the demo.
class BackToQuit : public Component {
public:
    void Update(float) override {
        // The exit code 0 set here is what RunWindowDemo returns through Application::ExitCode,
        // unless a screenshot failed.
        if (Input::GetBackKeyDown())
            Application::Quit(0);
    }
};

// Picture and Label both build on this, so each gets a node of its own under the parent, placed
// before its component is added.
Node* Element(Node* parent, const std::string& name, RectTransform rect) {
    Node* node = parent->CreateChild(name);
    node->Rect() = rect;
    return node;
}

// Returns the image rather than the node, so that callers can go on to set its fill; they reach
// the node through GetNode.
Image* Picture(Node* parent, const std::string& name, const std::string& sprite, RectTransform rect) {
    auto* image = Element(parent, name, rect)->AddComponent<Image>();
    image->SetSprite(MakeSprite(sprite));
    return image;
}

// Returns the label so that an outline or colour can be chained onto the call. The farsi flag
// changes the font, direction and word spacing but not the alignment, which the caller still has
// to choose.
TextLabel* Label(Node* parent, const std::string& name, const std::string& text, RectTransform rect, float size,
    TextAlignment alignment, bool farsi = false) {
    auto* label = Element(parent, name, rect)->AddComponent<TextLabel>(text);
    label->SetFontSize(size);
    label->SetAlignment(alignment);
    if (farsi) {
        // What localisation does for a Farsi label: the Arabic face, right to left, wider word gaps.
        label->SetFont("NotoSansArabic-Regular");
        label->SetRightToLeft(true);
        label->SetWordSpacing(5);
    }
    return label;
}

// A tower with its health bar, on one side of the board.
void Side(Node* layer, const std::string& name, float y, float health, Color tint) {
    // Everything below hangs from this node, so its positions are relative to the side's centre
    // and one y moves the whole group.
    Node* side = Element(layer, name, RectTransform::Centered({1000, 520}, {0, y}));
    auto* board = side->AddComponent<Image>();
    // The tint's own alpha is ignored: the panel takes its colour at 0.18 so that it stays a faint
    // background.
    board->SetColor({tint.r, tint.g, tint.b, 0.18f});
    Picture(side, "Tower", "tower", RectTransform::Centered({200, 300}, {-290, 20}));
    Picture(side, "HealthFrame", "progress_frame", RectTransform::Centered({420, 60}, {-290, -190}));
    // The fill is 400 by 42 inside a frame of 420 by 60 with the same centre, which leaves a rim
    // of 10 at the ends and 9 above and below.
    auto* fill = Picture(side, "HealthFill", "progress_fill", RectTransform::Centered({400, 42}, {-290, -190}));
    fill->SetType(Image::ImageType::Filled);
    fill->SetFillAmount(health);
    // Health is a fraction from 0 to 1, shown as a whole number; the cast drops what is left after
    // the point.
    Label(side, "Health", std::to_string(static_cast<int>(health * 100)), RectTransform::Centered({400, 60}, {-290, -190}),
        34, TextAlignment::Center)
        ->SetOutlineMaterial("Black Outline");
    for (int i = 0; i < 2; ++i) {
        // "Down" shows die_5 and die_6, and any other name die_2 and die_3. The dice stand at x
        // 120 and 310.
        auto* die = Picture(side, "Die" + std::to_string(i), "die_" + std::to_string(name == "Down" ? 5 + i : 2 + i),
            RectTransform::Centered({150, 150}, {120.0f + 190.0f * static_cast<float>(i), 60}));
        // Just one die in the whole scene turns; at 90 degrees a second it takes 4 seconds for a
        // full turn.
        if (i == 0 && name == "Down")
            die->GetNode()->AddComponent<Spin>(90.0f);
    }
    // No fill amount is set here, because FillSweep sets it in every update, going round once in 4
    // seconds.
    auto* timer = Picture(side, "Timer", "coin", RectTransform::Centered({110, 110}, {380, -170}));
    timer->SetType(Image::ImageType::Filled);
    timer->SetFillMethod(Image::FillMethod::Radial360);
    timer->GetNode()->AddComponent<FillSweep>(timer, 4.0f);
}

// Screens gets this as the builder of "WindowDemo" and passes in the root to fill. Siblings are
// created from the header down to the hint.
void BuildWindowDemo(Node& root) {
    Node* layer = root.CreateChild("Canvas");
    layer->AddComponent<DrawLayer>(0);
    layer->AddComponent<BackToQuit>();

    Node* header = Element(layer, "Header", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}});
    header->AddComponent<Image>()->SetColor({0.05f, 0.06f, 0.09f, 0.9f});
    Picture(header, "Coin", "coin", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {40, 0}, {90, 90}});
    Label(header, "Coins", "1,250", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {140, 0}, {220, 90}}, 48, TextAlignment::Left);
    // The trophy and its label mirror the coin and its label: 1 replaces 0 in the horizontal
    // values, and the offsets 40 and 140 become negative.
    Picture(header, "Trophy", "trophy", {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-40, 0}, {90, 90}});
    Label(header, "Trophies", "۱۲۵۰ جام", {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-140, 0}, {260, 90}}, 44,
        TextAlignment::Right, true);

    Label(layer, "Title", "Quillmere", RectTransform::Centered({900, 120}, {0, 680}), 84, TextAlignment::Center)
        ->SetOutlineMaterial("Black Outline");
    Label(layer, "TitleFa", "تاس و برج، نبرد دو نفره", RectTransform::Centered({900, 90}, {0, 580}), 54,
        TextAlignment::Right, true);
    Label(layer, "Mixed", "امتیاز شما: 120 از Dice 300", RectTransform::Centered({900, 80}, {0, 500}), 42,
        TextAlignment::Right, true)
        ->SetColor({1.0f, 0.85f, 0.4f, 1});

    Side(layer, "Up", 180, 0.65f, {0.9f, 0.3f, 0.3f, 1});
    Side(layer, "Down", -380, 0.9f, {0.3f, 0.6f, 0.95f, 1});

    Node* play = Element(layer, "PlayButton", RectTransform::Centered({420, 150}, {0, -770}));
    play->AddComponent<Image>()->SetSprite(MakeSprite("button"));
    Label(play, "Text", "Play", RectTransform::Stretch(), 64, TextAlignment::Center)->SetOutlineMaterial("Black Outline");
    // The node pointer is captured by value, since this function has returned long before a click
    // arrives. The button sits on that same node.
    play->AddComponent<Button>()->OnClick().Subscribe([play] {
        Log::Debug("demo: play pressed");
        Tween::PunchScale(*play, {0.15f, 0.15f, 0}, 0.4f);
    });
    Label(layer, "Hint", "Esc quits  ·  برای خروج Esc را بزنید", RectTransform::Centered({1000, 60}, {0, -900}), 30,
        TextAlignment::Center)
        ->SetColor({0.7f, 0.72f, 0.8f, 1});
}

// The whole text must be a number of 0 or more: "2.5" passes, while "2.5s" and "-1" fail. The
// output is written even on failure, so callers must go by the result.
bool ParseSeconds(const char* text, double& seconds) {
    char* end = nullptr;
    seconds = std::strtod(text, &end);
    return end && *end == '\0' && seconds >= 0;
}

// Exit code 2 marks a bad command line, apart from the 1 used for a window or screenshot that
// failed.
int Usage() {
    std::fprintf(stderr, "usage: quillmere-demo --window [--screenshot FILE --screenshot-at SECONDS] [--exit-after SECONDS]\n");
    return 2;
}

int RunWindowDemo(int argc, char** argv) {
    std::string screenshot;
    // A negative screenshotAt means that no time was given, as ParseSeconds accepts no negative
    // value. For exitAfter, 0 means no limit.
    double screenshotAt = -1, exitAfter = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An option that needs a value but stands last matches no branch below and ends in the
        // usage message, so argv is not read past its end.
        const bool hasValue = i + 1 < argc;
        if (arg == "--window")
            continue;
        if (arg == "--screenshot" && hasValue)
            screenshot = argv[++i];
        else if (arg == "--screenshot-at" && hasValue && ParseSeconds(argv[i + 1], screenshotAt))
            ++i;
        else if (arg == "--exit-after" && hasValue && ParseSeconds(argv[i + 1], exitAfter))
            ++i;
        else
            return Usage();
    }
    // The file and the time go together: both sides are true when neither was given and false when
    // both were, and one without the other is refused.
    if (screenshot.empty() != (screenshotAt < 0))
        return Usage();

    World world(World::ClockMode::Real);
    Application::SetTargetFrameRate(60);
    // The backend is built on the world and declared after it, so it is also destroyed first.
    Sdl::SdlBackend backend(world);
    const Sdl::SdlInitResult started = backend.Init({});
    if (!started) {
        std::fprintf(stderr, "quillmere-demo: no window: %s (%s)\n", Sdl::SdlBackendErrorName(*started.Error),
            started.Detail.c_str());
        return 1;
    }
    // This has to come before the loop, whose end test takes "nothing pending" to mean that the
    // picture is done.
    if (!screenshot.empty())
        backend.ScheduleScreenshot(screenshot, screenshotAt);
    Screens::Register("WindowDemo", BuildWindowDemo);
    Screens::Load("WindowDemo");

    world.RunRealTime(0, [&] {
        backend.PumpWhileStopped();
        // A time limit takes precedence over the screenshot: with a picture at 3 s and a limit of
        // 10 s, the demo runs on to 10 s.
        if (exitAfter > 0 && world.GetClock().UnscaledTime() >= exitAfter)
            return false;
        // With a screenshot asked for and no time limit, the demo ends once the picture is saved.
        return !(exitAfter <= 0 && !screenshot.empty() && !backend.ScreenshotPending());
    });
    // Read before the backend shuts down. A failed picture gives exit code 1 whatever code Quit
    // was given.
    const bool failed = !screenshot.empty() && backend.LastScreenshotError();
    backend.Shutdown();
    return failed ? 1 : Application::ExitCode();
}

} // namespace

int main(int argc, char** argv) {
    // The flag counts at any position, so the choice is made before either demo parses its
    // arguments.
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--window")
            return RunWindowDemo(argc, argv);
    return QuillmereHeadlessDemoMain(argc, argv);
}
