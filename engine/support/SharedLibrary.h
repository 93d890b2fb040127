#pragma once
// A shared library opened the first time it is needed rather than when the program starts: the window's
// fonts, sound and bidirectional text pull in dozens of libraries that a headless run never touches, and
// libcurl's can load on the HTTP client's own thread. Functions are looked up by name into a table of
// pointers typed after the library's own header.

#include <string>

namespace Quillmere::Engine {

class SharedLibrary {
public:
    // Opens the library by its soname; Opened() says whether that worked, Problem() why not.
    explicit SharedLibrary(const char* soname);
    // The library stays loaded: what it handed out (fonts, sounds) may outlive this object.
    ~SharedLibrary() = default;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool Opened() const { return handle != nullptr; }
    const std::string& Problem() const { return problem; }

    // Points `slot` at the named function; false (and Problem() names it) when the library lacks it.
    template <typename Function>
    bool Bind(Function*& slot, const char* name) {
        slot = reinterpret_cast<Function*>(Find(name));
        return slot != nullptr;
    }

    // The table `bind` fills from the library of this soname, made by the first call from any thread and
    // kept; null when the library or one of its functions is missing, and then `problem` says why.
    template <typename Table>
    static const Table* TableOnce(const char* soname, bool (*bind)(SharedLibrary&, Table&),
                                  std::string& problem) {
        static Table table;
        static const Table* const loaded = [&]() -> const Table* {
            SharedLibrary library(soname);
            const bool bound = library.Opened() && bind(library, table);
            problem = library.Problem();
            return bound ? &table : nullptr;
        }();
        return loaded;
    }

private:
    void* Find(const char* name);

    void* handle = nullptr;
    std::string problem;
};

} // namespace Quillmere::Engine
