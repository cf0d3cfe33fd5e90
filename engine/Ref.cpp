// Reference counting and the per-thread stack of autorelease pools.
#include "engine/Ref.hpp"

#include <algorithm>
#include <cassert>
#include <cstdlib>

#include "engine/Log.hpp"

namespace engine {

namespace {

// Innermost pool last. Pools are scopes, so the stack is the only state this needs.
thread_local std::vector<AutoreleasePool*> poolStack;

} // namespace

Ref::~Ref() = default;

void Ref::retain() {
    assert(count_ > 0 && "retain of a destroyed object");
    ++count_;
}

void Ref::release() {
    assert(count_ > 0 && "release of a destroyed object");
    if (--count_ == 0) {
        delete this;
    }
}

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

AutoreleasePool::AutoreleasePool() {
    poolStack.push_back(this);
}

AutoreleasePool::~AutoreleasePool() {
    drain();
    // Normally the innermost; tolerate any order so a misuse cannot leave a dangling entry.
    const auto it = std::find(poolStack.rbegin(), poolStack.rend(), this);
    if (it != poolStack.rend()) {
        poolStack.erase(std::next(it).base());
    }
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
    return poolStack.empty() ? nullptr : poolStack.back();
}

} // namespace engine
