/*
 * Disables both buttons once the tap's listeners have run; an unset button is skipped.
 */
#include "game/Scripts/Utilities/TriggerEntryUtilities/FindDifferencesTriggerUtility.h"

void FindDifferencesTriggerUtility::Accepted() {
    for (const auto& ref : {_findDifferenceTapButton, _findDifferenceTwinButton}) SetInteractable(ref.Get(), false);
}
