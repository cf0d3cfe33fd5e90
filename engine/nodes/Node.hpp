// The scene-graph node: a place in the tree (parent, children by local z-order, tag), a 2D
// placement (position, scale, rotation, anchor, content size), a look (visibility, opacity,
// colour), the timed actions that run on it and the touch listeners registered on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/actions/Action.hpp"
#include "engine/core/Geometry.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Tag.hpp"

namespace engine {

class TouchListener;
struct DrawList;

// One drawing of the scenes into a list, and what it may take over from the drawing before it:
// a subtree that has not changed since then copies its quads from the earlier list.
struct DrawPass {
    DrawList& list;
    // The list of the pass before (null for none) and the numbers of both passes.
    const DrawList* previous = nullptr;
    std::uint64_t previousNumber = 0;
    std::uint64_t number = 0;
    // False for a drawing that every node draws afresh and that leaves the records of the
    // drawings alone (to check what they copied against).
    bool record = true;

    // A number no pass has had, from 1 up; safe from any thread.
    [[nodiscard]] static std::uint64_t nextNumber();
};

class Node : public Ref {
public:
    Node();
    ~Node() override;

    // Autoreleased; use the factories rather than the constructor.
    [[nodiscard]] static Node* create();
    // The set-up step of two-phase construction; false makes the factory yield null.
    virtual bool init() { return true; }

    // --- Tree. Children are kept in drawing order: ascending local z-order, ties in order of
    // arrival. Adding refuses null, a node that already has a parent and the node's own ancestors.
    bool addChild(Node* child);
    bool addChild(Node* child, int localZOrder);
    bool addChild(Node* child, int localZOrder, int tag);
    // Clean-up stops the actions of the child's subtree and drops its touch listeners.
    void removeChild(Node* child, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeAllChildren();
    [[nodiscard]] Node* parent() const { return parent_; }
    [[nodiscard]] const std::vector<RefPtr<Node>>& children() const { return children_; }
    // The first child with the tag, or null.
    [[nodiscard]] Node* getChildByTag(int tag) const;
    template <class T>
    [[nodiscard]] T* getChildByTag(int tag) const {
        return dynamic_cast<T*>(getChildByTag(tag));
    }

    void setTag(int tag) { tag_ = tag; }
    [[nodiscard]] int tag() const { return tag_; }
    // Changing it (even to the same value) moves the node last among its siblings of that
    // order, as a new arrival: drawn in front of them, offered touches before them.
    void setLocalZOrder(int z);
    [[nodiscard]] int localZOrder() const { return localZOrder_; }

    // --- Placement, in the parent's points. Rotation in degrees, clockwise.
    void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    [[nodiscard]] Vec2 position() const { return position_; }
    void setScale(float scale);
    void setScaleX(float scale);
    void setScaleY(float scale);
    // The x scale; the same as the y scale unless they were set apart.
    [[nodiscard]] float scale() const { return scaleX_; }
    [[nodiscard]] float scaleX() const { return scaleX_; }
    [[nodiscard]] float scaleY() const { return scaleY_; }
    void setRotation(float degrees);
    [[nodiscard]] float rotation() const { return rotation_; }
    // In fractions of the content size; the pivot of scale and rotation. Default (0, 0).
    void setAnchorPoint(Vec2 anchor);
    [[nodiscard]] Vec2 anchorPoint() const { return anchor_; }
    [[nodiscard]] Vec2 anchorPointInPoints() const;
    virtual void setContentSize(Size size);
    [[nodiscard]] Size contentSize() const { return contentSize_; }
    // Layers are placed by their lower-left corner; other nodes by their anchor point.
    [[nodiscard]] bool isPlacedByCorner() const { return placedByCorner_; }

    // --- Look. A node's opacity is its own; it reaches the children only while the node
    // cascades it (off by default), and then multiplies what they show.
    void setVisible(bool visible) {
        if (visible_ != visible) {
            visible_ = visible;
            markDrawStale();
        }
    }
    [[nodiscard]] bool isVisible() const { return visible_; }
    void setOpacity(std::uint8_t opacity) {
        opacity_ = opacity;
        markDrawStale();
    }
    [[nodiscard]] std::uint8_t opacity() const { return opacity_; }
    void setCascadeOpacityEnabled(bool cascade) {
        cascadeOpacity_ = cascade;
        markDrawStale();
    }
    [[nodiscard]] bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    // The opacity drawn: the node's own times what its cascading ancestors pass down.
    [[nodiscard]] std::uint8_t displayedOpacity() const;
    void setColor(Color3B color) {
        color_ = color;
        markDrawStale();
    }
    [[nodiscard]] Color3B color() const { return color_; }

    // --- Transforms: node space to parent space, node space to design (scene) space.
    [[nodiscard]] const AffineTransform& nodeToParentTransform() const;
    [[nodiscard]] const AffineTransform& nodeToWorldTransform() const;
    // A design-space point in this node's space. A node scaled to nothing has no inverse; every
    // coordinate is then NaN, which lies inside no rectangle.
    [[nodiscard]] Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    [[nodiscard]] Vec2 convertToWorldSpace(Vec2 nodePoint) const;

    // --- Membership of the running scene.
    [[nodiscard]] bool isRunning() const { return running_; }
    // Called when the node joins and leaves the running scene; overrides call the base.
    virtual void onEnter();
    virtual void onExit();
    // Stops the actions and drops the touch listeners of the node and its subtree.
    virtual void cleanup();

    // --- Actions. The node owns them; the returned pointer lives until the action ends. When
    // they step is the ActionClock's business.
    Action* runAction(std::unique_ptr<Action> action);
    void stopAction(Action* action);
    // Stops the oldest running action with the tag.
    void stopActionByTag(int tag);
    void stopAllActions();
    [[nodiscard]] Action* getActionByTag(int tag) const;
    [[nodiscard]] std::size_t numberOfRunningActions() const;

    // --- Touch listeners, offered touches in scene-graph order while the node is running.
    bool addTouchListener(std::shared_ptr<TouchListener> listener);
    void removeTouchListener(const TouchListener* listener);
    [[nodiscard]] const std::vector<std::shared_ptr<TouchListener>>& touchListeners() const {
        return listeners_;
    }

protected:
    void setPlacedByCorner(bool byCorner);
    // Appends what this node itself shows; `world` maps node space to design space. An override
    // that draws from state of its own calls markDrawStale() whenever that state changes: until
    // then the quads of the last drawing are used again.
    virtual void draw(DrawList& list, const AffineTransform& world, std::uint8_t opacity) const;
    // What the node and its subtree show may have changed since they were last drawn.
    void markDrawStale();

private:
    friend class SceneRunner;
    friend class ActionClock;

    // Counts, on this thread, the changes that can alter which nodes carry actions or their
    // order in the tree: nodes made or gone, children added, removed or reordered, a node's first
    // action started or its last one purged. The action clock walks its list of the last tick
    // again while the count stands.
    static std::uint64_t& treeChanges();

    void insertChild(Node* child);
    void detachChild(std::size_t index, bool cleanup);
    void markTransformDirty();
    void markWorldDirty();
    // Drops stopped and finished actions, unless the clock is walking them.
    void purgeActions();
    // Adds to the action count of this node and its ancestors.
    void countActions(std::ptrdiff_t change);
    // Appends the visible subtree in drawing order; `inherited` is what the ancestors pass down
    // (0 to 255), `before` where the subtree's quads start in the previous pass's list (kNowhere
    // when they are not known to be there).
    void visit(DrawPass& pass, float inherited, std::size_t before) const;
    // What the node draws itself and its children, drawn or copied; visit() keeps the record.
    void drawAll(DrawPass& pass, float inherited, std::size_t before) const;
    // Where a root's quads start in the previous pass's list, or kNowhere.
    [[nodiscard]] std::size_t drawnBefore(const DrawPass& pass) const;
    static constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);

    Node* parent_ = nullptr;
    std::vector<RefPtr<Node>> children_;
    int tag_ = kNoTag;
    int localZOrder_ = 0;

    Vec2 position_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    Vec2 anchor_;
    Size contentSize_;
    bool placedByCorner_ = false;

    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    bool cascadeOpacity_ = false;
    Color3B color_;

    mutable AffineTransform local_;
    mutable AffineTransform world_;
    mutable bool localDirty_ = true;
    mutable bool worldDirty_ = true;

    // The record of the subtree's last drawing. While nothing under it changes (drawStale_ false)
    // and it inherits the same opacity, its quads are those of that drawing, which later passes
    // copy along whole. drawnPass_ and drawnFirst_ tell where the node itself was last visited;
    // fullPass_ and fullFirst_ where it last drew itself and visited its children, whose records
    // are then placed relative to fullFirst_ for as long as the subtree is copied along.
    mutable bool drawStale_ = true;
    mutable float drawnInherited_ = 0.0f;
    mutable std::uint64_t drawnPass_ = 0;
    mutable std::uint64_t fullPass_ = 0;
    // Places in a frame's list: 32 bits keep the node small, and no list comes near 2^32 quads.
    mutable std::uint32_t drawnFirst_ = 0;
    mutable std::uint32_t fullFirst_ = 0;
    mutable std::uint32_t drawnCount_ = 0;

    bool running_ = false;

    std::vector<std::unique_ptr<Action>> actions_;
    // Entries of actions_ here and in the whole subtree: the clock's walk skips subtrees at 0.
    std::size_t subtreeActions_ = 0;

    std::vector<std::shared_ptr<TouchListener>> listeners_;
};

} // namespace engine
