// A headless run of the engine: a small screen with a few nodes, tweens, routines and an animator,
// stepped for a number of frames (default 120), then exit 0.
//
//   quillmere-demo [FRAMES] [--realtime]
//
// With --realtime the frames run on the real clock at 60 frames per second; otherwise on a virtual
// clock of 1/60 s per frame, as fast as possible.

#include "engine/animation/Animator.h"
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

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

using namespace Quillmere;
using namespace Quillmere::Engine;

// Counts seconds on a label, as a countdown would.
class SecondsCounter : public Component {
public:
    explicit SecondsCounter(TextLabel* label) : label(label) {}
    void Start() override { StartRoutine(Count()); }

private:
    Routine Count() {
        for (int seconds = 0;; ++seconds) {
            label->SetText("seconds " + std::to_string(seconds));
            Log::Debug("demo: " + label->Text());
            co_await WaitSeconds(1.0f);
        }
    }
    TextLabel* label;
};

// The dice stand-in: its roll clip calls EndRoll.
class Dice : public Component {
public:
    void EndRoll() { Log::Debug("demo: EndRoll at frame " + std::to_string(GetWorld()->FrameCount())); }
};

void BuildDemo(Node& root) {
    Node* layer = root.CreateChild("Canvas");
    layer->AddComponent<DrawLayer>(0);

    Node* title = layer->CreateChild("Title");
    title->Rect() = RectTransform::Centered({800, 120}, {0, 700});
    auto* label = title->AddComponent<TextLabel>("seconds 0");
    label->SetAlignment(TextAlignment::Center);
    title->AddComponent<SecondsCounter>(label);

    Node* bar = layer->CreateChild("Bar");
    bar->Rect() = RectTransform::Centered({600, 40}, {0, 500});
    auto* fill = bar->AddComponent<Image>();
    fill->SetType(Image::ImageType::Filled);
    fill->SetFillAmount(0);
    Tween::Value(0, 1, 1.5f, [fill](float v) { fill->SetFillAmount(v); }).SetLink(*bar);

    Node* play = layer->CreateChild("PlayButton");
    play->Rect() = RectTransform::Centered({300, 120}, {0, -400});
    play->AddComponent<Image>();
    play->AddComponent<Button>()->OnClick().Subscribe([] { Log::Debug("demo: play pressed"); });
    Tween::Scale(*play, 1.2f, 0.5f).SetEase(Ease::OutBack);

    Node* dice = root.CreateChild("Dice");
    auto* diceComponent = dice->AddComponent<Dice>();
    auto* animator = dice->AddComponent<Animator>();
    AnimationClip roll;
    roll.Name = "Dice_Roll";
    roll.Length = 0.8f;
    roll.Tracks.push_back({dice->GetHandle(), AnimationTrack::Property::Rotation, {{0, {0, 0, 0}}, {0.8f, {0, 0, 720}}}});
    roll.Events.push_back({0.8f, "EndRoll", [diceComponent] { diceComponent->EndRoll(); }});
    animator->AddState(roll);
    animator->Play("Dice_Roll");

    Tween::Jump(*dice, {2, 0, 0}, 1.0f, 2, 1.0f);
}

bool ParseFrames(std::string_view text, long long& frames) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), frames);
    return error == std::errc() && end == text.data() + text.size() && frames > 0;
}

} // namespace

int main(int argc, char** argv) {
    long long frames = 120;
    bool realtime = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--realtime")
            realtime = true;
        else if (!ParseFrames(arg, frames)) {
            std::fprintf(stderr, "usage: quillmere-demo [FRAMES] [--realtime]\n");
            return 2;
        }
    }

    World world(realtime ? World::ClockMode::Real : World::ClockMode::Virtual);
    Application::SetTargetFrameRate(60);
    Screens::Register("Demo", BuildDemo);
    Screens::Load("Demo");

    bool clicked = false;
    std::int64_t ran = 0;
    auto frame = [&] {
        // Halfway through, a pointer press on the play button goes through the input path.
        if (!clicked && world.FrameCount() >= frames / 2) {
            if (Node* button = world.Find("PlayButton"))
                Input::ClickNode(*button);
            clicked = true;
        }
    };
    if (realtime) {
        ran = world.RunRealTime(frames, [&] {
            frame();
            return true;
        });
    } else {
        for (; ran < frames && world.Step(1.0f / 60.0f); ++ran)
            frame();
    }
    Log::Debug("demo: ran " + std::to_string(ran) + " frames on screen " + Screens::ActiveName());
    return ran == frames ? 0 : 1;
}
