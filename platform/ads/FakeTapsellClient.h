#pragma once
// A scriptable Tapsell client for tests: requests and shows wait until the test answers them.

#include "platform/ads/TapsellClient.h"

#include <deque>
#include <map>
#include <optional>
#include <vector>

namespace Quillmere::Platform {

class FakeTapsellClient final : public TapsellClient {
public:
    void Initialize(const std::string& appKey, std::function<void(const std::string& networkName)> onSuccess,
                    std::function<void(const TapsellError&)> onFailure) override;
    void SetUserConsent(bool consent) override { Consent = consent; }
    void RequestRewardedVideo(const std::string& zoneId, std::function<void(const TapsellAdModel&)> onResponse,
                              std::function<void(const std::string& zoneId, const std::string& message)> onError) override;
    void ShowRewardedVideo(const std::string& responseId, TapsellShowCallbacks callbacks) override;

    // Answers the oldest waiting request; false when none waits.
    bool SucceedRequest(const std::string& responseId);
    bool FailRequest(const std::string& message);
    // Drive the show in progress; false when there is none.
    bool Opened();
    bool Rewarded();
    bool Closed(); // ends the show
    bool ShowError(const std::string& message); // ends the show

    std::optional<std::string> AppKey;
    std::optional<bool> Consent;
    int RequestCount = 0;
    std::vector<std::string> ShownResponseIds;
    int WaitingRequests() const { return static_cast<int>(requests.size()); }
    bool Showing() const { return show.has_value(); }

private:
    struct Request {
        std::string ZoneId;
        std::function<void(const TapsellAdModel&)> OnResponse;
        std::function<void(const std::string&, const std::string&)> OnError;
    };
    struct Show {
        TapsellAdModel Model;
        TapsellShowCallbacks Callbacks;
    };

    std::deque<Request> requests;
    std::optional<Show> show;
    std::map<std::string, std::string> zonesByResponse;
};

} // namespace Quillmere::Platform
