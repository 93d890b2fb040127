#pragma once
// Showing pictures whose addresses the server sends, with the address pointed at the content host of
// the game server in use.

#include <functional>
#include <optional>
#include <string>

namespace Quillmere::Engine {
class Image;
}

namespace Quillmere::Services {

class ProjectExtensions {
public:
    // The content host of the game server in use, or none. The connection code installs it (it answers
    // with ServerManager's GetCDN); without it addresses are used unchanged.
    using CdnSource = std::function<std::optional<std::string>()>;
    static void SetCdnSource(CdnSource source);

    // An "address:port" text (dotted IPv4) in the address is replaced by the content host when one is
    // known. Nothing happens for an empty address.
    static void SetSprite(Engine::Image* image, const std::string& url);
    // The same without the rewrite; onLoadCompleted runs once the picture is shown.
    static void SetSprite(Engine::Image* image, const std::string& url, std::function<void()> onLoadCompleted);

    // The rewrite alone: the address with every dotted IPv4 "address:port" replaced by the host.
    static std::string RewriteToContentHost(const std::string& url, const std::string& contentHost);

private:
    static CdnSource& cdnSource();
};

} // namespace Quillmere::Services
