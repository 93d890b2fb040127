#pragma once
// A multicast notification whose handler list may be changed from any thread while it is being raised.

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Quillmere::Networking {

template <class... Args>
class Notification {
public:
    using Handler = std::function<void(Args...)>;

    // Appends a handler; handlers run in the order they were added. The id removes it again.
    int Add(Handler handler);
    void Remove(int id);
    bool HasSubscribers() const;
    std::size_t Count() const;

    // Runs every handler present when the call starts. Handlers added or removed meanwhile take effect
    // from the next raise; no lock is held while a handler runs, so a handler may change the list.
    void Raise(Args... args) const;

private:
    struct Entry {
        int Id;
        Handler Call;
    };
    using List = std::vector<Entry>;

    std::shared_ptr<const List> Snapshot() const;

    mutable std::mutex mutex;
    std::shared_ptr<const List> handlers = std::make_shared<const List>();
    int nextId = 1;
};

template <class... Args>
int Notification<Args...>::Add(Handler handler) {
    std::lock_guard lock(mutex);
    auto next = std::make_shared<List>(*handlers);
    const int id = nextId++;
    next->push_back(Entry{id, std::move(handler)});
    handlers = std::move(next);
    return id;
}

template <class... Args>
void Notification<Args...>::Remove(int id) {
    std::lock_guard lock(mutex);
    auto next = std::make_shared<List>();
    next->reserve(handlers->size());
    for (const Entry& entry : *handlers)
        if (entry.Id != id)
            next->push_back(entry);
    handlers = std::move(next);
}

template <class... Args>
bool Notification<Args...>::HasSubscribers() const {
    return Count() != 0;
}

template <class... Args>
std::size_t Notification<Args...>::Count() const {
    std::lock_guard lock(mutex);
    return handlers->size();
}

template <class... Args>
std::shared_ptr<const typename Notification<Args...>::List> Notification<Args...>::Snapshot() const {
    std::lock_guard lock(mutex);
    return handlers;
}

template <class... Args>
void Notification<Args...>::Raise(Args... args) const {
    const auto list = Snapshot();
    for (const Entry& entry : *list)
        entry.Call(args...);
}

} // namespace Quillmere::Networking
