#pragma once
// libcurl, opened on first use (see engine/support/SharedLibrary.h) by the HTTP client's workers: its
// libraries load beside the program's start instead of before it.

#include <curl/curl.h>

#include <string>

namespace Quillmere::Platform {

struct CurlLibrary {
    decltype(&::curl_global_init) GlobalInit = nullptr;
    decltype(&::curl_easy_init) EasyInit = nullptr;
    decltype(&::curl_easy_setopt) EasySetopt = nullptr;
    decltype(&::curl_easy_perform) EasyPerform = nullptr;
    decltype(&::curl_easy_getinfo) EasyGetinfo = nullptr;
    decltype(&::curl_easy_cleanup) EasyCleanup = nullptr;
    decltype(&::curl_easy_strerror) EasyStrerror = nullptr;

    // The library, opened and globally initialised by the first call from any thread; null when it cannot
    // be had, and then Problem() says why.
    static const CurlLibrary* Get();
    static const std::string& Problem();
};

} // namespace Quillmere::Platform
