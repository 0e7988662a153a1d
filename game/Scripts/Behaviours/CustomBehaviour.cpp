/*
 * Fills in a component's shared plumbing: the game manager reference it was given, and lookups of
 * the components around it. Each lookup goes through a CachedLookup member, which searches on the
 * first call and again once the component it kept is gone. A miss is not kept, so asking for a
 * component the object lacks repeats the search on every call.
 */
#include "game/Scripts/Behaviours/CustomBehaviour.h"

#include "engine/media/Animator.h"
#include "engine/media/AudioSource.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Behaviours/CustomButton.h"
#include "game/Scripts/Managers/GameManager.h"

namespace PelliquinStudio::Scripts {

GameManager* CustomBehaviour::GetGameManager() const { return _gameManager.Get(); }
void CustomBehaviour::SetGameManager(GameManager* gameManager) { _gameManager = Engine::Ref<GameManager>(gameManager); }

void CustomBehaviour::Initialize(GameManager* gameManager) { SetGameManager(gameManager); }

// The one-argument call is virtual, so an override's whole set-up is finished before the object is
// switched on or off.
void CustomBehaviour::Initialize(GameManager* gameManager, bool isActive) {
    Initialize(gameManager);
    if (Engine::GameObject* go = gameObject()) go->SetActive(isActive);
}

Engine::Transform* CustomBehaviour::Transform() const {
    return mTransform.Get([this] { return transform(); });
}
// The camera found first stays the answer while it lives, even if another one becomes the main
// camera later.
Engine::Camera* CustomBehaviour::MainCamera() const {
    return mMainCamera.Get([] { return Engine::Camera::main(); });
}
CustomButton* CustomBehaviour::CustomButton() const {
    // The Scripts:: qualifier is needed because inside this class the plain name CustomButton
    // means this method.
    return mCustomButton.Get([this] { return GetComponent<Scripts::CustomButton>(); });
}
Engine::AudioSource* CustomBehaviour::AudioSource() const {
    return mAudioSource.Get([this] { return GetComponent<Engine::AudioSource>(); });
}
Engine::Rigidbody2D* CustomBehaviour::Rigidbody() const {
    return mRigidbody.Get([this] { return GetComponent<Engine::Rigidbody2D>(); });
}
Engine::RectTransform* CustomBehaviour::RectTransform() const {
    return mRectTransform.Get([this] { return GetComponent<Engine::RectTransform>(); });
}
Engine::Animator* CustomBehaviour::Animator() const {
    return mAnimator.Get([this] { return GetComponent<Engine::Animator>(); });
}
Engine::MeshRenderer* CustomBehaviour::MeshRenderer() const {
    return mMeshRenderer.Get([this] { return GetComponent<Engine::MeshRenderer>(); });
}
// Cached apart from MeshRenderer(), since the two searches can give different components.
Engine::MeshRenderer* CustomBehaviour::ChildMeshRenderer() const {
    return mChildMeshRenderer.Get([this] { return GetComponentInChildren<Engine::MeshRenderer>(); });
}
Engine::CanvasGroup* CustomBehaviour::CanvasGroup() const {
    return mCanvasGroup.Get([this] { return GetComponent<Engine::CanvasGroup>(); });
}

}  // namespace PelliquinStudio::Scripts
