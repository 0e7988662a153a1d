#pragma once
// Texts from a data asset's key-by-language table; a key without a text in the active language
// falls back to the default language's text.
#include <memory>
#include <string>

#include "publisher/localization/BaseDataStore.h"
#include "publisher/localization/BaseLocalizeHelper.h"

namespace OrvendellGames::Localization {

class BasicLocalizeHelper : public BaseLocalizeHelper {
public:
    // A new helper over the asset, kept on the module's language from now on.
    static std::shared_ptr<BasicLocalizeHelper> Create(std::shared_ptr<BaseDataStore> dataStore) {
        return Make<BasicLocalizeHelper>(std::move(dataStore));
    }
    BasicLocalizeHelper(Token, std::shared_ptr<BaseDataStore> dataStore) : _dataStore(std::move(dataStore)) {}

    const std::shared_ptr<BaseDataStore>& DataStore() const { return _dataStore; }

    std::string Get(const std::string& key, const std::string& fallback) override;
    bool TryGet(const std::string& key, std::string& value) override;

protected:
    void LoadData(const std::string&) override { SetBusy(false); }
    void UnloadData() override {}

private:
    std::shared_ptr<BaseDataStore> _dataStore;
};

}  // namespace OrvendellGames::Localization
