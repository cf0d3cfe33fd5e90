// Reference counts, autorelease pools and two-phase construction.
#include "engine/core/Ref.hpp"

#include <memory>
#include <thread>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Counts destructions and can be told to fail its set-up.
class Probe : public Ref {
public:
    // Kept outside the objects because a destroyed probe cannot be asked. It outlasts each test
    // too, which is why SetUp sets it back to zero.
    static inline int destroyed = 0;
    bool failInit = false;
    bool init() { return !failInit; }
    ~Probe() override { ++destroyed; }
};

class RefTest : public ::testing::Test {
protected:
    void SetUp() override { Probe::destroyed = 0; }
};

// The new object starts with one reference, which belongs to the pool. The RefPtr makes it two,
// draining takes the pool's away, and resetting the RefPtr drops the last one and destroys the
// probe.
TEST_F(RefTest, PoolReleasesItsReferenceWhenDrained) {
    AutoreleasePool pool;
    Probe* probe = createObject<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->referenceCount(), 1u);
    RefPtr<Probe> held(probe);
    EXPECT_EQ(probe->referenceCount(), 2u);
    pool.drain();
    EXPECT_EQ(probe->referenceCount(), 1u);
    EXPECT_EQ(Probe::destroyed, 0);
    held.reset();
    EXPECT_EQ(Probe::destroyed, 1);
}

// The set-up function gets the finished object and its result decides whether it is kept. The
// empty pool matters: an entry left behind would be released again after the object was gone.
TEST_F(RefTest, FailedSetUpDestroysTheObjectAndYieldsNull) {
    AutoreleasePool pool;
    Probe* probe = createObject<Probe>([](Probe& p) {
        p.failInit = true;
        return p.init();
    });
    EXPECT_EQ(probe, nullptr);
    EXPECT_EQ(Probe::destroyed, 1);
    EXPECT_EQ(pool.size(), 0u);
}

// The loose probe goes to the inner pool and dies with it at the closing brace. The kept one was
// registered with the outer pool and stays there, so exactly one destruction is counted.
TEST_F(RefTest, InnermostPoolCollectsAndOuterSurvives) {
    AutoreleasePool outer;
    RefPtr<Probe> kept(createObject<Probe>());
    {
        AutoreleasePool inner;
        EXPECT_EQ(AutoreleasePool::current(), &inner);
        (void)createObject<Probe>();
        EXPECT_EQ(inner.size(), 1u);
        EXPECT_EQ(outer.size(), 1u);
    }
    EXPECT_EQ(Probe::destroyed, 1);
    EXPECT_EQ(AutoreleasePool::current(), &outer);
}

// Heap objects allow an ending order that nested scopes cannot produce. When the inner pool goes
// last, it must not bring back the outer one, which no longer exists.
TEST_F(RefTest, PoolsEndingOutOfOrderLeaveNoDanglingPool) {
    auto outer = std::make_unique<AutoreleasePool>();
    auto inner = std::make_unique<AutoreleasePool>();
    outer.reset();
    EXPECT_EQ(AutoreleasePool::current(), inner.get());
    inner.reset();
    EXPECT_EQ(AutoreleasePool::current(), nullptr);
}

TEST_F(RefTest, StandingPoolIsCurrentOnlyOnItsThreadAndYieldsToScopedPools) {
    AutoreleasePool standing(AutoreleasePool::Kind::Standing);
    EXPECT_EQ(AutoreleasePool::current(), nullptr); // not bound yet
    standing.bindToThisThread();
    EXPECT_EQ(AutoreleasePool::current(), &standing);
    {
        AutoreleasePool scoped;
        EXPECT_EQ(AutoreleasePool::current(), &scoped);
    }
    EXPECT_EQ(AutoreleasePool::current(), &standing);

    // Starts non-null, so a null afterwards proves that the other thread really looked and found
    // no pool.
    AutoreleasePool* seenThere = &standing;
    std::thread([&] { seenThere = AutoreleasePool::current(); }).join();
    EXPECT_EQ(seenThere, nullptr);
    // Binding on a second thread takes the pool away from the first. The probe made there lands in
    // this pool, survives the end of the thread and is destroyed by a drain from the first thread.
    std::thread([&] {
        standing.bindToThisThread();
        seenThere = AutoreleasePool::current();
        (void)createObject<Probe>();
    }).join();
    EXPECT_EQ(seenThere, &standing);
    EXPECT_FALSE(standing.isBoundToThisThread());
    EXPECT_EQ(AutoreleasePool::current(), nullptr);
    EXPECT_EQ(standing.size(), 1u);
    standing.drain();
    EXPECT_EQ(Probe::destroyed, 1);
}

TEST_F(RefTest, RefPtrCopiesAndMovesKeepCountsRight) {
    AutoreleasePool pool;
    Probe* probe = createObject<Probe>();
    {
        RefPtr<Probe> a(probe);
        pool.drain(); // a is the only owner now
        EXPECT_EQ(probe->referenceCount(), 1u);
        RefPtr<Probe> b = a;
        EXPECT_EQ(probe->referenceCount(), 2u);
        RefPtr<Probe> c = std::move(b);
        EXPECT_EQ(probe->referenceCount(), 2u);
        EXPECT_FALSE(b);
        // Both sides hold the same object already, so this assignment and the self-assignment
        // after it must leave the count at two.
        a = c;
        a = a;
        EXPECT_EQ(probe->referenceCount(), 2u);
    }
    // At the brace a and c give up the last two references; the emptied b has none to give, so the
    // probe is destroyed once.
    EXPECT_EQ(Probe::destroyed, 1);
}

} // namespace
} // namespace engine
