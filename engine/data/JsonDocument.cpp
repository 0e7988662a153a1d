#include "engine/data/JsonDocument.h"

namespace Engine {

bool JsonDocument::Parse(std::string_view text, Json& out, std::string* error) {
    try {
        out = Json::parse(text.begin(), text.end());
        return true;
    } catch (const Json::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

std::string JsonDocument::Dump(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace Engine
