#pragma once
// A list of subscribers called in subscription order. Subscribing or unsubscribing from inside a handler
// is safe: a call works on the list as it stood when the call began, minus handlers removed meanwhile.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Quillmere::Engine {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    int Subscribe(Handler handler) {
        int id = nextId++;
        handlers.push_back(std::make_shared<Entry>(Entry{id, std::move(handler), true}));
        return id;
    }

    void Unsubscribe(int id) {
        for (auto it = handlers.begin(); it != handlers.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->live = false;
                handlers.erase(it);
                return;
            }
        }
    }

    void Clear() {
        for (auto& entry : handlers)
            entry->live = false;
        handlers.clear();
    }

    std::size_t Count() const { return handlers.size(); }

    void Invoke(Args... args) const {
        if (handlers.empty())
            return;
        auto snapshot = handlers;
        for (auto& entry : snapshot)
            if (entry->live)
                entry->handler(args...);
    }

private:
    struct Entry {
        int id;
        Handler handler;
        bool live;
    };
    std::vector<std::shared_ptr<Entry>> handlers;
    int nextId = 1;
};

} // namespace Quillmere::Engine
