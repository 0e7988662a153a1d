#pragma once
// Base of an asset whose remote keys are served by the Admost provider.
#include "publisher/remoteconfig/RemoteSettingsAsset.h"
#include "publisher/remoteconfig/admost/AdmostRemoteConfigService.h"

namespace OrvendellGames::SolvaneModule::Services::Admost {

class AdmostRemoteSettingsAsset : public RemoteSettingsAsset<AdmostRemoteConfigService> {};

}  // namespace OrvendellGames::SolvaneModule::Services::Admost
