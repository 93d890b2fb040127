#pragma once
// What the player sees of the requests in flight: the loading indicator and the server-error dialog. The
// request layer decides when; its owner gives it the screens' way of showing them.

namespace Olvenar::ClientSDK {

class RequestFeedback {
public:
    virtual ~RequestFeedback() = default;

    virtual void ShowLoading() = 0;
    virtual void HideLoading() = 0;
    virtual void ShowServerError() = 0;
};

} // namespace Olvenar::ClientSDK
