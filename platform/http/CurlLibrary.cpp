/*
 * Looks up the libcurl functions the HTTP client needs by name at run time and gathers them in one
 * table of pointers, which callers must check for null before using.
 */
#include "platform/http/CurlLibrary.h"

#include "engine/support/SharedLibrary.h"

namespace Quillmere::Platform {
namespace {

std::string problem;

bool Bind(Engine::SharedLibrary& library, CurlLibrary& table) {
    // The && chain stops at the first name that fails to bind, so GlobalInit is called only when
    // its own pointer and the other six are set.
    const bool bound = library.Bind(table.GlobalInit, "curl_global_init") &&
                       library.Bind(table.EasyInit, "curl_easy_init") &&
                       library.Bind(table.EasySetopt, "curl_easy_setopt") &&
                       library.Bind(table.EasyPerform, "curl_easy_perform") &&
                       library.Bind(table.EasyGetinfo, "curl_easy_getinfo") &&
                       library.Bind(table.EasyCleanup, "curl_easy_cleanup") &&
                       library.Bind(table.EasyStrerror, "curl_easy_strerror");
    // Once, before any transfer: the first call makes the others wait (SharedLibrary::TableOnce).
    return bound && table.GlobalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}

} // namespace

const CurlLibrary* CurlLibrary::Get() {
    return Engine::SharedLibrary::TableOnce<CurlLibrary>("libcurl.so.4", Bind, problem);
}

const std::string& CurlLibrary::Problem() { return problem; }

} // namespace Quillmere::Platform
