// The floating heal and damage numbers start beside the health text, two units to its right on the local
// HUD and two to its left on the opponent's, made under the HUD's parent.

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
    };
    for (const Case c : {Case{Side::Down, true, "+5", 2}, Case{Side::Down, false, "-7", 2}, Case{Side::Up, true, "+5", -2},
             Case{Side::Up, false, "-7", -2}}) {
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
        Step(3.5); // the number is gone before the next case
    }
}

} // namespace
} // namespace Quillmere::Match::Testing
