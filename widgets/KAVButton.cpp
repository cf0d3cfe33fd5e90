// The sprite button: its pictures and labels, its press animations and its touch states.
#include "widgets/KAVButton.hpp"

#include <utility>

#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/TimedActions.hpp"
#include "layout/BmpLabel.hpp"
#include "widgets/TouchArea.hpp"

namespace {

using engine::ScaleTo;
using engine::Sequence;

// The scale at which both squeezes below end, so a picture set to it directly matches one that was
// animated there.
constexpr float kSqueezed = 0.9f;

// With a pressed picture: it squeezes in 0.35 s.
std::unique_ptr<engine::Action> squeezeWithPressedPicture() {
    // Three dips to 0.9 with two part-way returns to 0.95: 0.05 + 0.05 + 0.05 + 0.1 + 0.1 = 0.35
    // s. The last step ends at 0.9, so a held button stays squeezed until something scales it
    // back.
    return Sequence::create(ScaleTo::create(0.05f, 0.9f), ScaleTo::create(0.05f, 0.95f),
                            ScaleTo::create(0.05f, 0.9f), ScaleTo::create(0.1f, 0.95f),
                            ScaleTo::create(0.1f, 0.9f));
}

// Without one the normal picture itself squeezes, in 0.3 s.
std::unique_ptr<engine::Action> squeezeAlone() {
    return Sequence::create(ScaleTo::create(0.05f, 0.9f), ScaleTo::create(0.05f, 0.95f),
                            ScaleTo::create(0.05f, 0.9f), ScaleTo::create(0.075f, 0.95f),
                            ScaleTo::create(0.075f, 0.9f));
}

} // namespace

namespace {

const std::function<void(const KAVButton&)>* pressObserver = nullptr;

} // namespace

KAVButton::~KAVButton() = default;

void KAVButton::setPressObserver(const std::function<void(const KAVButton&)>* observer) {
    pressObserver = observer;
}

KAVButton* KAVButton::create() {
    return engine::createObject<KAVButton>();
}

bool KAVButton::init() {
    if (!Layer::init()) {
        return false;
    }
    pressed = false;
    swallowTouches = true;
    return true;
}

engine::Sprite* KAVButton::makePicture(const std::string& frame) const {
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(frame);
    if (picture == nullptr) {
        return nullptr;
    }
    const engine::Size box = contentSize();
    const engine::Size own = picture->contentSize();
    // Half the margin left over by the frame. With a box 100 wide and a frame 60 wide, dx is 20
    // and x becomes 50 + 20 = 70; once the anchor means the box's middle, the picture's left edge
    // lands at 70 - 50 = 20, the margin wanted on each side. A frame larger than the box gives a
    // negative dx and overhangs evenly.
    const float dx = (box.width - own.width) * 0.5f;
    const float dy = (box.height - own.height) * 0.5f;
    picture->setPosition(box.width * 0.5f + dx, box.height * 0.5f + dy);
    picture->setAnchorPoint({0.5f, 0.5f});
    // The anchor now refers to the button's box, so the picture sits centred in it.
    picture->setContentSize(box);
    return picture;
}

void KAVButton::initWithFileName(const char* normalFrameName, const char* highlightFrameName,
                                 engine::Size buttonSize, Callback callbackToCall,
                                 engine::Node* callbackTarget, bool hasLabel,
                                 DEF_BMP_LABEL labelDefinition, const char* labelText,
                                 bool swallow) {
    enabled = true;
    animatePress = true;
    swallowTouches = swallow;
    // A button already on the stage has a live listener that must follow the new setting;
    // otherwise onEnter() binds one with the stored flag.
    if (listener) {
        listener->setSwallowTouches(swallowTouches);
    }
    normalFrame = normalFrameName != nullptr ? normalFrameName : "";
    highlightFrame = highlightFrameName != nullptr ? std::optional<std::string>(highlightFrameName)
                                                   : std::nullopt;
    target = callbackTarget;
    callback = callbackToCall;
    labelDef = std::move(labelDefinition);

    // Set up once: a second call replaces the pictures rather than stacking new ones.
    for (const int tag : {kNormalTag, kPressedTag}) {
        // Loops until the tag is free, since the getters look pictures up by tag and must not find
        // a stale one. The labels are children of the pictures and go with them.
        while (engine::Node* old = getChildByTag(tag)) {
            removeChild(old);
        }
    }

    // Must come before makePicture(), which reads the content size to place and size each picture.
    setContentSize(buttonSize);
    setAnchorPoint({0.5f, 0.5f});

    engine::Sprite* normal = makePicture(normalFrame);
    if (normal != nullptr) {
        addChild(normal, kPictureZ, kNormalTag);
    }
    engine::Sprite* highlighted = highlightFrame ? makePicture(*highlightFrame) : nullptr;
    if (highlighted != nullptr) {
        // Centred like the normal picture, whatever the pressed frame's own size.
        if (normal != nullptr) {
            highlighted->setPosition(normal->position());
        }
        highlighted->setVisible(false);
        addChild(highlighted, kPictureZ, kPressedTag);
    }
    if (!hasLabel) {
        return;
    }
    const char* text = labelText != nullptr ? labelText : "";
    // Each picture carries its own label, because only one picture is shown at a time and the
    // label has to scale with it during the squeeze.
    for (engine::Sprite* picture : {highlighted, normal}) {
        if (picture == nullptr) {
            continue;
        }
        if (engine::Label* label = layout::createLabel(labelDef, text)) {
            picture->addChild(label, kLabelZ, kLabelTag);
        }
    }
}

engine::Sprite* KAVButton::getButtonSprite() const {
    return getChildByTag<engine::Sprite>(kNormalTag);
}

engine::Sprite* KAVButton::getButtonSpriteH() const {
    return getChildByTag<engine::Sprite>(kPressedTag);
}

engine::Label* KAVButton::getButtonLabel() const {
    const engine::Sprite* normal = getButtonSprite();
    return normal != nullptr ? normal->getChildByTag<engine::Label>(kLabelTag) : nullptr;
}

void KAVButton::setLabelString(std::string text) {
    // Both labels change together, so the text stays the same when a press swaps the pictures.
    for (const engine::Sprite* picture : {getButtonSprite(), getButtonSpriteH()}) {
        if (picture == nullptr) {
            continue;
        }
        if (auto* label = picture->getChildByTag<engine::Label>(kLabelTag)) {
            label->setString(text);
        }
    }
}

void KAVButton::replaceNormalPicture(const std::string& frame) {
    // Holds the old picture until the end of the swap, as its state and label are still read from
    // it.
    const engine::RefPtr<engine::Sprite> old(getButtonSprite());
    if (!old) {
        return;
    }
    // The new picture is made before the old one is touched, so a failure here leaves the button
    // as it was.
    engine::Sprite* picture = makePicture(frame);
    if (picture == nullptr) {
        return;
    }
    picture->setVisible(old->isVisible());
    picture->setScale(old->scale());
    // The label moves across rather than being rebuilt, so it keeps its current text. The
    // reference keeps it alive while it has no parent, and it must leave the old picture before
    // joining the new one.
    if (const engine::RefPtr<engine::Node> label = old->getChildByTag(kLabelTag)) {
        old->removeChild(label.get(), false);
        picture->addChild(label.get(), kLabelZ, kLabelTag);
    }
    removeChild(old.get(), true);
    addChild(picture, kPictureZ, kNormalTag);
}

void KAVButton::setHlight() {
    if (highlightFrame) {
        replaceNormalPicture(*highlightFrame);
    }
}

void KAVButton::setNormal() {
    replaceNormalPicture(normalFrame);
}

void KAVButton::buttonRollBack() {
    engine::Sprite* normal = getButtonSprite();
    if (engine::Sprite* highlighted = getButtonSpriteH()) {
        if (normal != nullptr) {
            normal->setVisible(true);
        }
        highlighted->setVisible(false);
    }
    if (animatePress && normal != nullptr) {
        // Ends a squeeze still running, so that two scale actions do not pull on the picture at
        // once. The growth starts from whatever scale the squeeze had reached.
        normal->stopAllActions();
        normal->runAction(ScaleTo::create(0.1f, 1.0f));
    }
}

void KAVButton::settle() {
    engine::Sprite* const normal = getButtonSprite();
    engine::Sprite* const highlighted = getButtonSpriteH();
    for (engine::Sprite* picture : {normal, highlighted}) {
        if (picture == nullptr) {
            continue;
        }
        if (picture->numberOfRunningActions() != 0) {
            picture->stopAllActions();
        }
        if (picture->scaleX() != 1.0f || picture->scaleY() != 1.0f) {
            picture->setScale(1.0f);
        }
    }
    if (highlighted != nullptr) {
        highlighted->setVisible(false);
        if (normal != nullptr) {
            normal->setVisible(true);
        }
    }
    pressed = false;
}

const engine::Label* KAVButton::showText(std::string_view text, const engine::Label* laidOut) {
    for (const engine::Sprite* picture : {getButtonSprite(), getButtonSpriteH()}) {
        auto* label =
            picture != nullptr ? picture->getChildByTag<engine::Label>(kLabelTag) : nullptr;
        if (label == nullptr) {
            continue;
        }
        if (laidOut != nullptr) {
            label->copyText(*laidOut);
        } else {
            label->setString(text);
            laidOut = label;
        }
    }
    return laidOut;
}

engine::Vec2 KAVButton::convertTouch(const engine::Touch& touch) const {
    return widgets::toNodeSpace(*this, touch.location);
}

// Tests the rectangle only; the touch handlers check visibility and the enabled flag themselves.
// The squeeze scales the pictures and not the button, so this area does not shrink during a press.
bool KAVButton::isInside(const engine::Touch& touch) const {
    return widgets::containsPoint(*this, touch.location);
}

void KAVButton::onEnter() {
    Layer::onEnter();
    // One listener while on the stage. The one set aside when the button left comes back (a
    // button shown again each step costs no new one); one a clean-up dropped is made anew.
    if (listener && listenerSetAside && listener->node() == nullptr) {
        addTouchListener(listener);
    } else if (!listener || listener->node() != this) {
        listener = widgets::bindTouchHandlers(*this, swallowTouches);
        addTouchListener(listener);
    }
    listenerSetAside = false;
}

void KAVButton::onExit() {
    // The touch it was following can no longer reach it.
    if (pressed) {
        settle();
    }
    // Leaving voids the listener's claims; only then is it taken off, kept for a return.
    Layer::onExit();
    if (listener && listener->node() == this) {
        removeTouchListener(listener.get());
        listenerSetAside = true;
    }
}

bool KAVButton::onTouchBegan(const engine::Touch& touch) {
    if (!widgets::isShown(*this) || !enabled || !isInside(touch)) {
        return false;
    }
    // Moves and ends are ignored unless this is set, so a touch that began elsewhere cannot fire
    // the button.
    pressed = true;
    engine::Sprite* normal = getButtonSprite();
    if (engine::Sprite* highlighted = getButtonSpriteH()) {
        if (normal != nullptr) {
            normal->setVisible(false);
        }
        highlighted->setVisible(true);
        if (!animatePress) {
            return true;
        }
        if (normal != nullptr) {
            // The hidden normal picture takes the squeezed scale at once, so that buttonRollBack()
            // shows it at 0.9 and grows it to 1.
            normal->setScale(kSqueezed);
        }
        // The last press left this picture at its squeezed scale, since buttonRollBack() only
        // hides it.
        highlighted->setScale(1.0f);
        highlighted->stopAllActions();
        highlighted->runAction(squeezeWithPressedPicture());
    } else if (animatePress && normal != nullptr) {
        normal->stopAllActions();
        normal->runAction(squeezeAlone());
    }
    return true;
}

void KAVButton::onTouchMoved(const engine::Touch& touch) {
    if (widgets::isShown(*this) && pressed && enabled && !isInside(touch)) {
        // Sliding off gives up the press for good: with pressed cleared, sliding back and lifting
        // inside does not call the owner.
        buttonRollBack();
        pressed = false;
    }
}

void KAVButton::onTouchEnded(const engine::Touch& touch) {
    if (!widgets::isShown(*this) || !enabled || !pressed) {
        return;
    }
    // The owner's callback may release the button's last other reference.
    const engine::RefPtr<KAVButton> keep(this);
    const bool inside = isInside(touch);
    buttonRollBack();
    if (inside && callback != nullptr && target != nullptr) {
        if (pressObserver != nullptr && *pressObserver) {
            (*pressObserver)(*this);
        }
        (target->*callback)(this);
    }
    pressed = false;
}

void KAVButton::onTouchCancelled(const engine::Touch& touch) {
    onTouchEnded(touch);
}
