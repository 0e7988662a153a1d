#pragma once
// The module's main helper: it also tells the module when a switch may be announced.
#include "publisher/localization/ILocalizeHelper.h"

namespace OrvendellGames::Localization {

class ILocalizeService : public virtual ILocalizeHelper {
public:
    virtual void InvokeLanguageChangeWhenReady() = 0;
};

}  // namespace OrvendellGames::Localization
