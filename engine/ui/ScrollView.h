#pragma once
// A viewport onto a larger content rectangle, moved by dragging or by setting its position.
// Normalized position: 0 shows the content's left (bottom) edge, 1 its right (top) edge; content that fits its
// viewport along an axis does not scroll along it.

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/ui/PointerHandler.h"

namespace Quillmere::Engine {

class ScrollView : public Component, public PointerHandler {
public:
    ScrollView() = default;
    ScrollView(const ScrollView& other);

    // The content is normally a child of the viewport; the viewport defaults to this node.
    Node* Content() const { return content; }
    void SetContent(Node* node) { content = node; }
    Node* Viewport() const;
    void SetViewport(Node* node) { viewport = node; }
    bool Horizontal() const { return horizontal; }
    void SetHorizontal(bool value) { horizontal = value; }
    bool Vertical() const { return vertical; }
    void SetVertical(bool value) { vertical = value; }

    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x);
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);
    // The content's anchored position.
    Vec2 ContentPosition() const;
    void SetContentPosition(Vec2 position);
    // Told the normalized position after every change.
    Event<Vec2>& OnValueChanged() { return onValueChanged; }

    bool HandlesDrag() const override { return true; }
    void OnDrag(const PointerEventData& data) override;
    static constexpr auto ReferenceFields() { return References<&ScrollView::content, &ScrollView::viewport>{}; }

private:
    // How far the content can move along each axis (content size minus viewport size, at least 0).
    Vec2 Hidden() const;
    // The content's lower-left corner relative to the viewport's, in the viewport's frame.
    Vec2 ContentOffset() const;
    void MoveContentBy(Vec2 delta);

    Node* content = nullptr;
    Node* viewport = nullptr;
    bool horizontal = true;
    bool vertical = true;
    Event<Vec2> onValueChanged;
};

} // namespace Quillmere::Engine
