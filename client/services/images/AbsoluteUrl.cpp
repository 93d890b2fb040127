/*
 * Turns a web address into one canonical text, or refuses it. AbsoluteUrl::Normalise drives
 * everything: it trims the input, cuts it from left to right into scheme, user info, host, port,
 * path and tail, checks the parts as it goes and then joins them again. The helpers above it are
 * pure functions without shared state. The string views passed between them borrow the caller's
 * text, so that text must outlive the call; only the joined result is owned.
 */
#include "client/services/images/AbsoluteUrl.h"

#include <cctype>
#include <vector>

namespace Quillmere::Services {
namespace {

// Plain range tests instead of the cctype functions, so the result depends neither on the locale
// nor on the sign of char.
bool IsAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lowered(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = Lower(c);
    return result;
}

std::string_view Trimmed(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Percent-encodes what may not appear raw in an address; an existing "%XX" escape is kept, a lone "%"
// is encoded so that the result is always a valid address.
std::string Escaped(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Both digits must lie inside the text: "%4" at the very end fails the bound and becomes
        // "%254", while "%41" passes through unchanged.
        const bool validEscape = byte == '%' && i + 2 < text.size() && IsHexDigit(text[i + 1]) && IsHexDigit(text[i + 2]);
        const bool unsafe = byte <= 0x20 || byte >= 0x7F || byte == '"' || byte == '<' || byte == '>' ||
                            byte == '^' || byte == '`' || byte == '{' || byte == '|' || byte == '}' ||
                            (byte == '%' && !validEscape);
        if (unsafe) {
            result += '%';
            // High half first, then low half: a blank, 0x20, gives "%20".
            result += hex[byte >> 4];
            result += hex[byte & 0x0F];
        } else {
            result += static_cast<char>(byte);
        }
    }
    return result;
}

// Removes "." and ".." segments; ".." never climbs above the root.
std::string WithoutDotSegments(std::string_view path) {
    std::vector<std::string_view> segments;
    std::size_t start = 1; // the path always begins with "/"
    bool endsInDirectory = false;
    // The bound is inclusive so that a trailing slash yields one last empty segment. "/a/" gives
    // "a" and "", which join back to "/a/".
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view segment = path.substr(start, end - start);
        const bool last = end == path.size();
        if (segment == ".") {
            endsInDirectory = last;
        } else if (segment == "..") {
            // With nothing left to pop the segment is simply ignored, so "/../a" becomes "/a".
            if (!segments.empty())
                segments.pop_back();
            endsInDirectory = last;
        } else {
            segments.push_back(segment);
            endsInDirectory = false;
        }
        start = end + 1;
    }
    std::string result;
    for (std::string_view segment : segments) {
        result += '/';
        result += segment;
    }
    // A path that ended in a dot segment names a directory and keeps its slash: "/a/b/.." becomes
    // "/a/", and "/a/.." leaves nothing and becomes "/".
    if (result.empty() || endsInDirectory)
        result += '/';
    return result;
}

bool ValidHost(std::string_view host) {
    if (host.empty())
        return false;
    // A bracketed host is checked only for its characters, not for being a well-formed IPv6
    // address.
    if (host.front() == '[')
        return host.size() > 2 && host.back() == ']' &&
               host.substr(1, host.size() - 2).find_first_not_of("0123456789abcdefABCDEF:.") == std::string_view::npos;
    for (char c : host)
        if (!IsAsciiAlpha(c) && !IsAsciiDigit(c) && c != '-' && c != '.' && c != '_' && c != '~')
            return false;
    return true;
}

} // namespace

std::optional<std::string> AbsoluteUrl::Normalise(std::string_view text) {
    text = Trimmed(text);
    // The length is measured after trimming, so surrounding blanks do not count against the limit.
    if (text.empty() || text.size() > MaxLength)
        return std::nullopt;

    const std::size_t schemeEnd = text.find("://");
    if (schemeEnd == std::string_view::npos || schemeEnd == 0)
        return std::nullopt;
    const std::string scheme = Lowered(text.substr(0, schemeEnd));
    if (scheme != "http" && scheme != "https")
        return std::nullopt;
    std::string_view rest = text.substr(schemeEnd + 3);

    // A backslash ends the authority just as "/" does, because the path step below treats the two
    // alike.
    const std::size_t authorityEnd = rest.find_first_of("/\\?#");
    std::string_view authority = rest.substr(0, authorityEnd);
    rest = authorityEnd == std::string_view::npos ? std::string_view{} : rest.substr(authorityEnd);

    std::string userInfo;
    // The last "@" separates the user info, so any earlier one belongs to it.
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        userInfo = Escaped(authority.substr(0, at)) + "@";
        authority.remove_prefix(at + 1);
    }

    std::string_view host = authority;
    std::string_view port;
    const std::size_t colon = authority.rfind(':');
    const std::size_t bracket = authority.rfind(']');
    // In "[::1]" the last colon is part of the address; only one after the bracket, as in
    // "[::1]:8080", starts a port.
    if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket)) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    if (!ValidHost(host))
        return std::nullopt;
    if (!port.empty()) {
        // At most five digits keep std::stoi within range; the largest value it can meet is 99999.
        // A bare colon with no digits skips this block and disappears from the result.
        if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos)
            return std::nullopt;
        const int number = std::stoi(std::string(port));
        if (number > 65535)
            return std::nullopt;
        const bool defaultPort = (scheme == "http" && number == 80) || (scheme == "https" && number == 443);
        port = defaultPort ? std::string_view{} : port;
    }

    const std::size_t pathEnd = rest.find_first_of("?#");
    std::string path(rest.substr(0, pathEnd));
    // The query and fragment are split off first, so backslashes and dots in them are left alone.
    const std::string_view tail = pathEnd == std::string_view::npos ? std::string_view{} : rest.substr(pathEnd);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    if (path.empty())
        path = "/";

    std::string result = scheme + "://" + userInfo + Lowered(host);
    if (!port.empty()) {
        // Leading zeros are dropped with the number itself: "080" is port 80.
        result += ':';
        result += std::to_string(std::stoi(std::string(port)));
    }
    result += WithoutDotSegments(Escaped(path));
    result += Escaped(tail);
    return result;
}

} // namespace Quillmere::Services
