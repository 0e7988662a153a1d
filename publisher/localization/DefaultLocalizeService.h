#pragma once
// The module's main service: texts from the language files. The packaged file is copied into
// the working folder when its configured digest differs from the one recorded at the last
// successful copy, or the copy is missing; every switch then reads the working copy.
#include <memory>
#include <string>

#include "publisher/localization/BaseLocalizeHelper.h"
#include "publisher/localization/ILocalizeService.h"
#include "publisher/localization/LanguageFile.h"

namespace OrvendellGames::Localization {

class DefaultLocalizeService : public BaseLocalizeHelper, public ILocalizeService {
public:
    static constexpr std::string_view kServiceName = "DefaultLocalizeService";

    static std::shared_ptr<DefaultLocalizeService> Create() { return Make<DefaultLocalizeService>(); }
    explicit DefaultLocalizeService(Token) {}

    std::string Get(const std::string& key, const std::string& fallback) override;
    bool TryGet(const std::string& key, std::string& value) override;
    void InvokeLanguageChangeWhenReady() override;
    size_t Count() const { return _translations.size(); }

protected:
    void LoadData(const std::string& targetLanguageCode) override;
    void UnloadData() override {}

private:
    // Copies the packaged file over the working copy; the digest is recorded only when both the
    // read and the write succeed, so a failed copy is tried again next time.
    void ImportLanguage(const std::string& code, const std::string* expectedDigest);

    LanguageFile::Translations _translations;
};

}  // namespace OrvendellGames::Localization
