/*
 * Converts the stored markdown to rich text for a Text component and maps clicks back to link
 * urls. Target picks that component afresh on each call, so rendering and link lookup follow a
 * changed `text` field.
 */
#include "engine/ui/MarkdownView.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/text/Markdown.h"
#include "engine/ui/TextLinks.h"

namespace Engine {

void MarkdownView::Source(std::string markdown) {
    _source = std::move(markdown);
    Render();
}

Text* MarkdownView::Target() const {
    if (Text* t = text.Get()) return t;
    return gameObject() ? GetComponent<Text>() : nullptr;
}

std::optional<std::string> MarkdownView::LinkAt(Vector2 screenPoint) const {
    const Text* target = Target();
    if (!target) return std::nullopt;
    return TextLinks::LinkAt(*target, screenPoint);
}

void MarkdownView::Awake() { Render(); }

void MarkdownView::OnPointerClick(PointerEventData& eventData) {
    if (auto url = LinkAt(eventData.position)) LinkClicked.Raise(*url);
}

void MarkdownView::Render() {
    Text* target = Target();
    if (!target) {
        // Stays quiet while there is no object yet; the source is kept and Awake renders it.
        if (gameObject()) Log::Error("MarkdownView: no Text to show the markdown in", this);
        return;
    }
    // If the conversion throws, the assignment never happens and the target keeps its previous
    // text.
    try {
        target->text = Markdown::ToRichText(_source);
    } catch (const std::exception& e) {
        Log::Error(std::string("MarkdownView: the markdown cannot be rendered: ") + e.what(), this);
    }
}

}  // namespace Engine
