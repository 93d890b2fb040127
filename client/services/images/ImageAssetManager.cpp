/*
 * Loads a remote picture onto a target through a file cache, one worker per load. The builder
 * calls store settings, start() checks them, and beginLoad() then joins a running download, reads
 * the cached file or starts a download of its own. Downloads and cache hits meet in
 * loadSpriteToImage(), whose routine shows and fades the picture and ends in finish(). Failures go
 * through error(), which also leads to finish(). Workers share the table of running downloads,
 * keyed by the hash of the normalised address; it has no lock, so they must all run on one thread.
 */
#include "client/services/images/ImageAssetManager.h"

#include "client/services/images/AbsoluteUrl.h"
#include "client/services/images/ImageAssetServices.h"
#include "client/services/images/MaterialRenderer.h"
#include "client/services/images/RemoteSprites.h"
#include "engine/ui/Image.h"
#include "engine/support/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "platform/files/DataFiles.h"
#include "platform/http/HttpClient.h"
#include "platform/picture/Picture.h"
#include "platform/text/Md5.h"

#include <algorithm>
#include <cassert>
#include <sstream>
#include <utility>

namespace Quillmere::Services {
namespace {

constexpr std::string_view ColorProperty = "_Color";

// error() hands these texts to the error hook as well as to the log. MessageDownloadFailed is a
// prefix: completeDownload appends the reason to it.
const std::string MessageNoUrl = "Url has not been set. Use 'load' funtion to set image url.";
const std::string MessageBadUrl = "Url is not correct.";
const std::string MessageNoTarget = "Target has not been set. Use 'into' function to set target component.";
const std::string MessageLoadFailed = "Loading image file has been failed.";
const std::string MessageDownloadFailed = "Error while downloading the image : ";
const std::string MessageNoPlatform = "Image services have not been installed.";

std::string BoolText(bool value) { return value ? "True" : "False"; }

std::string NumberText(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

std::string ActionText(bool set) { return set ? "Action" : "None"; }

// The path is relative to the data directory, which is the form the DataFiles calls here take;
// filePath() builds the full one.
std::string CachePath(const std::string& key) { return std::string(ImageAssetManager::CacheFolder) + "/" + key; }

// Prefers the response's own text and falls back to the name of the transfer result, so the
// message after the prefix has a reason even when that text is empty.
std::string DownloadErrorText(const Platform::HttpResponse& response) {
    if (!response.ErrorText.empty())
        return response.ErrorText;
    return Platform::HttpTransferResultName(response.Result);
}

} // namespace

// Maps a cache key to the one worker that downloads it. The pointers do not own: a worker enters
// itself in beginLoad and must leave through releaseDownloadSlot before it dies. Being a local
// static, the map exists from the first call on, whatever the order of static initialisation.
std::map<std::string, ImageAssetManager*>& ImageAssetManager::underProcessAssets() {
    static std::map<std::string, ImageAssetManager*> assets;
    return assets;
}

// Each call makes a fresh worker, so the builder calls must be chained on one returned reference.
// The node owns the worker, and finish() destroys that node, so callers should not hold on to the
// reference after the load has ended.
ImageAssetManager& ImageAssetManager::get() {
    Engine::World* world = Engine::World::Current();
    assert(world && "ImageAssetManager::get needs a current world");
    Engine::Node* node = world->ScreenRoot().CreateChild("ImageAssetManager");
    return *node->AddComponent<ImageAssetManager>();
}

// ---- builder -------------------------------------------------------------------------------------------

ImageAssetManager& ImageAssetManager::load(std::string address) {
    url = std::move(address);
    logLine("[ImageAssetManager] Url set : " + url);
    return *this;
}

ImageAssetManager& ImageAssetManager::setFadeTime(float time) {
    fadeTime = time;
    logLine("[ImageAssetManager] Fading time set : " + NumberText(fadeTime));
    return *this;
}

// The type tag and the handle are always set together, since later casts trust the tag. A null
// image keeps the tag but leaves an empty handle, which start() reports as a missing target. Of
// several into calls the last one wins.
ImageAssetManager& ImageAssetManager::into(Engine::Image* image) {
    rendererType = RendererType::UiImage;
    target = image ? image->GetHandle() : Engine::Handle<Engine::Component>();
    logLine("[ImageAssetManager] Target as UIImage set : " + (image ? image->GetNode()->Name() : std::string("None")));
    return *this;
}

ImageAssetManager& ImageAssetManager::into(MaterialRenderer* renderer) {
    rendererType = RendererType::Renderer;
    target = renderer ? renderer->GetHandle() : Engine::Handle<Engine::Component>();
    logLine("[ImageAssetManager] Target as Renderer set : " +
            (renderer ? renderer->GetNode()->Name() : std::string("None")));
    return *this;
}

ImageAssetManager& ImageAssetManager::withStartAction(Action action) {
    onStartAction = std::move(action);
    logLine("[ImageAssetManager] On start action set : " + ActionText(static_cast<bool>(onStartAction)));
    return *this;
}

ImageAssetManager& ImageAssetManager::withDownloadedAction(Action action) {
    onDownloadedAction = std::move(action);
    logLine("[ImageAssetManager] On downloaded action set : " + ActionText(static_cast<bool>(onDownloadedAction)));
    return *this;
}

ImageAssetManager& ImageAssetManager::withDownloadProgressChangedAction(ProgressAction action) {
    onDownloadProgressChange = std::move(action);
    logLine("[ImageAssetManager] On download progress changed action set : " +
            ActionText(static_cast<bool>(onDownloadProgressChange)));
    return *this;
}

ImageAssetManager& ImageAssetManager::withLoadedAction(Action action) {
    OnLoadedAction = std::move(action);
    logLine("[ImageAssetManager] On loaded action set : " + ActionText(static_cast<bool>(OnLoadedAction)));
    return *this;
}

ImageAssetManager& ImageAssetManager::withErrorAction(ErrorAction action) {
    onErrorAction = std::move(action);
    logLine("[ImageAssetManager] On error action set : " + ActionText(static_cast<bool>(onErrorAction)));
    return *this;
}

ImageAssetManager& ImageAssetManager::withEndAction(Action action) {
    onEndAction = std::move(action);
    logLine("[ImageAssetManager] On end action set : " + ActionText(static_cast<bool>(onEndAction)));
    return *this;
}

// The flag changes before the line is logged, so switching logging on is logged and switching it
// off is not. Builder calls made before this one leave no lines, as logging starts out disabled.
ImageAssetManager& ImageAssetManager::setEnableLog(bool enable) {
    enableLog = enable;
    logLine("[ImageAssetManager] Logging enabled : " + BoolText(enableLog));
    return *this;
}

ImageAssetManager& ImageAssetManager::setLoadingPlaceholder(Engine::SpriteRef placeholder) {
    loadingPlaceholder = std::move(placeholder);
    logLine("[ImageAssetManager] Loading placeholder has been set.");
    return *this;
}

ImageAssetManager& ImageAssetManager::setErrorPlaceholder(Engine::SpriteRef placeholder) {
    errorPlaceholder = std::move(placeholder);
    logLine("[ImageAssetManager] Error placeholder has been set.");
    return *this;
}

// When false, the file is still written by the download and then removed in finish().
ImageAssetManager& ImageAssetManager::setCached(bool keep) {
    cached = keep;
    logLine("[ImageAssetManager] Cache enabled : " + BoolText(cached));
    return *this;
}

// ---- run -----------------------------------------------------------------------------------------------

void ImageAssetManager::start() {
    // A worker serves one load only; the flag is never reset, so even a finished worker refuses a
    // second start.
    if (started) {
        Log::Warning("[ImageAssetManager] start was called again on a running load of " + url);
        return;
    }
    started = true;
    // The checks run before the start hook, so a load refused here calls the error and end hooks
    // but not the start hook. The cache key is still empty at this point, which finish() takes
    // into account.
    if (url.empty())
        return error(MessageNoUrl);
    auto normalised = AbsoluteUrl::Normalise(url);
    if (!normalised)
        return error(MessageBadUrl);
    // From here on Url() returns the normalised form, and the request and the cache key both come
    // from it.
    url = std::move(*normalised);
    if (rendererType == RendererType::None || !targetAlive())
        return error(MessageNoTarget);
    if (!ImageAssetServices::Installed())
        return error(MessageNoPlatform);

    logLine("[ImageAssetManager] Start Working.");
    // The placeholder goes up before the hook, so the hook already finds it on the target.
    if (loadingPlaceholder)
        showLoadingPlaceholder();
    if (onStartAction)
        onStartAction();

    // A missing directory is created again by the write of the first download, so a failure here is
    // not final and is reported there.
    (void)ImageAssetServices::Files()->CreateDirectory(CacheFolder);
    // The key must be set before beginLoad, which uses it both for the table lookup and for the
    // file path.
    uniqueHash = CreateMD5(url);
    beginLoad();
}

void ImageAssetManager::beginLoad() {
    // Checked again because OnDestroy of another worker can also call this, long after start()
    // made its own check.
    if (!ImageAssetServices::Installed())
        return error(MessageNoPlatform);
    auto& assets = underProcessAssets();
    // The table is asked before the file. A joined worker starts no routine and simply waits until
    // the downloading worker calls it from completeDownload or OnDestroy. It is stored as a
    // handle, so one destroyed in the meantime is skipped rather than followed.
    if (auto running = assets.find(uniqueHash); running != assets.end() && running->second != this) {
        running->second->waitingWorkers.push_back(GetHandle());
        return;
    }
    // A cache hit runs the downloaded hook too, so callers see the same sequence of hooks whether
    // or not the network was used.
    if (ImageAssetServices::Files()->Exists(cacheFile())) {
        runDownloadedAction();
        loadSpriteToImage();
        return;
    }
    // Registered before the routine starts, so another load of the same address that begins
    // afterwards joins this one.
    assets[uniqueHash] = this;
    StopAllRoutines();
    StartRoutine(download());
}

Engine::Routine ImageAssetManager::download() {
    logLine("[ImageAssetManager] Download started.");
    Platform::HttpRequest request;
    request.Url = url;
    operation = ImageAssetServices::Http()->Get(std::move(request));
    // The progress is polled once a frame. The member is tested each time because OnDestroy clears
    // it when it cancels the transfer.
    while (operation && !operation->IsDone()) {
        progress = operation->ProgressPercent();
        if (onDownloadProgressChange)
            onDownloadProgressChange(progress);
        logLine("[ImageAssetManager] Downloading progress : " + std::to_string(progress) + "%");
        co_await Engine::NextFrame();
    }
    // The exchange empties the member before completeDownload runs, so an OnDestroy triggered by a
    // hook finds nothing to cancel. The parameter keeps the operation alive meanwhile.
    if (operation)
        completeDownload(std::exchange(operation, nullptr));
}

void ImageAssetManager::completeDownload(std::shared_ptr<Platform::HttpOperation> finishedOperation) {
    // The slot is free before any hook runs, so a hook that loads the same address again reads the cache
    // instead of joining a download that has already ended.
    releaseDownloadSlot();
    // Taken once, up front: the list is empty from here on, so OnDestroy will not restart workers
    // that are served below.
    const std::vector<ImageAssetManager*> waiters = takeWaitingWorkers();
    // A reference into the operation, valid because finishedOperation holds it until this method
    // returns.
    const Platform::HttpResponse& response = finishedOperation->Response();

    if (!response.TransferSucceeded()) {
        const std::string message = MessageDownloadFailed + DownloadErrorText(response);
        // Each waiter fails with the same message and goes through its own error hook and
        // placeholder; this worker comes last.
        for (ImageAssetManager* waiter : waiters)
            waiter->error(message);
        error(message);
        return;
    }

    // Only bytes that decode are kept, so a broken reply never poisons the cache for later loads.
    auto decoded = ImageAssetServices::Decoder()->Decode(response.Bytes());
    if (!decoded) {
        logLine("[ImageAssetManager] Downloaded file is not a picture : " +
                std::string(Platform::PictureErrorName(decoded.Error())));
        for (ImageAssetManager* waiter : waiters)
            waiter->error(MessageLoadFailed);
        error(MessageLoadFailed);
        return;
    }
    // A failed write does not fail the load: the decoded picture is already in memory and is shown
    // all the same. Only the next load pays, by downloading again.
    if (auto written = ImageAssetServices::Files()->Write(cacheFile(), response.Body); !written && enableLog)
        Log::Error("[ImageAssetManager] Error while writing cached file: " +
                   std::string(Platform::FileErrorName(written.Error())));

    // Every worker of this download shows the one decoded picture: none of them depends on the file,
    // which a worker that does not keep its cache may already have deleted.
    const Engine::SpriteRef picture = RemoteSprites::Make(uniqueHash, std::move(*decoded));
    // This worker's downloaded hook runs first, then each waiter gets its hook and its picture in
    // the order they joined. The worker's own picture comes last, because loadSpriteToImage stops
    // the routines of the worker it is called on, and this code runs inside its download routine.
    runDownloadedAction();
    for (ImageAssetManager* waiter : waiters) {
        waiter->runDownloadedAction();
        waiter->loadSpriteToImage(picture);
    }
    loadSpriteToImage(picture);
}

void ImageAssetManager::loadSpriteToImage(Engine::SpriteRef decoded) {
    // Set here for every path, so the progress hook reports 100 after a cache hit as well. A
    // worker that joined another's download gets no steps in between and goes straight from 0 to
    // 100.
    progress = 100;
    if (onDownloadProgressChange)
        onDownloadProgressChange(progress);
    logLine("[ImageAssetManager] Downloading progress : " + std::to_string(progress) + "%");
    // An empty reference means that the picture has to come from the cache file, so the platform
    // and the file are needed only then.
    if (!decoded && !ImageAssetServices::Installed())
        return error(MessageNoPlatform);
    if (!decoded && !ImageAssetServices::Files()->Exists(cacheFile()))
        return error(MessageLoadFailed);
    StopAllRoutines();
    StartRoutine(pictureLoader(std::move(decoded)));
}

// Shows either a picture handed in or, when none is given, the cached file. error() uses it for
// the error placeholder as well. The sprite is taken by value because a coroutine keeps its
// parameters across suspensions, while a reference could dangle.
Engine::Routine ImageAssetManager::pictureLoader(Engine::SpriteRef given) {
    logLine("[ImageAssetManager] Start loading image.");
    // With the target gone, error() skips the placeholder and goes straight to finish().
    if (!targetAlive()) {
        error(MessageNoTarget);
        co_return;
    }
    Engine::SpriteRef picture = std::move(given);
    if (!picture && !ImageAssetServices::Installed()) {
        error(MessageNoPlatform);
        co_return;
    }
    if (!picture) {
        Platform::DataFiles& files = *ImageAssetServices::Files();
        auto bytes = files.Read(cacheFile());
        if (!bytes) {
            error(MessageLoadFailed);
            co_return;
        }
        // The decoder takes unsigned bytes; the cast only views the buffer, which stays alive in
        // bytes during the call.
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
        auto decoded = ImageAssetServices::Decoder()->Decode({data, bytes->size()});
        if (!decoded) {
            // A cached file that does not decode is dropped, so the next load downloads it afresh.
            logLine("[ImageAssetManager] Cached file is not a picture : " +
                    std::string(Platform::PictureErrorName(decoded.Error())));
            (void)files.Remove(cacheFile());
            error(MessageLoadFailed);
            co_return;
        }
        picture = RemoteSprites::Make(uniqueHash, std::move(*decoded));
    }

    showOnTarget(picture);
    float maximum = 0;
    // The alpha found on the target is where the fade ends, so a half-transparent image returns to
    // its own value. With a fade time of zero or less, or a material without the colour, the
    // picture appears at once.
    if (fadeTime > 0 && readAlpha(maximum)) {
        writeAlpha(0);
        const double startTime = GetWorld()->GetClock().Time();
        for (;;) {
            co_await Engine::NextFrame();
            // The element may go with its screen while it fades; the load still ends normally.
            if (!targetAlive())
                break;
            // Measured from the start time rather than summed per frame, so rounding does not
            // build up.
            const double elapsed = GetWorld()->GetClock().Time() - startTime;
            // With a fade time of 2, an elapsed 0.5 gives a share of 0.25, and a maximum of 0.8
            // then writes 0.2. A late frame is clamped to 1, so the last write is exactly the
            // maximum.
            const float share = static_cast<float>(std::clamp(elapsed / static_cast<double>(fadeTime), 0.0, 1.0));
            writeAlpha(maximum * share);
            if (share >= 1.0f)
                break;
        }
    }

    if (OnLoadedAction)
        OnLoadedAction();
    logLine("[ImageAssetManager] Image has been loaded.");
    success = true;
    finish();
}

void ImageAssetManager::showLoadingPlaceholder() { showOnTarget(loadingPlaceholder); }

// The handle stores only the base type; the tag set by into() decides which cast is right. A
// target that is gone is silently ignored, so callers that must report it check targetAlive()
// first.
void ImageAssetManager::showOnTarget(const Engine::SpriteRef& picture) {
    Engine::Component* component = target.Get();
    if (!component)
        return;
    if (rendererType == RendererType::UiImage)
        static_cast<Engine::Image*>(component)->SetSprite(picture);
    else if (rendererType == RendererType::Renderer)
        static_cast<MaterialRenderer*>(component)->GetMaterial().SetMainTexture(picture);
}

bool ImageAssetManager::targetAlive() const { return rendererType != RendererType::None && target.IsAlive(); }

// Returns false and leaves the argument untouched when the target is gone or its material has no
// such colour; pictureLoader then skips the fade.
bool ImageAssetManager::readAlpha(float& alpha) const {
    Engine::Component* component = target.Get();
    if (!component)
        return false;
    if (rendererType == RendererType::UiImage) {
        alpha = static_cast<Engine::Image*>(component)->Alpha();
        return true;
    }
    auto color = static_cast<MaterialRenderer*>(component)->GetMaterial().GetColor(ColorProperty);
    if (!color)
        return false;
    alpha = color->a;
    return true;
}

void ImageAssetManager::writeAlpha(float alpha) {
    Engine::Component* component = target.Get();
    if (!component)
        return;
    if (rendererType == RendererType::UiImage) {
        static_cast<Engine::Image*>(component)->SetAlpha(alpha);
        return;
    }
    Material& material = static_cast<MaterialRenderer*>(component)->GetMaterial();
    // The colour is read, changed and written back whole, so red, green and blue keep their
    // current values.
    if (auto color = material.GetColor(ColorProperty)) {
        color->a = alpha;
        material.SetColor(ColorProperty, *color);
    }
}

void ImageAssetManager::runDownloadedAction() {
    if (onDownloadedAction)
        onDownloadedAction();
}

// The error hook runs first. With a placeholder and a living target the end is put off:
// pictureLoader shows and fades the placeholder, then calls finish() itself. Otherwise finish()
// follows at once. A worker that has already finished ignores further errors.
void ImageAssetManager::error(const std::string& message) {
    if (finished)
        return;
    success = false;
    if (enableLog)
        Log::Error("[ImageAssetManager] Error : " + message);
    if (onErrorAction)
        onErrorAction(message);
    // With the target gone the placeholder has nowhere to go; the check also keeps the placeholder's own
    // loader from coming back here for ever.
    if (errorPlaceholder && targetAlive()) {
        StopAllRoutines();
        StartRoutine(pictureLoader(errorPlaceholder));
        return;
    }
    finish();
}

// Every load ends here once. The flag is set before the end hook runs, so a call back into error()
// or finish() from that hook does nothing.
void ImageAssetManager::finish() {
    if (finished)
        return;
    finished = true;
    logLine("[ImageAssetManager] Operation has been finished.");
    // An empty key means that start() gave up before computing it; the path would then name the
    // cache folder instead of a file.
    if (!cached && !uniqueHash.empty()) {
        if (Platform::DataFiles* files = ImageAssetServices::Files()) {
            auto removed = files->Remove(cacheFile());
            // A missing file is normal here, for example after a failed download, and is not
            // logged.
            if (!removed && removed.Error() != Platform::FileError::NotFound && enableLog)
                Log::Error("[ImageAssetManager] Error while removing cached file: " +
                           std::string(Platform::FileErrorName(removed.Error())));
        }
    }
    if (onEndAction)
        onEndAction();
    // The delay leaves the worker readable for a moment, so Success() and Progress() can still be
    // asked after the end hook.
    Engine::Node::Destroy(GetNode(), DestroyDelaySeconds);
}

ImageAssetManager::~ImageAssetManager() {
    // A worker that never went live gets no OnDestroy; the table must not keep pointing at it.
    releaseDownloadSlot();
}

// Ends a download cut short by the destruction of its node. The slot has to be released before the
// waiters restart: beginLoad would otherwise find this dying worker in the table and join it
// again.
void ImageAssetManager::OnDestroy() {
    if (operation) {
        operation->Cancel();
        operation.reset();
    }
    releaseDownloadSlot();
    // Workers that waited for this download would otherwise wait for ever: each starts over, so the first
    // one downloads again and the others join it.
    for (ImageAssetManager* waiter : takeWaitingWorkers()) {
        // Waiters whose own node is leaving too, as when a whole screen closes, are not restarted.
        Engine::Node* node = waiter->GetNode();
        if (node && node->IsLive() && !node->IsDestroyPending())
            waiter->beginLoad();
    }
}

std::string ImageAssetManager::cacheFile() const { return CachePath(uniqueHash); }

void ImageAssetManager::releaseDownloadSlot() {
    auto& assets = underProcessAssets();
    // Erases only this worker's own entry. A waiter has the same key as the downloading worker,
    // and a later load may have taken the slot, so the key alone is not enough. Calling this twice
    // is harmless.
    if (auto found = assets.find(uniqueHash); found != assets.end() && found->second == this)
        assets.erase(found);
}

std::vector<ImageAssetManager*> ImageAssetManager::takeWaitingWorkers() {
    std::vector<ImageAssetManager*> alive;
    // The exchange empties the member before the loop, so each waiter is handed out once. Workers
    // that are destroyed or finished drop out here, and the rest keep the order in which they
    // joined.
    for (const auto& handle : std::exchange(waitingWorkers, {})) {
        auto* waiter = static_cast<ImageAssetManager*>(handle.Get());
        if (waiter && !waiter->finished)
            alive.push_back(waiter);
    }
    return alive;
}

void ImageAssetManager::logLine(const std::string& text) const {
    if (enableLog)
        Log::Debug(text);
}

// ---- cache maintenance ---------------------------------------------------------------------------------

void ImageAssetManager::ClearCache(const std::string& address) {
    Platform::DataFiles* files = ImageAssetServices::Files();
    if (!files)
        return;
    // The same normalisation as in start(), so that both arrive at the same key. Text that does
    // not normalise is hashed as it stands.
    const auto normalised = AbsoluteUrl::Normalise(address);
    auto removed = files->Remove(CachePath(CreateMD5(normalised ? *normalised : address)));
    // A file that was not there counts as cleared, and the success line below is logged for it as
    // well.
    if (!removed && removed.Error() != Platform::FileError::NotFound) {
        if (ENABLE_GLOBAL_LOGS)
            Log::Error("[ImageAssetManager] Error while removing cached file: " +
                       std::string(Platform::FileErrorName(removed.Error())));
        return;
    }
    if (ENABLE_GLOBAL_LOGS)
        Log::Debug("[ImageAssetManager] Cached file has been cleared: " + address);
}

void ImageAssetManager::ClearAllCachedFiles() {
    Platform::DataFiles* files = ImageAssetServices::Files();
    if (!files)
        return;
    // Removes the folder itself; start() creates it again for the next load.
    auto removed = files->RemoveDirectory(CacheFolder);
    if (!removed && removed.Error() != Platform::FileError::NotFound) {
        if (ENABLE_GLOBAL_LOGS)
            Log::Error("[ImageAssetManager] Error while removing cached file: " +
                       std::string(Platform::FileErrorName(removed.Error())));
        return;
    }
    if (ENABLE_GLOBAL_LOGS)
        Log::Debug("[ImageAssetManager] All ImageAssetManager cached files has been cleared.");
}

std::string ImageAssetManager::CreateMD5(std::string_view input) {
    // The digest is taken over ASCII: each character outside it counts as one "?", as an ASCII encoder
    // writes it. Normalised addresses are plain ASCII already.
    std::string ascii;
    ascii.reserve(input.size());
    bool inSequence = false;
    for (char c : input) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes 0x80 to 0xBF continue a UTF-8 character. After another non-ASCII byte they add
        // nothing, so "é", 0xC3 0xA9, gives a single "?"; one that follows an ASCII byte or opens
        // the text gets a "?" of its own.
        const bool continuation = byte >= 0x80 && byte < 0xC0;
        if (byte < 0x80)
            ascii += c;
        else if (!continuation || !inSequence)
            ascii += '?';
        inSequence = byte >= 0x80;
    }
    return Platform::Md5UpperHex(ascii);
}

std::string ImageAssetManager::filePath() {
    Platform::DataFiles* files = ImageAssetServices::Files();
    if (!files)
        return {};
    return files->Root().string() + "/" + std::string(CacheFolder) + "/";
}

bool ImageAssetManager::IsUnderProcess(const std::string& key) { return underProcessAssets().count(key) != 0; }

// Counts downloads, not workers: three loads that share one address count as one, and loads served
// from the cache do not count.
std::size_t ImageAssetManager::UnderProcessCount() { return underProcessAssets().size(); }

} // namespace Quillmere::Services
