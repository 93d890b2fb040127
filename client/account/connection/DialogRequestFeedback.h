#pragma once
// The request layer's loading indicator and server-error dialog, shown by the dialog popup of the screen
// that is up; with no dialog alive the indicator is not shown.

#include "client/transport/request/RequestFeedback.h"

namespace Quillmere::Account {

class DialogRequestFeedback final : public Olvenar::ClientSDK::RequestFeedback {
public:
    // One for the process: it holds nothing of its own.
    static DialogRequestFeedback& Shared();

    void ShowLoading() override;
    void HideLoading() override;
    void ShowServerError() override;
};

} // namespace Quillmere::Account
