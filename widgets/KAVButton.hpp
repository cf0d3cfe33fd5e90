// The game's push button: a sprite-sheet picture (and a pressed twin), an optional bitmap-font
// label on each picture, a short squeeze while a touch holds it, and a call to its owner when a
// touch that began on it ends on it. Placed by its lower-left corner, scaled about its centre.
//
// Two-phase set-up: create(), then initWithFileName(); until then it is disabled and claims no
// touch. Its touch listener exists only while it is on the stage.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/input/TouchListener.hpp"
#include "engine/nodes/Label.hpp"
#include "engine/nodes/Layer.hpp"
#include "engine/nodes/Sprite.hpp"
#include "layout/LayoutRecords.hpp"

class KAVButton : public engine::Layer {
public:
    // A member operation of the owner; it receives the pressed button.
    using Callback = void (engine::Node::*)(engine::Node*);

    // Child tags and z-orders.
    static constexpr int kNormalTag = 1;
    static constexpr int kPressedTag = 2;
    static constexpr int kLabelTag = 3;
    static constexpr int kPictureZ = 1;
    static constexpr int kLabelZ = 21;

    KAVButton() = default;
    ~KAVButton() override;

    // Autoreleased; null when allocation or the layer's set-up fails.
    [[nodiscard]] static KAVButton* create();
    bool init() override;

    // Rebuilds the normal picture (tag 1) from the pressed frame or the normal frame, keeping
    // its label, visibility and scale. Nothing happens without a tag-1 child, or for
    // setHlight() without a pressed frame.
    virtual void setHlight();
    virtual void setNormal();
    // The at-rest look: normal picture shown, pressed one hidden, normal picture growing back to
    // scale 1 in 0.1 s.
    virtual void buttonRollBack();
    // The same at once, without animation, and not pressed: as the button was made.
    void settle();
    // The text of the label on each picture; nothing without labels.
    virtual void setLabelString(std::string text);
    // The same for buttons that share one text: laid out in this button's first label, unless
    // `laidOut` (a label of that text) is given, whose layout every label takes. Returns the
    // label that holds the layout, to hand to the next button.
    const engine::Label* showText(std::string_view text, const engine::Label* laidOut);

    // Frame names and the label text are copied. highlightFrame null means no pressed picture
    // (an empty name is a frame name like any other). A frame that is not in the loaded sheets
    // gives an empty picture; the button still takes touches on its rectangle. The label
    // definition is used only when hasLabel is true.
    virtual void initWithFileName(const char* normalFrame, const char* highlightFrame,
                                  engine::Size buttonSize, Callback callback, engine::Node* target,
                                  bool hasLabel, DEF_BMP_LABEL labelDef, const char* labelText,
                                  bool swallowTouches);
    // The same with a callback of the owner's own class.
    template <class Owner>
    void initWithFileName(const char* normalFrame, const char* highlightFrame,
                          engine::Size buttonSize, void (Owner::*callback)(engine::Node*),
                          Owner* target, bool hasLabel, DEF_BMP_LABEL labelDef,
                          const char* labelText, bool swallowTouches) {
        static_assert(std::is_base_of_v<engine::Node, Owner>, "the owner must be a node");
        initWithFileName(normalFrame, highlightFrame, buttonSize, static_cast<Callback>(callback),
                         static_cast<engine::Node*>(target), hasLabel, std::move(labelDef),
                         labelText, swallowTouches);
    }

    // The normal picture (tag 1), the pressed picture (tag 2), the normal picture's label
    // (tag 3); null when absent.
    [[nodiscard]] virtual engine::Sprite* getButtonSprite() const;
    [[nodiscard]] virtual engine::Sprite* getButtonSpriteH() const;
    [[nodiscard]] virtual engine::Label* getButtonLabel() const;

    // The touch's location in the button's own space (origin at its lower-left corner).
    [[nodiscard]] engine::Vec2 convertTouch(const engine::Touch& touch) const;

    void onEnter() override;
    void onExit() override;

    virtual bool onTouchBegan(const engine::Touch& touch);
    virtual void onTouchMoved(const engine::Touch& touch);
    virtual void onTouchEnded(const engine::Touch& touch);
    virtual void onTouchCancelled(const engine::Touch& touch);

    [[nodiscard]] bool isPressed() const { return pressed; }
    [[nodiscard]] bool swallowsTouches() const { return swallowTouches; }
    [[nodiscard]] const DEF_BMP_LABEL& labelDefinition() const { return labelDef; }

    // Told of every press just before the owner's callback runs (the hosts play a sound for
    // it); null or empty for none. Not owned: a run's seams install theirs. Engine thread only.
    static void setPressObserver(const std::function<void(const KAVButton&)>* observer);

    // Free for the owner; the button never reads it (the game keeps an answer's value here).
    std::int32_t buttonValue = 0;
    // While false the button ignores touches; the game clears it once an answer is given.
    bool enabled = false;

private:
    // Shown, enabled and the point inside: what every touch handler asks first.
    [[nodiscard]] bool isInside(const engine::Touch& touch) const;
    // A picture centred in the button's rectangle.
    [[nodiscard]] engine::Sprite* makePicture(const std::string& frame) const;
    void replaceNormalPicture(const std::string& frame);

    bool pressed = false;
    engine::Node* target = nullptr; // not owned: the owner holds the button, not the reverse
    Callback callback = nullptr;
    DEF_BMP_LABEL labelDef;
    std::string normalFrame;
    std::optional<std::string> highlightFrame;
    bool swallowTouches = true;
    bool animatePress = false;
    std::shared_ptr<engine::TouchListener> listener;
    // Taken off the button when it left the stage, to be put back when it returns.
    bool listenerSetAside = false;
};
