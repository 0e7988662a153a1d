#pragma once
// Registers the rendering component types by name for content loading.
namespace Engine {
void RegisterRenderComponents();
}
