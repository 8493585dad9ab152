// "Top-down car" owns heap records behind its fixtures (tyre and ground-area
// user data) and its tyres' area sets. Restarting the scene many times must
// give back every allocation it made: this process counts them all.
#include "scenes/registry.h"
#include "scenes/tutorial/topdown_car.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

namespace {
std::atomic<long> liveAllocations{0};
}

void* operator new(std::size_t size)
{
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    ++liveAllocations;
    return p;
}

void operator delete(void* p) noexcept
{
    if (!p)
        return;
    --liveAllocations;
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

// One life of the scene as a user gives it: the car driven around with
// tyres standing in both areas when the scene goes (restart or switch).
void OneLife(TestFactory factory)
{
    std::unique_ptr<Test> scene(factory());
    auto* car = static_cast<tamrel_TopdownCar*>(scene.get());
    const b2Vec2 spots[4] = {b2Vec2(-12.0f, 12.0f), b2Vec2(-3.5f, 21.5f), b2Vec2(8.0f, 18.0f), b2Vec2(-3.0f, 21.0f)};
    for (int i = 0; i < 4; ++i)
        car->m_vehicle->m_tireList[i]->m_tireBody->SetTransform(spots[i], 0.0f);
    car->Keyboard('w');
    // Steps of length 0 update the contacts without letting the joints pull
    // the tyres back; the tyre forces still act.
    for (int frame = 0; frame < 3; ++frame) {
        for (TDTire* tire : car->m_vehicle->m_tireList) {
            tire->applyGrip();
            tire->applyDrive(car->m_keyFlags);
        }
        car->m_vehicle->steer(car->m_keyFlags);
        car->m_world->Step(0.0f, 8, 3);
    }
    int inAreas = 0;
    for (TDTire* tire : car->m_vehicle->m_tireList)
        inAreas += int(tire->m_touchedAreas.size());
    ASSERT_EQ(inAreas, 6) << "the tyres should stand in the areas when the scene goes";
}

TEST(TopdownCarLeaks, RestartsGiveBackEveryAllocation)
{
    int index = FindSceneIndex("Top-down car");
    ASSERT_GE(index, 0);
    TestFactory factory = g_testEntries[index].factory;

    OneLife(factory); // first use of library-internal caches
    long before = liveAllocations;
    for (int restart = 0; restart < 20; ++restart)
        OneLife(factory);
    EXPECT_EQ(liveAllocations - before, 0) << "allocations left behind by 20 restarts";
}

} // namespace
