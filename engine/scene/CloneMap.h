#pragma once
// Maps the objects of a template to their copies while a tree is instantiated.

#include <unordered_map>

namespace Quillmere::Engine {

// Objects outside the template map to themselves, so a reference that points out of the copied tree is kept.
class CloneMap {
public:
    template <class T> T* Map(T* original) const {
        if (!original)
            return nullptr;
        auto it = map.find(static_cast<const void*>(original));
        return it == map.end() ? original : static_cast<T*>(const_cast<void*>(it->second));
    }
    void Add(const void* original, const void* copy) { map[original] = copy; }

private:
    std::unordered_map<const void*, const void*> map;
};

} // namespace Quillmere::Engine
