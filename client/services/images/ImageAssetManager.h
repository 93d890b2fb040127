#pragma once
// One load of a remote picture into an interface image or onto a material, through a file cache in the
// data directory. Configured by the builder calls, run by start(); its node goes half a second after the
// load has finished. Loads of one address at the same time share one download.

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Sprite.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::Engine {
class Image;
}
namespace Quillmere::Platform {
class HttpOperation;
}

namespace Quillmere::Services {

class MaterialRenderer;

class ImageAssetManager : public Engine::Component {
public:
    enum class RendererType { None = 0, UiImage = 1, Renderer = 2 };

    using Action = std::function<void()>;
    using ProgressAction = std::function<void(std::int32_t percent)>;
    using ErrorAction = std::function<void(const std::string& message)>;

    // Governs the log lines of ClearCache and ClearAllCachedFiles.
    static inline bool ENABLE_GLOBAL_LOGS = true;
    // The cache's folder inside the data directory; filePath() gives its full path.
    static constexpr std::string_view CacheFolder = "ImageAssetManager";
    static constexpr float DestroyDelaySeconds = 0.5f;

    // A new worker on a new node named "ImageAssetManager" under the current world's screen.
    static ImageAssetManager& get();

    ImageAssetManager& load(std::string url);
    ImageAssetManager& setFadeTime(float fadeTime);
    ImageAssetManager& into(Engine::Image* image);
    ImageAssetManager& into(MaterialRenderer* renderer);
    ImageAssetManager& withStartAction(Action action);
    ImageAssetManager& withDownloadedAction(Action action);
    ImageAssetManager& withDownloadProgressChangedAction(ProgressAction action);
    ImageAssetManager& withLoadedAction(Action action);
    ImageAssetManager& withErrorAction(ErrorAction action);
    ImageAssetManager& withEndAction(Action action);
    ImageAssetManager& setEnableLog(bool enableLog);
    ImageAssetManager& setLoadingPlaceholder(Engine::SpriteRef loadingPlaceholder);
    ImageAssetManager& setErrorPlaceholder(Engine::SpriteRef errorPlaceholder);
    ImageAssetManager& setCached(bool cached);

    void start();

    // Cache maintenance. ClearCache takes the address in any spelling that normalises to the same form.
    static void ClearCache(const std::string& url);
    static void ClearAllCachedFiles();
    // The cache key: MD5 of the text's ASCII form as 32 uppercase hexadecimal digits.
    static std::string CreateMD5(std::string_view input);
    // The data directory followed by "/ImageAssetManager/"; empty while no platform is installed.
    static std::string filePath();
    // Whether a download of this cache key runs now, and how many do.
    static bool IsUnderProcess(const std::string& key);
    static std::size_t UnderProcessCount();

    const std::string& Url() const { return url; }
    const std::string& UniqueHash() const { return uniqueHash; }
    std::int32_t Progress() const { return progress; }
    bool Success() const { return success; }
    bool Finished() const { return finished; }
    RendererType GetRendererType() const { return rendererType; }

    ImageAssetManager() = default;
    // A load belongs to one node; copying a screen must not duplicate a running download.
    ImageAssetManager(const ImageAssetManager&) = delete;
    ~ImageAssetManager() override;
    void OnDestroy() override;

private:
    // From here on the worker either shares a running download, reads the cache or downloads.
    void beginLoad();
    Engine::Routine download();
    void completeDownload(std::shared_ptr<Platform::HttpOperation> operation);
    void loadSpriteToImage(Engine::SpriteRef decoded = nullptr);
    Engine::Routine pictureLoader(Engine::SpriteRef given);
    Engine::Routine fadeIn(float maximum);
    void showLoadingPlaceholder();
    void showOnTarget(const Engine::SpriteRef& picture);
    bool targetAlive() const;
    // The alpha being faded: the image's colour, or the material's "_Color".
    bool readAlpha(float& alpha) const;
    void writeAlpha(float alpha);
    void runDownloadedAction();
    void error(const std::string& message);
    void finish();
    std::string cacheFile() const;
    void releaseDownloadSlot();
    void logLine(const std::string& text) const;
    std::vector<ImageAssetManager*> takeWaitingWorkers();

    static std::map<std::string, ImageAssetManager*>& underProcessAssets();

    bool enableLog = false;
    float fadeTime = 1;
    bool cached = true;
    RendererType rendererType = RendererType::None;
    Engine::Handle<Engine::Component> target;
    std::string url;
    Engine::SpriteRef loadingPlaceholder;
    Engine::SpriteRef errorPlaceholder;
    Action onStartAction;
    Action onDownloadedAction;
    Action OnLoadedAction;
    Action onEndAction;
    ProgressAction onDownloadProgressChange;
    ErrorAction onErrorAction;
    std::string uniqueHash;
    std::int32_t progress = 0;
    bool success = false;

    bool started = false;
    bool finished = false;
    // The download this worker runs for itself and for the workers that joined it.
    std::shared_ptr<Platform::HttpOperation> operation;
    std::vector<Engine::Handle<Engine::Component>> waitingWorkers;
};

} // namespace Quillmere::Services
