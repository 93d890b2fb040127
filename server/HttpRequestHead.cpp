#include "server/HttpRequestHead.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace Quillmere::Server {
namespace {

std::string Lower(std::string_view text) {
    std::string lowered(text);
    // The parameter is unsigned because tolower is undefined for negative char values.
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// 'b' gives 1 + 10 = 11; -1 marks a character that is not a hex digit.
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// A name given without a value and an absent name both yield "".
std::string HttpRequestHead::Param(const std::string& name) const {
    auto found = Query.find(name);
    return found == Query.end() ? std::string() : found->second;
}

// Makes a single pass, so decoded output is not decoded again: "%2541" becomes "%41", not "A".
// "%41+b" becomes "A b" when plusIsSpace is set and "A+b" otherwise.
std::optional<std::string> HttpRequestHead::Decode(std::string_view text, bool plusIsSpace) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // A '%' too close to the end, as in "%4", counts as a broken sequence instead of
            // reading past the text.
            const int high = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
            const int low = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
            if (high < 0 || low < 0)
                return std::nullopt;
            decoded += static_cast<char>(high * 16 + low);
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            decoded += ' ';
        } else {
            decoded += c;
        }
    }
    return decoded;
}

std::optional<HttpRequestHead> HttpRequestHead::Parse(std::string_view head) {
    std::vector<std::string_view> lines;
    while (!head.empty()) {
        const std::size_t end = head.find("\r\n");
        lines.push_back(head.substr(0, end));
        head = end == std::string_view::npos ? std::string_view() : head.substr(end + 2);
    }
    if (lines.empty())
        return std::nullopt;

    // "METHOD TARGET HTTP/1.x"
    const std::string_view requestLine = lines[0];
    const std::size_t firstSpace = requestLine.find(' ');
    const std::size_t lastSpace = requestLine.rfind(' ');
    if (firstSpace == std::string_view::npos || lastSpace == firstSpace)
        return std::nullopt;
    HttpRequestHead request;
    request.Method = std::string(requestLine.substr(0, firstSpace));
    const std::string_view target = requestLine.substr(firstSpace + 1, lastSpace - firstSpace - 1);
    const std::string_view version = requestLine.substr(lastSpace + 1);
    if (request.Method.empty() || target.empty() || target.front() != '/' ||
        (version != "HTTP/1.1" && version != "HTTP/1.0"))
        return std::nullopt;
    request.KeepAlive = version == "HTTP/1.1";

    const std::size_t question = target.find('?');
    const std::optional<std::string> path = Decode(target.substr(0, question), false);
    if (!path)
        return std::nullopt;
    request.Path = *path;
    if (question != std::string_view::npos) {
        std::string_view query = target.substr(question + 1);
        while (!query.empty()) {
            const std::size_t amp = query.find('&');
            const std::string_view pair = query.substr(0, amp);
            query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
            if (pair.empty())
                continue;
            const std::size_t equals = pair.find('=');
            const std::optional<std::string> name = Decode(pair.substr(0, equals), true);
            const std::optional<std::string> value =
                Decode(equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1), true);
            if (!name || !value)
                return std::nullopt;
            request.Query.emplace(*name, *value);
        }
    }

    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::size_t colon = lines[i].find(':');
        if (colon == std::string_view::npos || colon == 0)
            return std::nullopt;
        const std::string name = Lower(Trim(lines[i].substr(0, colon)));
        const std::string value = Lower(Trim(lines[i].substr(colon + 1)));
        if (name == "connection") {
            if (value.find("close") != std::string::npos)
                request.KeepAlive = false;
            else if (value.find("keep-alive") != std::string::npos)
                request.KeepAlive = true;
        } else if (name == "content-length") {
            // Only digits make a length: "-5" or "12abc" is a broken request, not a body too large to read.
            if (value.empty() || !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
                return std::nullopt;
            if (value.find_first_not_of('0') != std::string::npos)
                request.HasBody = true;
        } else if (name == "transfer-encoding") {
            request.HasBody = true;
        }
    }
    return request;
}

} // namespace Quillmere::Server
