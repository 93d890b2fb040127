#pragma once
// What the menu does beyond its own views, as the services' fakes record it: the analytics events sent, the
// local notifications scheduled and the sounds played. The real managers are built over recording fakes, so
// a test sees exactly what would reach the analytics service, the device's notifications and the speakers.

#include "client/services/analytics/AnalyticsManager.h"
#include "client/services/audio/AudioLayout.h"
#include "client/services/audio/AudioManager.h"
#include "client/services/notifications/LocalNotificationManager.h"
#include "engine/audio/AudioHeadlessBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/Node.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "platform/notifications/FakeNotificationService.h"

#include <string>
#include <vector>

namespace Quillmere::Menu::Testing {

class MenuSideEffects {
public:
    // Builds the managers under `parent`; the sounds played before are forgotten.
    explicit MenuSideEffects(Engine::Node& parent) {
        Engine::AudioSystem::Shared().Headless()->Clear();
        analyticsManager = parent.CreateChild("Analytics")
            ->AddComponent<Services::AnalyticsManager>(&analytics, Models::Market::CafeBazaar);
        notificationManager = parent.CreateChild("LocalNotificationManager")
            ->AddComponent<Services::LocalNotificationManager>(&notifications);
        audio = Services::AudioLayout::Build(parent);
    }
    MenuSideEffects(const MenuSideEffects&) = delete;
    MenuSideEffects& operator=(const MenuSideEffects&) = delete;

    std::vector<std::string> DesignEvents() const {
        std::vector<std::string> found;
        for (const auto& event : analytics.Events())
            if (event.What == Platform::RecordedAnalyticsEvent::Kind::Design)
                found.push_back(event.Text);
        return found;
    }
    // Each resource event as "<source|sink> <currency> <amount> <item type> <item id>".
    std::vector<std::string> ResourceEvents() const {
        std::vector<std::string> found;
        for (const auto& event : analytics.Events())
            if (event.What == Platform::RecordedAnalyticsEvent::Kind::Resource)
                found.push_back(std::string(event.Flow == Platform::ResourceFlowType::Source ? "source" : "sink") + " " +
                                event.Currency + " " + std::to_string(static_cast<long long>(event.Amount)) + " " +
                                event.ItemType + " " + event.ItemId);
        return found;
    }

    // The notification scheduled under `id` (the latest one), or null.
    const Platform::LocalNotification* Scheduled(int id) const {
        const auto found = notifications.Scheduled().find(id);
        return found == notifications.Scheduled().end() ? nullptr : &found->second;
    }

    // The voices started with `clip`, in order.
    static std::vector<Engine::AudioPlayRecord> Voices(const std::string& clip) {
        std::vector<Engine::AudioPlayRecord> found;
        for (const auto& record : Engine::AudioSystem::Shared().Headless()->Played())
            if (record.Clip == clip)
                found.push_back(record);
        return found;
    }
    static int Played(const std::string& clip) { return static_cast<int>(Voices(clip).size()); }
    // The clips started so far, in order.
    static std::vector<std::string> Clips() {
        std::vector<std::string> found;
        for (const auto& record : Engine::AudioSystem::Shared().Headless()->Played())
            if (!record.Clip.empty())
                found.push_back(record.Clip);
        return found;
    }

    Platform::RecordingAnalytics analytics;
    Platform::FakeNotificationService notifications;
    Services::AnalyticsManager* analyticsManager = nullptr;
    Services::LocalNotificationManager* notificationManager = nullptr;
    Services::AudioManager* audio = nullptr;
};

} // namespace Quillmere::Menu::Testing
