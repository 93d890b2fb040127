#pragma once
// The head of one HTTP/1.x request as the server's endpoints need it: method, decoded path, query values,
// whether the connection stays open, and whether a body follows (none is accepted).

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Quillmere::Server {

struct HttpRequestHead {
    std::string Method;
    std::string Path;   // percent-decoded, without the query
    std::map<std::string, std::string> Query;  // decoded; a repeated name keeps its first value
    bool KeepAlive = true;
    bool HasBody = false;

    // The query value, or "" when absent.
    std::string Param(const std::string& name) const;

    // Parses the text up to (not including) the blank line that ends the head; empty when it is not a request.
    static std::optional<HttpRequestHead> Parse(std::string_view head);
    // %XX sequences decoded (and '+' as a space when plusIsSpace); empty for a broken sequence.
    static std::optional<std::string> Decode(std::string_view text, bool plusIsSpace);
};

} // namespace Quillmere::Server
