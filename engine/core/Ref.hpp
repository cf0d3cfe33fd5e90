// Intrusive reference counting for engine objects: nodes start with one reference, which a
// factory hands to the current autorelease pool, so callers own nothing until they retain.
#pragma once

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    // Destroys the object when the last reference goes.
    void release();
    // Hands one reference to the innermost autorelease pool, released when it drains.
    Ref* autorelease();
    [[nodiscard]] unsigned referenceCount() const { return count_; }

protected:
    Ref() = default;
    virtual ~Ref();

private:
    unsigned count_ = 1;
};

// A scope that collects autoreleased objects. Pools nest per thread; the innermost live one is
// current. The scene runner owns one and drains it after every tick.
class AutoreleasePool {
public:
    AutoreleasePool();
    ~AutoreleasePool();
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    void add(Ref* object);
    // Releases every object once, including those autoreleased while draining.
    void drain();
    [[nodiscard]] std::size_t size() const { return objects_.size(); }

    // Null when no pool is alive on this thread.
    [[nodiscard]] static AutoreleasePool* current();

private:
    AutoreleasePool* outer_;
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
