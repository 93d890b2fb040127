/*
 * Declares an abstract rewarded-advert client whose results arrive through callbacks. A request
 * names a zone and reports a TapsellAdModel, and the ResponseId in that model is the kind of value
 * ShowRewardedVideo takes to say which advert to play.
 */
#pragma once
// The client operations of the Tapsell advert network that rewarded-advert mediation uses.

#include <functional>
#include <string>

namespace Quillmere::Platform {

struct TapsellAdModel {
    std::string ResponseId;
    std::string ZoneId;
};

struct TapsellError {
    std::string Message;
    // The reference points into this error, so copy the text if it must outlive the callback
    // argument.
    const std::string& ToString() const { return Message; }
};

// Any member may be left unset, and calling an empty std::function throws, so test each one before
// the call.
struct TapsellShowCallbacks {
    std::function<void(const TapsellAdModel&)> OnOpened;
    std::function<void(const TapsellAdModel&)> OnRewarded;
    std::function<void(const TapsellAdModel&)> OnClosed;
    std::function<void(const std::string& message)> OnError;
};

class TapsellClient {
public:
    virtual ~TapsellClient() = default;

    virtual void Initialize(const std::string& appKey, std::function<void(const std::string& networkName)> onSuccess,
                            std::function<void(const TapsellError&)> onFailure) = 0;
    virtual void SetUserConsent(bool consent) = 0;
    virtual void RequestRewardedVideo(const std::string& zoneId, std::function<void(const TapsellAdModel&)> onResponse,
                                      std::function<void(const std::string& zoneId, const std::string& message)> onError) = 0;
    virtual void ShowRewardedVideo(const std::string& responseId, TapsellShowCallbacks callbacks) = 0;
};

} // namespace Quillmere::Platform
