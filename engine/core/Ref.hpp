// Intrusive reference counting for engine objects: nodes start with one reference, which a
// factory hands to the current autorelease pool, so callers own nothing until they retain.
#pragma once

#include <cassert>
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    // Inline: every RefPtr copy and every tick's hold on the nodes with actions comes here.
    void retain() {
        assert(count_ > 0 && "retain of a destroyed object");
        ++count_;
    }
    // Destroys the object when the last reference goes.
    void release() {
        assert(count_ > 0 && "release of a destroyed object");
        if (--count_ == 0) {
            delete this;
        }
    }
    // Hands one reference to the innermost autorelease pool, released when it drains.
    Ref* autorelease();
    [[nodiscard]] unsigned referenceCount() const { return count_; }

protected:
    Ref() = default;
    virtual ~Ref();

private:
    unsigned count_ = 1;
};

// Collects autoreleased objects. A scoped pool is current on its thread while it is the
// innermost live one there. A standing pool belongs to the thread that runs the engine (the
// scene runner owns one and drains it after every tick): it is current on the thread it was last
// bound to whenever no scoped pool is open there, and on no other thread.
class AutoreleasePool {
public:
    enum class Kind { Scoped, Standing };

    explicit AutoreleasePool(Kind kind = Kind::Scoped);
    ~AutoreleasePool();
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    void add(Ref* object);
    // Releases every object once, including those autoreleased while draining.
    void drain();
    [[nodiscard]] std::size_t size() const { return objects_.size(); }

    // Standing pools only: the calling thread becomes the pool's thread. One standing pool is
    // bound at a time; binding another unbinds it.
    void bindToThisThread();
    [[nodiscard]] bool isBoundToThisThread() const;

    // Null when no pool is current on this thread.
    [[nodiscard]] static AutoreleasePool* current();

private:
    Kind kind_;
    AutoreleasePool* outer_ = nullptr;
    std::vector<Ref*> objects_;
};

// Owning handle: retains what it holds, releases it when reset or destroyed.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* object) : object_(object) {
        if (object_) {
            object_->retain();
        }
    }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(RefPtr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }

    void reset() {
        if (T* old = std::exchange(object_, nullptr)) {
            old->release();
        }
    }

    [[nodiscard]] T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    friend bool operator==(const RefPtr& a, const RefPtr& b) { return a.object_ == b.object_; }
    friend bool operator==(const RefPtr& a, const T* b) { return a.object_ == b; }

private:
    T* object_ = nullptr;
};

// Two-phase construction: allocates without throwing, runs `init(object)`, and on success hands
// the object out autoreleased. A failed allocation or set-up yields null, the object destroyed.
template <class T, class Init>
[[nodiscard]] T* createObject(Init&& init) {
    T* object = new (std::nothrow) T();
    if (object == nullptr) {
        return nullptr;
    }
    if (!std::forward<Init>(init)(*object)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

// The same with the object's own `init()`.
template <class T>
[[nodiscard]] T* createObject() {
    return createObject<T>([](T& object) { return object.init(); });
}

} // namespace engine
