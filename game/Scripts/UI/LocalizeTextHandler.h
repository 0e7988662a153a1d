#pragma once
// Localizes the text on its object from a fixed key, and again at every language change of the
// localization module. One subscription at most, dropped when the handler goes. A key without a
// translation is logged as an error and leaves the authored text, unsubscribed.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace PelliquinStudio::Scripts {

class LocalizeTextHandler : public Engine::Component {
    PQ_COMPONENT(LocalizeTextHandler)
public:
    std::string _key;

    void LocalizedText(std::string languageCode);

    void Reflect(Engine::Visitor& v) override { v.Field("_key", _key); }

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    // True when the text was set.
    bool Fill();
    void Subscribe();
    void Unsubscribe();

    Engine::Ref<Engine::Text> _text;
};

}  // namespace PelliquinStudio::Scripts
