#pragma once
// What the menu tests share: the account tests' scripted send path and platform fakes, a headless world with
// an interface layer to build a feature under, the avatar catalogue, and small lookups of shown nodes.

#include "tests/client/account/auth/AccountTestKit.h"

#include "client/services/pictures/AvatarManager.h"
#include "engine/scene/DrawLayer.h"
#include "engine/scene/Node.h"
#include "engine/testing/HeadlessWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

#include <string>

namespace Quillmere::Menu::Testing {

using Account::Testing::AccountEnvironment;

class MenuFixture : public ::testing::Test {
protected:
    MenuFixture() {
        Engine::Node* avatars = world->PersistentRoot().CreateChild("AvatarManager");
        auto* manager = avatars->AddComponent<Services::AvatarManager>();
        for (int i = 0; i < AvatarPictures; ++i)
            manager->avatarSprites.push_back(Engine::MakeSprite("avatar_" + std::to_string(i)));
        canvas = world.Root().CreateChild("Canvas");
        canvas->Rect() = Engine::RectTransform::Stretch();
        canvas->AddComponent<Engine::DrawLayer>(0);
        root = canvas;
    }

    static constexpr int AvatarPictures = 4;

    Engine::Node* Find(const std::string& path) const {
        Engine::Node* node = root->Find(path);
        EXPECT_NE(node, nullptr) << path;
        return node;
    }
    bool Shown(const std::string& path) const {
        Engine::Node* node = root->Find(path);
        return node && node->ActiveInHierarchy();
    }
    std::string TextOf(const std::string& path) const {
        Engine::Node* node = Find(path);
        auto* label = node ? node->GetComponentInChildren<Engine::TextLabel>(true) : nullptr;
        return label ? label->Text() : "<none>";
    }
    bool Click(const std::string& path) {
        Engine::Node* node = Find(path);
        auto* button = node ? node->GetComponent<Engine::Button>() : nullptr;
        return button && button->Click();
    }

    AccountEnvironment env;
    Engine::Testing::HeadlessWorld world;
    Engine::Node* canvas = nullptr;
    // The node the paths of Find, Shown, TextOf and Click start from.
    Engine::Node* root = nullptr;
};

} // namespace Quillmere::Menu::Testing
