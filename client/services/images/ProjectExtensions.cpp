#include "client/services/images/ProjectExtensions.h"

#include "client/services/images/AbsoluteUrl.h"
#include "client/services/images/ImageAssetManager.h"
#include "engine/support/Log.h"
#include "platform/text/RegexReplace.h"

namespace Quillmere::Services {
namespace {

constexpr std::string_view AddressAndPortPattern = R"(\b(?:\d{1,3}\.){3}\d{1,3}:\d+\b)";

// The host is text from the server list: "$" in it must stay a character, not name a match group.
std::string LiteralReplacement(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        if (c == '$')
            escaped += '$';
        escaped += c;
    }
    return escaped;
}

} // namespace

ProjectExtensions::CdnSource& ProjectExtensions::cdnSource() {
    static CdnSource source;
    return source;
}

void ProjectExtensions::SetCdnSource(CdnSource source) { cdnSource() = std::move(source); }

std::string ProjectExtensions::RewriteToContentHost(const std::string& url, const std::string& contentHost) {
    // The regular-expression engine recurses per character; an address too long to be real is left as
    // it is (the load refuses it anyway).
    if (contentHost.empty() || url.size() > AbsoluteUrl::MaxLength)
        return url;
    auto rewritten = Platform::RegexReplace(url, AddressAndPortPattern, LiteralReplacement(contentHost));
    if (!rewritten) {
        Log::Error("[ImageAssetManager] " + rewritten.Error());
        return url;
    }
    return *rewritten;
}

void ProjectExtensions::SetSprite(Engine::Image* image, const std::string& url) {
    if (url.empty())
        return;
    std::string address = url;
    if (const CdnSource& source = cdnSource()) {
        if (const std::optional<std::string> contentHost = source())
            address = RewriteToContentHost(address, *contentHost);
    }
    SetSprite(image, address, nullptr);
}

void ProjectExtensions::SetSprite(Engine::Image* image, const std::string& url, std::function<void()> onLoadCompleted) {
    ImageAssetManager::get()
        .load(url)
        .withLoadedAction([onLoadCompleted = std::move(onLoadCompleted)] {
            if (onLoadCompleted)
                onLoadCompleted();
        })
        .into(image)
        .setFadeTime(0)
        .setCached(true)
        .start();
}

} // namespace Quillmere::Services
