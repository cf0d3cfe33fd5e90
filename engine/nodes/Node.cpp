// The node tree, its transforms and the bookkeeping of actions and touch listeners.
#include "engine/nodes/Node.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <numbers>
#include <span>

#include "engine/actions/Action.hpp"
#include "engine/actions/ActionClock.hpp"
#include "engine/core/Log.hpp"
#include "engine/drawing/DrawList.hpp"
#include "engine/input/TouchListener.hpp"

namespace engine {

namespace {

// The children as a walk found them, each kept alive until the walk is over even when a step of
// it removes them. Most nodes have a few children (a step's answer panel twelve): those are held
// in place, not on the heap.
// Released first to last, as a copied vector would release them.
class ChildSnapshot {
public:
    // Up to eight children go into the array and more into the vector; size_ alone tells the other
    // methods which of the two is in use.
    explicit ChildSnapshot(const std::vector<RefPtr<Node>>& children) : size_(children.size()) {
        if (size_ <= kInPlace) {
            std::copy(children.begin(), children.end(), inPlace_.begin());
        } else {
            onHeap_ = children;
        }
    }
    // An array destroys its elements last to first, so the references held in place are dropped
    // here by hand in child order. With more than eight children the loop does nothing and the
    // vector releases its own.
    ~ChildSnapshot() {
        for (std::size_t i = 0; i < size_ && size_ <= kInPlace; ++i) {
            inPlace_[i].reset();
        }
    }
    ChildSnapshot(const ChildSnapshot&) = delete;
    ChildSnapshot& operator=(const ChildSnapshot&) = delete;

    [[nodiscard]] std::span<const RefPtr<Node>> nodes() const {
        return size_ <= kInPlace ? std::span<const RefPtr<Node>>(inPlace_.data(), size_)
                                 : std::span<const RefPtr<Node>>(onHeap_);
    }

private:
    static constexpr std::size_t kInPlace = 16;
    std::size_t size_;
    std::array<RefPtr<Node>, kInPlace> inPlace_;
    std::vector<RefPtr<Node>> onHeap_;
};

} // namespace
// Numbers start at 1, which leaves 0 to mean no pass in the checks of drawnBefore() and drawAll().
// Relaxed order is enough, as the numbers only have to differ and no other data is published
// through them.
std::uint64_t DrawPass::nextNumber() {
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

std::uint64_t& Node::treeChanges() {
    thread_local std::uint64_t changes = 0;
    return changes;
}

Node::Node() {
    ++treeChanges();
}

Node::~Node() {
    ++treeChanges();
    for (auto& child : children_) {
        child->parent_ = nullptr;
    }
    for (auto& listener : listeners_) {
        listener->node_ = nullptr;
    }
}

Node* Node::create() {
    return createObject<Node>();
}

// Keeps the child's present z order and tag. Null is sorted out here only so that neither is read
// from it; the full overload logs and refuses it.
bool Node::addChild(Node* child) {
    return child != nullptr ? addChild(child, child->localZOrder_, child->tag_)
                            : addChild(child, 0, kNoTag);
}

bool Node::addChild(Node* child, int localZOrder) {
    return addChild(child, localZOrder, child != nullptr ? child->tag_ : kNoTag);
}

bool Node::addChild(Node* child, int localZOrder, int tag) {
    if (child == nullptr) {
        logWrite(LogPriority::Error, "engine", "addChild: the child is null");
        return false;
    }
    if (child->parent_ != nullptr) {
        logWrite(LogPriority::Error, "engine", "addChild: the child already has a parent");
        return false;
    }
    // Adding an ancestor would close a loop, and the walks to the root would never end. The search
    // starts at this node, so adding a node to itself is refused too.
    for (const Node* n = this; n != nullptr; n = n->parent_) {
        if (n == child) {
            logWrite(LogPriority::Error, "engine", "addChild: a node cannot be its own descendant");
            return false;
        }
    }
    // Must come before insertChild(), which places the child by this value.
    child->localZOrder_ = localZOrder;
    child->tag_ = tag;
    insertChild(child);
    child->parent_ = this;
    // The child brings the count of its whole subtree: one with 3 counted actions raises this node
    // and its ancestors by 3.
    countActions(static_cast<std::ptrdiff_t>(child->subtreeActions_));
    child->markWorldDirty();
    markDrawStale();
    // Entering comes last, when parent, order and counts are in place for whatever onEnter() does.
    if (running_) {
        child->onEnter();
    }
    return true;
}

void Node::insertChild(Node* child) {
    const auto at = std::upper_bound(
        children_.begin(), children_.end(), child->localZOrder_,
        [](int z, const RefPtr<Node>& sibling) { return z < sibling->localZOrder_; });
    children_.insert(at, RefPtr<Node>(child));
    ++treeChanges();
}

void Node::removeChild(Node* child, bool cleanup) {
    const auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) {
        return;
    }
    detachChild(static_cast<std::size_t>(it - children_.begin()), cleanup);
}

void Node::detachChild(std::size_t index, bool cleanup) {
    // Keep the child alive until its exit and clean-up have run.
    const RefPtr<Node> child = children_[index];
    if (child->running_) {
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    // onExit may have reordered the children; find the child again.
    const auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        children_.erase(it);
        countActions(-static_cast<std::ptrdiff_t>(child->subtreeActions_));
        ++treeChanges();
    }
    markDrawStale();
    child->parent_ = nullptr;
    child->markWorldDirty();
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_ != nullptr) {
        parent_->removeChild(this, cleanup);
    }
}

void Node::removeAllChildren() {
    // The list is looked at afresh each round, since an exiting child may add or remove others.
    // Going from the back avoids shifting those that remain.
    while (!children_.empty()) {
        detachChild(children_.size() - 1, true);
    }
}

Node* Node::getChildByTag(int tag) const {
    for (const auto& child : children_) {
        if (child->tag_ == tag) {
            return child.get();
        }
    }
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    localZOrder_ = z;
    if (parent_ == nullptr) {
        return;
    }
    auto& siblings = parent_->children_;
    const auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it != siblings.end()) {
        const RefPtr<Node> self = *it;
        siblings.erase(it);
        parent_->insertChild(this); // counts as a change of the tree
        parent_->markDrawStale();
    }
}

void Node::setPosition(Vec2 position) {
    position_ = position;
    markTransformDirty();
}

void Node::setScale(float scale) {
    scaleX_ = scale;
    scaleY_ = scale;
    markTransformDirty();
}

void Node::setScaleX(float scale) {
    scaleX_ = scale;
    markTransformDirty();
}

void Node::setScaleY(float scale) {
    scaleY_ = scale;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}

void Node::setAnchorPoint(Vec2 anchor) {
    anchor_ = anchor;
    markTransformDirty();
}

Vec2 Node::anchorPointInPoints() const {
    return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}

void Node::setContentSize(Size size) {
    contentSize_ = size;
    markTransformDirty();
}

void Node::setPlacedByCorner(bool byCorner) {
    placedByCorner_ = byCorner;
    markTransformDirty();
}

std::uint8_t Node::displayedOpacity() const {
    float value = opacity_;
    // The walk ends at the first ancestor that does not cascade, whose opacity is not applied. A
    // node at 128 under a cascading parent at 128 shows 128 * 128 / 255 = 64.25, rounded to 64.
    for (const Node* n = parent_; n != nullptr && n->cascadeOpacity_; n = n->parent_) {
        value = value * static_cast<float>(n->opacity_) / 255.0f;
    }
    return static_cast<std::uint8_t>(std::lround(value));
}

void Node::markTransformDirty() {
    localDirty_ = true;
    markWorldDirty();
    markDrawStale();
}

void Node::markDrawStale() {
    // To the root every time: a hidden node is not visited, so it may stay stale below an
    // ancestor drawn since.
    for (const Node* n = this; n != nullptr; n = n->parent_) {
        n->drawStale_ = true;
    }
}

void Node::markWorldDirty() {
    // A clean world transform implies clean ancestors, so a dirty node has a dirty subtree. A
    // dirty world transform is a stale drawing too: the drawing clears both together.
    if (worldDirty_) {
        return;
    }
    worldDirty_ = true;
    drawStale_ = true;
    for (auto& child : children_) {
        child->markWorldDirty();
    }
}

const AffineTransform& Node::nodeToParentTransform() const {
    if (localDirty_) {
        float c = 1.0f;
        float s = 0.0f;
        // Without rotation the exact 1 and 0 are kept and the trigonometry is skipped.
        if (rotation_ != 0.0f) {
            const double radians = static_cast<double>(rotation_) * std::numbers::pi / 180.0;
            c = static_cast<float>(std::cos(radians));
            s = static_cast<float>(std::sin(radians));
        }
        // Clockwise in a y-up space: x' = x cos + y sin, y' = -x sin + y cos.
        AffineTransform m{c * scaleX_, -s * scaleX_, s * scaleY_, c * scaleY_, 0.0f, 0.0f};
        const Vec2 pivot = anchorPointInPoints();
        const Vec2 placed = placedByCorner_ ? position_ + pivot : position_;
        const Vec2 turnedPivot = m.apply(pivot);
        // The translation is chosen so that the pivot lands on its place whatever the turn and
        // scale. Take size 100 x 40, a centred anchor, scale 2 and position (10, 10): the pivot
        // (50, 20) scales to (100, 40), so the translation is (-90, -30). Placed by corner, the
        // pivot belongs at (60, 30) and the translation is (-40, -10).
        m.tx = placed.x - turnedPivot.x;
        m.ty = placed.y - turnedPivot.y;
        local_ = m;
        localDirty_ = false;
    }
    return local_;
}

const AffineTransform& Node::nodeToWorldTransform() const {
    if (worldDirty_) {
        // Asking the parent brings its dirty ancestors up to date first. The product applies the
        // node's own transform before the parent's.
        world_ = parent_ != nullptr ? parent_->nodeToWorldTransform() * nodeToParentTransform()
                                    : nodeToParentTransform();
        worldDirty_ = false;
    }
    return world_;
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    const AffineTransform& m = nodeToWorldTransform();
    const float det = m.a * m.d - m.b * m.c;
    // A scale of 0 flattens the node and leaves nothing to invert. NaN fails ordinary range
    // comparisons, so a test for a point inside the node comes out false.
    if (det == 0.0f || !std::isfinite(det)) {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        return {nan, nan};
    }
    return m.inverse().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

void Node::onEnter() {
    // Set before the children enter, so a child added from one of their call-backs is entered by
    // addChild().
    running_ = true;
    const ChildSnapshot snapshot(children_);
    for (const auto& child : snapshot.nodes()) {
        // A call-back may have moved this child elsewhere or entered it already; either way it is
        // not entered from here.
        if (child->parent_ == this && !child->running_) {
            child->onEnter();
        }
    }
}

void Node::onExit() {
    // Cleared before the children exit, so a child added meanwhile is not entered on a node that
    // is leaving.
    running_ = false;
    for (auto& listener : listeners_) {
        ++listener->departures_; // claims made while on stage lapse, silently
    }
    const ChildSnapshot snapshot(children_);
    for (const auto& child : snapshot.nodes()) {
        if (child->parent_ == this && child->running_) {
            child->onExit();
        }
    }
}

void Node::cleanup() {
    stopAllActions();
    for (auto& listener : listeners_) {
        // addTouchListener() refuses a listener that has a node, so clearing this lets one that is
        // held elsewhere be registered again.
        listener->node_ = nullptr;
    }
    listeners_.clear();
    const ChildSnapshot snapshot(children_);
    for (const auto& child : snapshot.nodes()) {
        // Unlike entering and exiting, this does not check the parent: a child removed during the
        // walk is still cleaned up.
        child->cleanup();
    }
}

Action* Node::runAction(std::unique_ptr<Action> action) {
    if (!action) {
        logWrite(LogPriority::Error, "engine", "runAction: the action is null");
        return nullptr;
    }
    Action* raw = action.get();
    if (actions_.empty()) {
        ++treeChanges();
    }
    actions_.push_back(std::move(action));
    countActions(1);
    raw->start(*this);
    ActionClock::started(*this, *raw);
    return raw;
}

void Node::stopAction(Action* action) {
    for (auto& owned : actions_) {
        // The pointer is only compared until it is found among the owned actions, so a stale one,
        // or one of another node, is not followed.
        if (owned.get() == action) {
            action->stop();
            break;
        }
    }
    purgeActions();
}

void Node::stopActionByTag(int tag) {
    for (auto& action : actions_) {
        // Stopped actions can stay in the list until a purge, so a finished one must not hide a
        // running one with the same tag. Only the first match is stopped.
        if (action->isRunning() && action->tag() == tag) {
            action->stop();
            break;
        }
    }
    purgeActions();
}

void Node::stopAllActions() {
    for (auto& action : actions_) {
        action->stop();
    }
    purgeActions();
}

Action* Node::getActionByTag(int tag) const {
    for (const auto& action : actions_) {
        if (action->isRunning() && action->tag() == tag) {
            return action.get();
        }
    }
    return nullptr;
}

std::size_t Node::numberOfRunningActions() const {
    return static_cast<std::size_t>(std::count_if(
        actions_.begin(), actions_.end(), [](const auto& action) { return action->isRunning(); }));
}

void Node::purgeActions() {
    // While the clock walks the list, its entries stay put; the walk purges when it is done.
    if (ActionClock::isWalking(*this)) {
        return;
    }
    const std::size_t purged =
        std::erase_if(actions_, [](const auto& action) { return !action->isRunning(); });
    if (purged != 0 && actions_.empty()) {
        ++treeChanges();
    }
    countActions(-static_cast<std::ptrdiff_t>(purged));
}

void Node::countActions(std::ptrdiff_t change) {
    if (change == 0) {
        return;
    }
    for (Node* n = this; n != nullptr; n = n->parent_) {
        // The sum is made in a signed type because the change may be negative while the count
        // itself is unsigned.
        n->subtreeActions_ =
            static_cast<std::size_t>(static_cast<std::ptrdiff_t>(n->subtreeActions_) + change);
    }
}

bool Node::addTouchListener(std::shared_ptr<TouchListener> listener) {
    if (!listener) {
        logWrite(LogPriority::Error, "engine", "addTouchListener: the listener is null");
        return false;
    }
    if (listener->node_ != nullptr) {
        logWrite(LogPriority::Error, "engine",
                 "addTouchListener: the listener is already registered on a node");
        return false;
    }
    listener->node_ = this;
    listeners_.push_back(std::move(listener));
    return true;
}

void Node::removeTouchListener(const TouchListener* listener) {
    std::erase_if(listeners_, [listener](const auto& owned) {
        if (owned.get() != listener) {
            return false;
        }
        // The back pointer goes first, so a touch dispatch still holding the listener sees it as
        // no longer live.
        owned->node_ = nullptr;
        return true;
    });
}

void Node::draw(DrawList&, const AffineTransform&, std::uint8_t) const {}

std::size_t Node::drawnBefore(const DrawPass& pass) const {
    // The recorded start is an index into the list of the pass that wrote it, so it counts only if
    // that was the previous pass.
    return pass.previous != nullptr && pass.previousNumber != 0 && drawnPass_ == pass.previousNumber
               ? drawnFirst_
               : kNowhere;
}

namespace {

// No pass has this number.
constexpr std::uint64_t kNoPass = std::numeric_limits<std::uint64_t>::max();

// std::lround for what an opacity can be (finite, not negative): in double, x + 0.5 is exact,
// so truncating it rounds halves away from zero as lround does.
std::uint8_t roundOpacity(float value) {
    return static_cast<std::uint8_t>(static_cast<long>(static_cast<double>(value) + 0.5));
}

} // namespace

void Node::visit(DrawPass& pass, float inherited, std::size_t before) const {
    if (!visible_) {
        return;
    }
    std::vector<DrawQuad>& quads = pass.list.quads;
    const std::size_t first = quads.size();
    // Opacity is baked into the quads, so an unchanged subtree may be copied only if it also
    // inherits exactly the opacity it was drawn with. The previous list must be a separate vector,
    // as a vector cannot insert a range of itself.
    if (pass.record && !drawStale_ && before != kNowhere && inherited == drawnInherited_) {
        const auto from = pass.previous->quads.begin() + static_cast<std::ptrdiff_t>(before);
        quads.insert(quads.end(), from, from + static_cast<std::ptrdiff_t>(drawnCount_));
    } else {
        drawAll(pass, inherited, before);
        // A pass that does not record leaves the flags and positions alone, so the next recording
        // pass still finds the state of the last recorded one.
        if (!pass.record) {
            return;
        }
        drawStale_ = false;
        drawnInherited_ = inherited;
        // When this node is later copied whole, its children are not visited and keep their old
        // positions. This pass and start let drawAll() work out where they went.
        fullPass_ = pass.number;
        fullFirst_ = static_cast<std::uint32_t>(first);
    }
    drawnPass_ = pass.number;
    drawnFirst_ = static_cast<std::uint32_t>(first);
    // Covers the whole subtree, not just the node's own quads, so one copied range stands for
    // everything below it.
    drawnCount_ = static_cast<std::uint32_t>(quads.size() - first);
}

void Node::drawAll(DrawPass& pass, float inherited, std::size_t before) const {
    std::vector<DrawQuad>& quads = pass.list.quads;
    // Passed down unrounded; only the value handed to draw() is rounded, so rounding errors do not
    // build up with depth.
    const float opacity = inherited * static_cast<float>(opacity_) / 255.0f;
    const std::uint8_t shown = roundOpacity(opacity);
    // 255 is the neutral value: a child at 128 gets 255 * 128 / 255 = 128, its own opacity.
    const float passed = cascadeOpacity_ ? opacity : 255.0f;
    const AffineTransform& world = nodeToWorldTransform();
    // Children that can be copied are gathered into runs of neighbours in the previous list,
    // each run copied at once.
    std::size_t runFrom = 0;
    std::size_t runCount = 0;
    // The number of the previous pass; none (and so no record matches) without its list.
    const std::uint64_t previous = pass.previous != nullptr ? pass.previousNumber : kNoPass;
    // Has to run before anything else is appended, or the waiting quads would end up in front of
    // what should lie beneath them.
    const auto flush = [&] {
        if (runCount != 0) {
            const auto from = pass.previous->quads.begin() + static_cast<std::ptrdiff_t>(runFrom);
            quads.insert(quads.end(), from, from + static_cast<std::ptrdiff_t>(runCount));
            runCount = 0;
        }
    };
    const auto child = [&](const Node& c) {
        if (!c.visible_) {
            return;
        }
        // A child last visited in the previous pass, or in this node's last full drawing that
        // the previous pass copied along, is found there.
        std::size_t at = kNowhere;
        if (c.drawnPass_ == previous) {
            at = c.drawnFirst_;
        } else if (before != kNowhere && fullPass_ != 0 && c.drawnPass_ == fullPass_) {
            // The child kept its distance from this node's start when the block was copied. If the
            // full drawing began at 40 with the child at 47, and the block now begins at 100, the
            // child is at 107.
            at = before + (c.drawnFirst_ - fullFirst_);
        }
        if (pass.record && !c.drawStale_ && at != kNowhere && passed == c.drawnInherited_) {
            // A run goes on only while the ranges touch: 12 quads from 30 are continued by a child
            // at 42, while one at 50 starts a new run.
            if (runCount != 0 && runFrom + runCount != at) {
                flush();
            }
            if (runCount == 0) {
                runFrom = at;
            }
            c.drawnPass_ = pass.number;
            // Quads waiting in the run are not in the list yet, so they are added: with 20 in the
            // list and 12 waiting, this child starts at 32.
            c.drawnFirst_ = static_cast<std::uint32_t>(quads.size() + runCount);
            runCount += c.drawnCount_;
            return;
        }
        // visit() appends to the same list and takes its size as the child's start, so the waiting
        // run must be written first.
        flush();
        c.visit(pass, passed, at);
    };
    std::size_t i = 0;
    // Children with a negative z are drawn before the node and so lie beneath it; the index
    // carries on with the rest afterwards.
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) {
        child(*children_[i]);
    }
    flush();
    draw(pass.list, world, shown);
    for (; i < children_.size(); ++i) {
        child(*children_[i]);
    }
    // Writes the run left by the last children. visit() measures the subtree's count right after
    // this, so nothing may still be waiting.
    flush();
}

} // namespace engine
