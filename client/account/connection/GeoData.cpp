/*
 * Turns the body of a geo-IP reply into a record or an error text. Parsing stops at the first
 * problem: text that is not JSON, a top level that is not an object, or a wanted member of the
 * wrong type.
 */
#include "client/account/connection/GeoData.h"

#include <nlohmann/json.hpp>

namespace Quillmere::Account {
namespace {

using Json = nlohmann::json;

bool ReadText(const Json& object, const char* name, std::string& out, std::string& error) {
    const auto found = object.find(name);
    // Leaving `out` untouched counts as success, so a missing country is an empty string, not an
    // error.
    if (found == object.end() || found->is_null())
        return true;
    if (!found->is_string()) {
        error = std::string("member ") + name + " is not a string";
        return false;
    }
    out = found->get<std::string>();
    return true;
}

} // namespace

Platform::Expected<GeoData, std::string> GeoData::Parse(std::string_view body) {
    // The final false turns exceptions off; malformed text yields a discarded value instead.
    Json json = Json::parse(body.begin(), body.end(), nullptr, false);
    if (json.is_discarded())
        return Platform::MakeUnexpected(std::string("the reply is not JSON"));
    if (!json.is_object())
        return Platform::MakeUnexpected(std::string("the reply is a JSON ") + json.type_name() + ", not an object");
    GeoData data;
    std::string error;
    if (!ReadText(json, "status", data.status, error) || !ReadText(json, "country", data.country, error) ||
        !ReadText(json, "countryCode", data.countryCode, error))
        return Platform::MakeUnexpected(std::move(error));
    return data;
}

} // namespace Quillmere::Account
