#pragma once
// Registers the UI component types by name for content loading.
namespace Engine {
void RegisterUiComponents();
}
