#pragma once
// Base of a configuration asset whose remote keys belong to one provider type. The hook lets a
// derived asset fill the module's key-to-provider map itself; by default it leaves the shipped
// map as it is.
namespace OrvendellGames::SolvaneModule {

template <class TProvider>
class RemoteSettingsAsset {
public:
    using Provider = TProvider;

    virtual ~RemoteSettingsAsset() = default;
    virtual void UpdateProviderMap() {}
};

}  // namespace OrvendellGames::SolvaneModule
