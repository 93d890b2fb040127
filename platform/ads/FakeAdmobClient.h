#pragma once
// A scriptable AdMob client for tests: loads wait until the test answers them, and the adverts it hands
// out open, reward, close or fail on command.

#include "platform/ads/AdmobClient.h"

#include <deque>
#include <optional>
#include <vector>

namespace Quillmere::Platform {

class FakeAdmobRewardedAd final : public AdmobRewardedAd {
public:
    explicit FakeAdmobRewardedAd(std::string information) : information(std::move(information)) {}

    bool CanShowAd() const override { return CanShow; }
    void Show(std::function<void(const AdmobReward&)> onUserEarnedReward) override;
    std::string ResponseInfo() const override { return information; }

    void Open();
    void GrantReward();
    void Close();
    void Fail(const std::string& message);

    bool CanShow = true;
    int ShowCalls = 0;

private:
    std::string information;
    std::function<void(const AdmobReward&)> onReward;
};

class FakeAdmobClient final : public AdmobClient {
public:
    void SetRaiseAdEventsOnMainThread(bool onMainThread) override { RaiseOnMainThread = onMainThread; }
    void Initialize(std::function<void()> onComplete) override;
    void LoadRewardedAd(const std::string& adUnitId, const AdmobAdRequest& request, LoadCallback onLoaded) override;

    // Answers the oldest waiting load with a new advert (returned for further scripting), or with an error.
    std::shared_ptr<FakeAdmobRewardedAd> SucceedLoad();
    bool FailLoad(const std::string& message);

    std::optional<bool> RaiseOnMainThread;
    bool Initialized = false;
    std::vector<std::string> LoadedUnitIds;
    int WaitingLoads() const { return static_cast<int>(loads.size()); }

private:
    std::deque<LoadCallback> loads;
    int nextAdvert = 1;
};

} // namespace Quillmere::Platform
