/*
 * Adds a quantity row per inventory entry and a rebuild button to the debug panel once the module
 * reports, holding the panel only weakly so that a callback outliving it does nothing.
 */
#include "publisher/inventory/DrumletDebugger.h"

#include "publisher/inventory/Drumlet.h"

namespace OrvendellGames::DrumletModule {

void DrumletDebugger::InitializeOptionalParameters() {
    // A rebuild before the module has reported must not add its rows twice.
    const uint64_t build = ++_build;
    std::weak_ptr<DrumletDebugger> weak = Tinkwell::detail::LazyInstance<DrumletDebugger>::Weak();
    Module().WhenReady([weak, build](Tinkwell::InitializationResult) {
        auto self = weak.lock();
        // With builds 1 and 2 both waiting, only the callback that captured 2 adds rows.
        if (!self || self->_build != build) return;
        for (const ItemEntry& entry : Drumlet::GetEntries()) {
            const std::string id = entry.item->Id();
            self->AddOptionalView(id, [id] { return Drumlet::GetOwnedQuantity(id); });
        }
        self->AddOptionalButton("RefreshOptionalContainer", [weak] {
            if (auto s = weak.lock()) s->RefreshOptionalContainer();
        });
    });
}

}  // namespace OrvendellGames::DrumletModule
