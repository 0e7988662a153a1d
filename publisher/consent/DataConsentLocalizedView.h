#pragma once
// Fills the default consent popup's texts from its localization data: the thank-you line, the
// confirm label and the consent paragraph with its two links, again on every language switch.
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "publisher/localization/BaseDataStore.h"
#include "publisher/localization/LocalizedViewBase.h"

namespace OrvendellGames::DataUsageConsent {

class DataConsentLocalizedView : public Localization::LocalizedViewBase {
    PQ_COMPONENT(DataConsentLocalizedView)
public:
    struct Keys {
        static constexpr const char* ThanksForDownloading = "ThanksForDownloading";
        static constexpr const char* NativeConsentParagraph = "NativeConsentParagraph";
        static constexpr const char* DataConsentParagraph = "DataConsentParagraph";
        static constexpr const char* DataConsentCheck = "DataConsentCheck";
        static constexpr const char* DataConsentCheckPP = "DataConsentCheckPP";
        static constexpr const char* DataConsentCheckToS = "DataConsentCheckToS";
        static constexpr const char* ConfirmAndPlay = "ConfirmAndPlay";
        static constexpr const char* OK = "OK";
    };
    // {0} the link id, {1} its text: bold and green.
    static constexpr std::string_view kLinkFormat = "<link=\"{0}\"><color=#00C000><b>{1}</b></color></link>";

    DataConsentLocalizedView() = default;
    // A copy keeps the template's references and texts and starts uninitialized.
    DataConsentLocalizedView(const DataConsentLocalizedView& other);

    std::shared_ptr<Localization::BaseDataStore> dataStore;
    Engine::Ref<Engine::Text> ThanksForDownloadingText;
    Engine::Ref<Engine::Text> DataConsentCheckText;
    Engine::Ref<Engine::Text> ConfirmAndPlayText;
    std::string dataConsentCheckMainText;
    std::string dataConsentParagraph;
    std::string dataConsentParagraphNew;
    std::string dataConsentCheckPpPart = "Privacy Policy";
    std::string dataConsentCheckTosPart = "Terms of Service";
    std::string highlightFormat;

    void Reflect(Engine::Visitor& v) override {
        v.Field("dataStore", dataStore);
        v.Field("ThanksForDownloadingText", ThanksForDownloadingText);
        v.Field("DataConsentCheckText", DataConsentCheckText);
        v.Field("ConfirmAndPlayText", ConfirmAndPlayText);
        v.Field("dataConsentCheckMainText", dataConsentCheckMainText);
        v.Field("dataConsentParagraph", dataConsentParagraph);
        v.Field("dataConsentParagraphNew", dataConsentParagraphNew);
        v.Field("dataConsentCheckPpPart", dataConsentCheckPpPart);
        v.Field("dataConsentCheckTosPart", dataConsentCheckTosPart);
        v.Field("highlightFormat", highlightFormat);
    }

    static std::string Link(const std::string& id, const std::string& text);

    void OnLanguageChange() override;
    void OnFontChange(std::shared_ptr<Engine::Font> newFont) override;
    // The template checks; the messages of missing references, in order.
    std::vector<std::string> OnValidate();

protected:
    void Initialize() override;

private:
    std::string Text(const char* key);
};

}  // namespace OrvendellGames::DataUsageConsent
