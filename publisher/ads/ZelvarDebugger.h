#pragma once
// The ads module's rows in the debug panel: the common ones, the service's Ready and the no-ads
// switch; in the optional part the service's debug menu, one block per format (state, settings,
// the last ad and revenue records it raised, and its buttons) and a general block with the test
// placement tag the show buttons pass.
#include <array>
#include <optional>
#include <string>

#include "publisher/ads/AdDTO.h"
#include "publisher/ads/AdRevenueDTO.h"
#include "publisher/ads/ZelvarConfig.h"
#include "publisher/framework/ModuleDebugger.h"

namespace OrvendellGames::ZelvarModule {

class Zelvar;
struct DebuggerBlock;

class ZelvarDebugger : public Tinkwell::ModuleDebugger<ZelvarDebugger, Zelvar, ZelvarConfig> {
public:
    // Banner, interstitial, rewarded video, app open, medium rectangle.
    static constexpr size_t kFormats = 5;

    // The placement tag the show buttons pass; absent until set on the panel.
    static const std::optional<std::string>& TestTag() { return Instance()._testTag; }

protected:
    void InitializeRequiredParameters() override;
    void InitializeOptionalParameters() override;

private:
    void AddBlock(size_t index, const DebuggerBlock& block);
    void AddRecordViews(size_t index, const DebuggerBlock& block);
    void AddGeneralBlock();

    std::optional<std::string> _testTag;
    // The last record each facade raised, in format order.
    std::array<AdDTO::Ptr, kFormats> _dtos;
    std::array<AdRevenueDTO::Ptr, kFormats> _revenueDtos;
};

}  // namespace OrvendellGames::ZelvarModule
