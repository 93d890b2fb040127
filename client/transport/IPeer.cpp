/*
 * Gives a runtime type's readable name, or its raw name when demangling fails.
 */
#include "client/transport/IPeer.h"

#include <cstdlib>
#include <cxxabi.h>

namespace Quillmere::Networking {

std::string ReplyTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The demangler allocates its result with malloc; freeing null is harmless.
    std::free(demangled);
    return name;
}

} // namespace Quillmere::Networking
