#include "engine/data/JsonDocument.h"

#include <bit>
#include <functional>

#include "engine/core/JsonNesting.h"

namespace Engine {
namespace {

// Builds the document as nlohmann's own parser would, but appends each member to its object
// instead of looking it up first: the insertion-ordered object searches linearly, which made a
// large object quadratic to read. Repeated keys are merged once their object closes. A container
// opened past kMaxJsonDepth stops the read: copying or writing the document recurses per level.
class OrderedBuilder {
public:
    explicit OrderedBuilder(Json& root) : _root(root) {}

    bool null() { return Add(nullptr); }
    bool boolean(bool value) { return Add(value); }
    bool number_integer(Json::number_integer_t value) { return Add(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return Add(value); }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return Add(value); }
    bool string(Json::string_t& value) { return Add(std::move(value)); }
    bool binary(Json::binary_t& value) { return Add(Json::binary(std::move(value))); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool key(Json::string_t& key) {
        _key = std::move(key);
        return true;
    }
    bool end_object() {
        MergeRepeatedKeys(_open.back()->get_ref<Json::object_t&>());
        _open.pop_back();
        return true;
    }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_array() {
        _open.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        _error = e.what();
        return false;
    }

    const std::string& Error() const { return _error; }

private:
    // The open containers never move: nothing is added to a parent while its child is open.
    Json* Place(Json value) {
        if (_open.empty()) {
            _root = std::move(value);
            return &_root;
        }
        Json& parent = *_open.back();
        if (parent.is_array()) {
            auto& items = parent.get_ref<Json::array_t&>();
            items.push_back(std::move(value));
            return &items.back();
        }
        auto& members = parent.get_ref<Json::object_t&>();
        members.Container::emplace_back(std::move(_key), std::move(value));
        return &members.back().second;
    }
    bool Add(Json value) {
        Place(std::move(value));
        return true;
    }
    bool Open(Json container) {
        if (_open.size() == kMaxJsonDepth) {
            _error = JsonNestingError();
            return false;
        }
        _open.push_back(Place(std::move(container)));
        return true;
    }

    // The last value of a repeated key wins, at the place of its first appearance.
    static void MergeRepeatedKeys(Json::object_t::Container& members) {
        const size_t n = members.size();
        if (n < 2) return;
        std::vector<size_t> first(n);
        bool repeated = false;
        if (n <= 16) {
            for (size_t i = 0; i < n; ++i) {
                first[i] = i;
                for (size_t j = 0; j < i; ++j)
                    if (members[j].first == members[i].first) {
                        first[i] = j;
                        repeated = true;
                        break;
                    }
            }
        } else {
            // Open addressing over member indices (0 marks a free slot), at most half full.
            const size_t mask = std::bit_ceil(n * 2) - 1;
            std::vector<size_t> slots(mask + 1, 0);
            std::hash<std::string_view> hash;
            for (size_t i = 0; i < n; ++i) {
                const std::string& key = members[i].first;
                size_t s = hash(key) & mask;
                while (slots[s] != 0 && members[slots[s] - 1].first != key) s = (s + 1) & mask;
                if (slots[s] == 0) {
                    slots[s] = i + 1;
                    first[i] = i;
                } else {
                    first[i] = slots[s] - 1;
                    repeated = true;
                }
            }
        }
        if (!repeated) return;
        Json::object_t::Container merged;
        merged.reserve(n);
        std::vector<size_t> placeOf(n);
        for (size_t i = 0; i < n; ++i) {
            if (first[i] == i) {
                placeOf[i] = merged.size();
                merged.emplace_back(members[i].first, std::move(members[i].second));
            } else {
                merged[placeOf[first[i]]].second = std::move(members[i].second);
            }
        }
        members.swap(merged);
    }

    Json& _root;
    std::vector<Json*> _open;
    std::string _key;
    std::string _error;
};

}  // namespace

bool JsonDocument::Parse(std::string_view text, Json& out, std::string* error) {
    Json result;
    OrderedBuilder builder(result);
    if (!Json::sax_parse(text.begin(), text.end(), &builder)) {
        if (error) *error = builder.Error();
        return false;
    }
    out = std::move(result);
    return true;
}

std::string JsonDocument::Dump(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace Engine
