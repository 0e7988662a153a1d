#pragma once
// Asset types that content names by their kAssetType (sprites, audio clips, skeleton data...).
// A registered type T (an Asset with Reflect and `static constexpr std::string_view kAssetType`)
// is described by the JSON file "<path>.<kAssetType in lower case>.json" under Resources, read
// through T::Reflect: Resources::Load<Sprite>("Ui/Star") reads "Resources/Ui/Star.sprite.json".
// Registration is one line, once, before loading: AssetTypeRegistry::Register<Sprite>();
// TextAsset and Prefab are built in.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/data/JsonDocument.h"

namespace Engine {

class AssetTypeRegistry {
public:
    AssetTypeRegistry() = delete;

    struct Entry {
        std::string TypeName;
        std::string FileSuffix;  // ".sprite.json"
        std::function<std::shared_ptr<Asset>()> Create;
        // Fills a created asset from its description; false with the reason in error.
        std::function<bool(Asset&, const Json&, std::string*)> Read;
    };

    // A second registration of the same name keeps the first and answers false.
    static bool Register(Entry entry);
    template <class T>
        requires std::is_base_of_v<Asset, T> && detail::HasReflect<T>
    static bool Register() {
        Entry e;
        e.TypeName = std::string(T::kAssetType);
        e.FileSuffix = SuffixFor(T::kAssetType);
        e.Create = [] { return std::make_shared<T>(); };
        e.Read = [](Asset& asset, const Json& json, std::string* error) {
            return JsonDocument::ReadInto(json, static_cast<T&>(asset), error);
        };
        return Register(std::move(e));
    }
    static bool Has(std::string_view typeName);
    static std::optional<Entry> Find(std::string_view typeName);
    // The registered type names, sorted (the built-in ones are not registered).
    static std::vector<std::string> Names();
    // ".<type name in lower case>.json"
    static std::string SuffixFor(std::string_view typeName);
    // Forgets every registration (tests).
    static void Clear();
};

}  // namespace Engine
