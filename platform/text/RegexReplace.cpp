/*
 * Compiles the pattern anew on each call and replaces its matches, turning a thrown regex_error
 * into an error value.
 */
#include "platform/text/RegexReplace.h"

#include <regex>

namespace Quillmere::Platform {

Expected<std::string, std::string> RegexReplace(const std::string& input, std::string_view pattern,
                                                std::string_view replacement) {
    try {
        const std::regex expression{std::string(pattern), std::regex::ECMAScript};
        // Inside the try as well, since matching can also throw regex_error.
        return std::regex_replace(input, expression, std::string(replacement));
    } catch (const std::regex_error& failure) {
        return MakeUnexpected(std::string("invalid regular expression: ") + failure.what());
    }
}

} // namespace Quillmere::Platform
