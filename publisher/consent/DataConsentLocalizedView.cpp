/*
 * Turns localization keys into the visible texts of the consent popup. Initialize creates the
 * localizer from dataStore, and OnLanguageChange then reads every text through it, wraps the two
 * policy names as links and formats the consent paragraph. The manager's configuration picks
 * between the native wording and the longer one with the age limit. A lookup that fails yields an
 * empty string, which stops the paragraph from being rebuilt.
 */
#include "publisher/consent/DataConsentLocalizedView.h"

#include <exception>

#include "engine/core/Application.h"
#include "engine/text/Format.h"
#include "engine/text/FormatError.h"
#include "publisher/consent/DataUsageConsentManager.h"
#include "publisher/localization/BasicLocalizeHelper.h"

namespace OrvendellGames::DataUsageConsent {

// Copies just what is listed here: a field added to the class but not to this list would start at
// its default in a copy.
DataConsentLocalizedView::DataConsentLocalizedView(const DataConsentLocalizedView& other)
    : LocalizedViewBase(other),
      dataStore(other.dataStore),
      ThanksForDownloadingText(other.ThanksForDownloadingText),
      DataConsentCheckText(other.DataConsentCheckText),
      ConfirmAndPlayText(other.ConfirmAndPlayText),
      dataConsentCheckMainText(other.dataConsentCheckMainText),
      dataConsentParagraph(other.dataConsentParagraph),
      dataConsentParagraphNew(other.dataConsentParagraphNew),
      dataConsentCheckPpPart(other.dataConsentCheckPpPart),
      dataConsentCheckTosPart(other.dataConsentCheckTosPart),
      highlightFormat(other.highlightFormat) {}

std::string DataConsentLocalizedView::Link(const std::string& id, const std::string& text) {
    return Engine::Format(kLinkFormat, id, text);
}

void DataConsentLocalizedView::Initialize() {
    localizer = Localization::BasicLocalizeHelper::Create(dataStore);
    localizer->InitializeDefault();
}

std::string DataConsentLocalizedView::Text(const char* key) {
    std::string value;
    // Without a localizer or a matching key the result is empty, which OnLanguageChange takes as a
    // missing text.
    return localizer && localizer->TryGet(key, value) ? value : std::string();
}

void DataConsentLocalizedView::OnLanguageChange() {
    auto config = DataUsageConsentManager::Config();
    // Without a configuration the popup uses the same values as the configuration's own defaults:
    // native texts and an age of 16.
    const bool useNativeTexts = config ? config->UseNativeTexts : true;
    const int32_t ageRestriction = config ? config->AgeRestriction : 16;
    if (Engine::Text* thanks = ThanksForDownloadingText.Get()) thanks->text = Text(Keys::ThanksForDownloading);
    Engine::Text* confirm = ConfirmAndPlayText.Get();
    if (confirm) confirm->text = Text(useNativeTexts ? Keys::OK : Keys::ConfirmAndPlay);
    dataConsentCheckMainText = Text(Keys::DataConsentCheck);
    dataConsentCheckPpPart = Text(Keys::DataConsentCheckPP);
    dataConsentCheckTosPart = Text(Keys::DataConsentCheckToS);
    dataConsentParagraph = Text(Keys::DataConsentParagraph);
    dataConsentParagraphNew = Text(Keys::NativeConsentParagraph);
    // When one of these texts is missing the paragraph keeps what it showed before; the thank-you
    // line and the confirm label have already been set above.
    if (dataConsentCheckMainText.empty() || dataConsentCheckPpPart.empty() || dataConsentCheckTosPart.empty() ||
        dataConsentParagraph.empty())
        return;
    const std::string privacy = Link("privacy", dataConsentCheckPpPart);
    const std::string terms = Link("terms", dataConsentCheckTosPart);
    Engine::Text* paragraph = DataConsentCheckText.Get();
    try {
        // The formatted text replaces the template in the field. That works on repeated calls
        // because the template is read again from its key each time.
        dataConsentParagraphNew = Engine::Format(dataConsentParagraphNew, Engine::Application::productName, privacy, terms);
        if (useNativeTexts) {
            if (paragraph) paragraph->text = dataConsentParagraphNew;
            if (confirm) confirm->text = Text(Keys::OK);
        } else {
            // Both pieces are joined before formatting, so they share one numbering: {0} privacy
            // link, {1} terms link, {2} company, {3} age.
            const std::string text = Engine::Format(dataConsentParagraph + "\n\n" + dataConsentCheckMainText, privacy, terms,
                                                    Engine::Application::companyName, ageRestriction);
            if (paragraph) paragraph->text = text;
            if (confirm) confirm->text = Text(Keys::ConfirmAndPlay);
        }
    } catch (const Engine::FormatError&) {
        DataUsageConsentManager::Instance().Logger().Fatal("Format error in: " + dataConsentCheckMainText,
                                                          std::current_exception());
    }
}

void DataConsentLocalizedView::OnFontChange(std::shared_ptr<Engine::Font> newFont) {
    for (Engine::Text* text : {ThanksForDownloadingText.Get(), ConfirmAndPlayText.Get(), DataConsentCheckText.Get()})
        if (text) text->font = newFont;
}

std::vector<std::string> DataConsentLocalizedView::OnValidate() {
    std::vector<std::string> problems;
    Utilities::ILog& log = DataUsageConsentManager::Instance().Logger();
    // Every problem lands in the returned list; the flag only chooses the log level.
    auto report = [&](bool fatal, const char* message) {
        problems.emplace_back(message);
        if (fatal) log.Fatal(message);
        else log.Warn(message);
    };
    if (!dataStore) report(true, "dataStore is needed for localization, cannot be null.");
    if (!ThanksForDownloadingText) report(false, "ThanksForDownloadingText is null.");
    if (!ConfirmAndPlayText) report(false, "ConfirmAndPlayText is null.");
    if (!DataConsentCheckText) report(true, "DataConsentCheckText is needed for localization, cannot be null.");
    return problems;
}

}  // namespace OrvendellGames::DataUsageConsent
