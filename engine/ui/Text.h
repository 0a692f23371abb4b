#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/ui/Graphic.h"

namespace engine {

// Where the lines of a Text sit in its rectangle.
enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
std::span<const std::pair<const char*, TextAlignment>> EnumNames(TextAlignment);

// A text label: UTF-8 (Latin and Cyrillic at least), drawn in the element's rectangle with the engine's
// font at fontSize canvas units (so it scales with the canvas). With wrap, lines break at spaces to fit the
// rectangle's width; explicit "\n" always breaks. Text overflowing the rectangle is drawn, not clipped.
// Labels do not catch the pointer by default (raycastTarget false), so a caption never shields the
// play field or steals a press from the button under it.
class Text : public Graphic {
    ENGINE_TYPE(Text, Graphic)

public:
    Text() : Graphic(false) {}

    const std::string& GetText() const { return text_; }
    void SetText(std::string_view text) { text_ = text; }
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    TextAlignment Alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }
    bool Wrap() const { return wrap_; }
    void SetWrap(bool wrap) { wrap_ = wrap; }
    bool Bold() const { return bold_; }
    void SetBold(bool bold) { bold_ = bold; }

    static void DeclareFields(FieldList<Text>& f);

private:
    std::string text_;
    float fontSize_ = 48.0f;
    TextAlignment alignment_ = TextAlignment::MiddleCenter;
    bool wrap_ = true;
    bool bold_ = false;
};

}  // namespace engine
