// Reference counting and the per-thread stack of autorelease pools.
#include "engine/core/Ref.hpp"

#include <atomic>
#include <cassert>
#include <cstdlib>
#include <thread>

#include "engine/core/Log.hpp"

namespace engine {

namespace {

// Pools are scopes chained through their outer pool; a plain pointer has no destruction order
// to get wrong, even for a pool that outlives the thread's other objects.
thread_local AutoreleasePool* innermost = nullptr;

// The standing pool and its thread. Only that thread uses the pool; the atomics make a look from
// any other thread see "not mine" rather than a torn value.
std::atomic<AutoreleasePool*> standing{nullptr};
std::atomic<std::thread::id> standingThread{};

} // namespace

Ref::~Ref() = default;

Ref* Ref::autorelease() {
    AutoreleasePool* pool = AutoreleasePool::current();
    if (pool == nullptr) {
        // Without a pool the reference would be lost for good: a programmer error.
        logWrite(LogPriority::Fatal, "engine", "autorelease without an autorelease pool");
        std::abort();
    }
    pool->add(this);
    return this;
}

AutoreleasePool::AutoreleasePool(Kind kind) : kind_(kind) {
    if (kind_ == Kind::Scoped) {
        outer_ = innermost;
        innermost = this;
    }
}

AutoreleasePool::~AutoreleasePool() {
    drain();
    if (kind_ == Kind::Standing) {
        AutoreleasePool* self = this;
        standing.compare_exchange_strong(self, nullptr);
        return;
    }
    // Normally the innermost; unlink from anywhere so a misuse cannot leave a dangling link.
    if (innermost == this) {
        innermost = outer_;
        return;
    }
    for (AutoreleasePool* pool = innermost; pool != nullptr; pool = pool->outer_) {
        if (pool->outer_ == this) {
            pool->outer_ = outer_;
            return;
        }
    }
}

void AutoreleasePool::bindToThisThread() {
    assert(kind_ == Kind::Standing && "only a standing pool is bound to a thread");
    standingThread.store(std::this_thread::get_id());
    standing.store(this);
}

bool AutoreleasePool::isBoundToThisThread() const {
    return standing.load() == this && standingThread.load() == std::this_thread::get_id();
}

void AutoreleasePool::add(Ref* object) {
    objects_.push_back(object);
}

void AutoreleasePool::drain() {
    while (!objects_.empty()) {
        std::vector<Ref*> batch;
        batch.swap(objects_);
        for (Ref* object : batch) {
            object->release();
        }
    }
}

AutoreleasePool* AutoreleasePool::current() {
    if (innermost != nullptr) {
        return innermost;
    }
    AutoreleasePool* pool = standing.load();
    return pool != nullptr && standingThread.load() == std::this_thread::get_id() ? pool : nullptr;
}

} // namespace engine
