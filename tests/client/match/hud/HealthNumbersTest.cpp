// The floating heal and damage numbers start beside the health text, two units to its right on the local
// HUD and two to its left on the opponent's, made under the HUD's parent. They travel 1.5 units up from the
// local HUD, and as far down from the opponent's, which stands at the top edge of the screen.

#include "client/match/hud/GameplayUi.h"
#include "client/match/towers/DamageAndReviveEffect.h"
#include "engine/ui/TextLabel.h"
#include "tests/client/match/support/MatchFixture.h"

namespace Quillmere::Match::Testing {
namespace {

class HealthNumbersTest : public MatchFixture {};

TEST_F(HealthNumbersTest, NumbersStartTwoUnitsBesideTheHealthTextOnEachHud) {
    StartMatch();
    struct Case {
        Side side;
        bool isHeal;
        const char* text;
        float offsetX;
        float rise;
    };
    for (const Case c : {Case{Side::Down, true, "+5", 2, 1.5f}, Case{Side::Down, false, "-7", 2, 1.5f},
             Case{Side::Up, true, "+5", -2, -1.5f}, Case{Side::Up, false, "-7", -2, -1.5f}}) {
        SCOPED_TRACE(std::string(SideName(c.side)) + " " + c.text);
        GameplayUi* ui = controller->Ui(c.side);
        ui->SetHealth(50, c.isHeal ? 5 : 7, 0, c.isHeal, false);
        DamageAndReviveEffect* shown = nullptr;
        for (auto* effect : ui->GetNode()->Parent()->GetComponentsInChildren<DamageAndReviveEffect>())
            if (effect->GetNode()->ActiveInHierarchy() && !effect->GetNode()->IsDestroyPending() &&
                effect->valueText && effect->valueText->Text() == c.text)
                shown = effect;
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->GetNode()->Parent(), ui->GetNode()->Parent());
        const Engine::Vec3 text = ui->GetViews().healthTxt->GetNode()->WorldPosition();
        const Engine::Vec3 at = shown->GetNode()->WorldPosition();
        EXPECT_NEAR(at.x - text.x, c.offsetX, 1e-3);
        EXPECT_NEAR(at.y - text.y, 0, 1e-3);
        // At the end of its move (in its parent's units), anywhere within half its target box of the rise.
        const float startY = shown->GetNode()->Position().y;
        Step(shown->moveDuration + 0.05);
        EXPECT_NEAR(shown->GetNode()->Position().y - startY, c.rise, shown->targetDimensions.y / 2 + 1e-3);
        Step(3.5); // the number is gone before the next case
    }
}

} // namespace
} // namespace Quillmere::Match::Testing
