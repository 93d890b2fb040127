// The camera shake: it fades out and leaves the camera exactly where it was, a move made during the shake
// is kept, trauma never passes 1, and an effect's inducer gives stress by distance.

#include "client/match/towers/ParticleBurst.h"
#include "client/match/towers/TraumaInducer.h"
#include "tests/client/match/support/BoardFixture.h"

namespace Quillmere::Match::Testing {
namespace {

// Adds nothing to BoardFixture, which supplies the camera, its shake, the world and Step; the
// class only gives these tests a suite name of their own.
class StressReceiverTest : public BoardFixture {};

TEST_F(StressReceiverTest, AShakeFadesOutAndLeavesTheCameraExactlyWhereItWas) {
    // Fractions such as 0.1234567 and 1.1 have no exact float form, so adding and then subtracting
    // shake offsets could leave a rounding residue, which the exact comparisons below would catch.
    const Engine::Vec3 rest{0.1234567f, -3.3333333f, -10.0f};
    const Engine::Vec3 tilt{1.1f, -2.7f, 33.3f};
    camera->SetPosition(rest);
    camera->SetRotation(tilt);
    shake->InduceStress(1);
    Step(0.2);
    EXPECT_NE(camera->Position(), rest);
    EXPECT_GT(shake->Trauma(), 0.7f);
    Step(1.0);
    EXPECT_EQ(shake->Trauma(), 0);
    EXPECT_EQ(camera->Position(), rest);
    EXPECT_EQ(camera->Rotation(), tilt);
    EXPECT_EQ(shake->LastPosition(), (Engine::Vec3{}));
}

TEST_F(StressReceiverTest, AMoveDuringTheShakeIsKept) {
    camera->SetPosition({1, 1, 0});
    shake->InduceStress(0.5f);
    Step(0.1);
    // The new position is taken from the shaken one, so x ends at 1 + 2 = 3 only if the shake
    // removes just its own offset.
    camera->SetPosition(camera->Position() + Engine::Vec3{2, 0, 0});
    Step(1);
    EXPECT_NEAR(camera->Position().x, 3, 1e-5);
    EXPECT_NEAR(camera->Position().y, 1, 1e-5);
}

TEST_F(StressReceiverTest, TraumaIsClampedToOne) {
    shake->InduceStress(0.8f);
    shake->InduceStress(0.8f);
    EXPECT_EQ(shake->Trauma(), 1);
    shake->InduceStress(-5);
    EXPECT_EQ(shake->Trauma(), 0);
}

TEST_F(StressReceiverTest, AnInducerGivesStressByTheSquareOfTheDistance) {
    TraumaInducer inducer;
    struct Case {
        float distance, stress;
    };
    // With a range of 45 the stress is 0.6 * (1 - (d / 45)^2): at 22.5 that is 0.6 * 0.75 = 0.45,
    // where a linear falloff would give 0.3. At 46 the result must stay 0 and not turn negative.
    for (const Case c : {Case{0, 0.6f}, Case{22.5f, 0.45f}, Case{45, 0}, Case{46, 0}})
        EXPECT_NEAR(inducer.StressAt(c.distance), c.stress, 1e-6) << c.distance;
}

TEST_F(StressReceiverTest, AShownEffectWaitsPlaysItsParticlesAndShakesTheCamera) {
    Engine::Node* effect = camera->Parent()->CreateChild("Boom");
    effect->SetActive(false);
    effect->SetPosition({0, 9, 0}); // 9 board units from the camera
    auto* burst = effect->AddComponent<ParticleBurst>();
    auto* inducer = effect->AddComponent<TraumaInducer>();
    inducer->Delay = 0.5f;
    effect->SetActive(true);
    Step(0.45);
    EXPECT_EQ(burst->PlayCount(), 0);
    EXPECT_EQ(shake->Trauma(), 0);
    world.StepFrames(6);
    // The inducer's Delay holds back the particles as well. At distance 9 the stress is 0.6 * (1 -
    // 0.04) = 0.576, so little of it may fade before the next check.
    EXPECT_EQ(burst->PlayCount(), 1);
    EXPECT_GT(shake->Trauma(), 0.5f);
}

} // namespace
} // namespace Quillmere::Match::Testing
