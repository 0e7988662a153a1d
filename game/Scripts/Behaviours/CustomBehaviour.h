#pragma once
// Base of the game's managers, of the panel base UIPanel and of a few other components: the hub
// it was initialized with, two initializers, and lookups of the components on its object that
// are made once and kept while the component found lives.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Engine {
class Animator;
class AudioSource;
class Camera;
class CanvasGroup;
class MeshRenderer;
class RectTransform;
class Rigidbody2D;
}  // namespace Engine

namespace PelliquinStudio::Scripts {

class CustomButton;
class GameManager;

// A component reference kept for lookups: a copy (Instantiate) starts empty, as the component
// found belongs to the original.
template <class T>
class CachedLookup {
public:
    CachedLookup() = default;
    CachedLookup(const CachedLookup&) {}
    CachedLookup& operator=(const CachedLookup&) {
        _ref = {};
        return *this;
    }
    // The kept component while it lives, else what `find` gives now.
    template <class F>
    T* Get(F&& find) const {
        if (T* kept = _ref.Get()) return kept;
        _ref = Engine::Ref<T>(find());
        return _ref.Get();
    }

private:
    mutable Engine::Ref<T> _ref;
};

// The text and image lookups the game's behaviours and controls keep: the one on the object, and
// the first one on the object or below it.
template <class Self>
class TextAndImageLookups {
public:
    Engine::Text* Text() const {
        return mText.Get([this] { return Owner()->template GetComponent<Engine::Text>(); });
    }
    Engine::Image* Image() const {
        return mImage.Get([this] { return Owner()->template GetComponent<Engine::Image>(); });
    }
    Engine::Text* ChildText() const {
        return mChildText.Get([this] { return Owner()->template GetComponentInChildren<Engine::Text>(); });
    }
    Engine::Image* ChildImage() const {
        return mChildImage.Get([this] { return Owner()->template GetComponentInChildren<Engine::Image>(); });
    }

private:
    const Self* Owner() const { return static_cast<const Self*>(this); }
    CachedLookup<Engine::Text> mText;
    CachedLookup<Engine::Image> mImage;
    CachedLookup<Engine::Text> mChildText;
    CachedLookup<Engine::Image> mChildImage;
};

class CustomBehaviour : public Engine::Component, public TextAndImageLookups<CustomBehaviour> {
public:
    GameManager* GetGameManager() const;
    void SetGameManager(GameManager* gameManager);

    // Stores the hub. A manager overrides it, calls this first and then subscribes what it hears.
    virtual void Initialize(GameManager* gameManager);
    // The initializer above (an override runs), then the object is shown or hidden.
    virtual void Initialize(GameManager* gameManager, bool isActive);

    Engine::Transform* Transform() const;
    // The scene's main camera.
    Engine::Camera* MainCamera() const;
    PelliquinStudio::Scripts::CustomButton* CustomButton() const;
    // Text, Image, ChildText and ChildImage come with TextAndImageLookups.
    Engine::AudioSource* AudioSource() const;
    Engine::Rigidbody2D* Rigidbody() const;
    Engine::RectTransform* RectTransform() const;
    Engine::Animator* Animator() const;
    // The engine has no legacy animation component: this reads as none.
    Engine::Component* Animation() const { return nullptr; }
    Engine::MeshRenderer* MeshRenderer() const;
    Engine::MeshRenderer* ChildMeshRenderer() const;
    Engine::CanvasGroup* CanvasGroup() const;

private:
    Engine::Ref<GameManager> _gameManager;
    CachedLookup<Engine::Transform> mTransform;
    CachedLookup<Engine::Camera> mMainCamera;
    CachedLookup<PelliquinStudio::Scripts::CustomButton> mCustomButton;
    CachedLookup<Engine::AudioSource> mAudioSource;
    CachedLookup<Engine::Rigidbody2D> mRigidbody;
    CachedLookup<Engine::RectTransform> mRectTransform;
    CachedLookup<Engine::Animator> mAnimator;
    CachedLookup<Engine::MeshRenderer> mMeshRenderer;
    CachedLookup<Engine::MeshRenderer> mChildMeshRenderer;
    CachedLookup<Engine::CanvasGroup> mCanvasGroup;
};

}  // namespace PelliquinStudio::Scripts
