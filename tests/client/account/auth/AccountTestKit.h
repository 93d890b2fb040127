#pragma once
// Shared pieces of the account tests: a scripted send path that records requests and answers them when the
// test says so, the platform fakes installed as the process's services, and a capture of the log lines.

#include "client/transport/request/RequestSender.h"
#include "client/services/localization/LocalizationManager.h"
#include "engine/support/Log.h"
#include "engine/support/Preferences.h"
#include "platform/MainThreadDispatcher.h"
#include "platform/Services.h"
#include "platform/device/FakeDeviceInfo.h"
#include "platform/http/FakeHttpClient.h"
#include "platform/net/FakePinger.h"
#include "platform/open/RecordingUrlOpener.h"
#include "platform/signin/FakeGoogleSignIn.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Quillmere::Account::Testing {

// Requests wait here until the test answers or fails them; answers run at once, as the request layer's
// main-thread callbacks would.
class ScriptedRequestSender final : public Networking::RequestSender {
public:
    struct Sent {
        std::shared_ptr<Models::Message> Args;
        std::shared_ptr<Networking::OutgoingRequest> Request;
        bool Answered = false;
    };

    void Dispatch(std::shared_ptr<Networking::OutgoingRequest> request) override {
        std::shared_ptr<Models::Message> args(request->Args().Clone());
        sent.push_back(Sent{std::move(args), std::move(request)});
    }

    int Count() const { return static_cast<int>(sent.size()); }
    std::vector<std::string> TypeNames() const {
        std::vector<std::string> names;
        for (const Sent& each : sent)
            names.emplace_back(each.Args->TypeName());
        return names;
    }
    template <class T>
    const T* Request(int index) const {
        return index < Count() ? dynamic_cast<const T*>(sent[index].Args.get()) : nullptr;
    }
    int Unanswered() const {
        return static_cast<int>(std::count_if(sent.begin(), sent.end(), [](const Sent& s) { return !s.Answered; }));
    }

    template <class TRes>
    void Answer(int index, TRes reply) {
        ASSERT_LT(index, Count());
        Sent& entry = sent[index];
        entry.Answered = true;
        entry.Request->Answer(std::make_shared<TRes>(std::move(reply)));
    }
    void Fail(int index) {
        ASSERT_LT(index, Count());
        sent[index].Answered = true;
        sent[index].Request->Fail();
    }

private:
    std::vector<Sent> sent;
};

// The platform fakes as the process's services, the scripted send path, a clean preferences store and a
// capture of every log line; undone when it goes.
class AccountEnvironment {
public:
    AccountEnvironment() {
        Engine::Preferences::Shared().DeleteAll();
        Platform::Services& services = Platform::Services::Current();
        services.Dispatcher = &dispatcher;
        services.Device = &device;
        services.Http = &http;
        services.Ping = &pinger;
        services.Opener = &opener;
        services.SignIn = &signIn;
        Networking::RequestSender::Use(&sender);
        Log::EnableTrace(true);
    }
    ~AccountEnvironment() {
        Log::EnableTrace(false);
        Networking::RequestSender::Use(nullptr);
        Platform::Services::Reset();
        Engine::Preferences::Shared().DeleteAll();
    }
    AccountEnvironment(const AccountEnvironment&) = delete;
    AccountEnvironment& operator=(const AccountEnvironment&) = delete;

    // Lines of this level whose text starts with `prefix`, without the level.
    std::vector<std::string> Lines(Log::Level level, const std::string& prefix = {}) const {
        std::vector<std::string> found;
        for (const std::string& line : log.Lines(level))
            if (line.rfind(prefix, 0) == 0)
                found.push_back(line);
        return found;
    }
    int Count(Log::Level level, const std::string& prefix) const { return static_cast<int>(Lines(level, prefix).size()); }

    Platform::MainThreadDispatcher dispatcher;
    Platform::FakeDeviceInfo device;
    Platform::FakeHttpClient http{dispatcher};
    Platform::FakePinger pinger;
    Platform::RecordingUrlOpener opener;
    Platform::FakeGoogleSignIn signIn;
    ScriptedRequestSender sender;
    TestSupport::LogCapture log;
};

} // namespace Quillmere::Account::Testing
