#pragma once
// Shows markdown in a UI Text and reports taps on its links. Setting the source renders it at once
// (Markdown::ToRichText) into `text`, or into the Text on this object when `text` is empty; a
// source from content is rendered on Awake. A click over a link raises LinkClicked with its url;
// what a link does is the listener's choice.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Text.h"

namespace Engine {

class MarkdownView : public Component, public IPointerClickHandler {
    PQ_COMPONENT(MarkdownView)
public:
    Ref<Text> text;
    Event<std::string> LinkClicked;

    const std::string& Source() const { return _source; }
    // Renders into the target; without one the source is kept and an error is logged.
    void Source(std::string markdown);
    // The Text the markdown goes to.
    Text* Target() const;
    // The url of the link under a screen point, or nothing.
    std::optional<std::string> LinkAt(Vector2 screenPoint) const;

    void Awake() override;
    void OnPointerClick(PointerEventData& eventData) override;

    void Reflect(Visitor& v) override {
        v.Field("text", text);
        v.Field("source", _source);
    }

private:
    void Render();
    std::string _source;
};

}  // namespace Engine
