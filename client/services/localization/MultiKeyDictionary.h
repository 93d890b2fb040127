#pragma once
// A dictionary of dictionaries: first key -> (second key -> value). Indexing by a first key creates the
// inner dictionary on demand; ContainsKey never creates anything.

#include <map>

namespace Quillmere::Services {

template <class K1, class K2, class V>
class MultiKeyDictionary : public std::map<K1, std::map<K2, V>> {
public:
    using Inner = std::map<K2, V>;
    using Base = std::map<K1, Inner>;
    using Base::Base;

    bool ContainsKey(const K1& key1, const K2& key2) const {
        const auto outer = this->find(key1);
        return outer != this->end() && outer->second.contains(key2);
    }
    bool ContainsKey(const K1& key1) const { return this->contains(key1); }
};

} // namespace Quillmere::Services
