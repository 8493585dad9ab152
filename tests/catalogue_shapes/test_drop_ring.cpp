// The drop ring of "Polygon Shapes", "Edge Shapes" and "Ray-Cast": what each
// key drops and where, how the ring wraps, and what d destroys.
#include "scenes/catalogue/shapes/edge_shapes.h"
#include "scenes/catalogue/shapes/poly_shapes.h"
#include "scenes/catalogue/shapes/ray_cast.h"
#include "tests/catalogue_shapes/shapes_probe.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// How each scene places its drops.
struct DropCase
{
    const char* title;
    b2BodyType type;
    float32 minX, maxX;
    // When false, the drop height is fixed at minY and the scene draws no random number for it:
    // two numbers per drop instead of three.
    bool randomY;
    float32 minY, maxY;
    // Compared exactly with the density of the dropped fixture.
    float32 density;
};

// One row per scene; every TEST_P below runs once for each. A "Ray-Cast" drop, for example, lands
// at x in -10 to 10 and y in 0 to 20.
const DropCase kDropCases[] = {
    {"Polygon Shapes", b2_dynamicBody, -2.0f, 2.0f, false, 10.0f, 10.0f, 1.0f},
    {"Edge Shapes", b2_dynamicBody, -10.0f, 10.0f, true, 10.0f, 20.0f, 20.0f},
    {"Ray-Cast", b2_staticBody, -10.0f, 10.0f, true, 0.0f, 20.0f, 0.0f},
};

// googletest finds this by argument-dependent lookup, so a failing case is reported by its title
// and not as raw bytes.
void PrintTo(const DropCase& c, std::ostream* os)
{
    *os << c.title;
}

// Builds a fresh scene for each test, so every test starts with an empty ring.
class DropRing : public testing::TestWithParam<DropCase>
{
protected:
    void SetUp() override
    {
        m_scene = BuildScene<DropRingTest>(GetParam().title);
        // A fatal failure in SetUp makes googletest skip the test body, so the tests can use
        // m_scene without checking it.
        ASSERT_TRUE(m_scene);
        // Taken before any key is pressed, so DroppedCount() leaves out the bodies the scene was
        // built with.
        m_bodiesBefore = m_scene->m_world->GetBodyCount();
    }

    int DroppedCount() const { return m_scene->m_world->GetBodyCount() - m_bodiesBefore; }

    // The template a body in the ring was made from, told by its shape.
    int TemplateOf(const b2Body* body) const
    {
        // Looks at the first fixture only; the drops are expected to have exactly one.
        const b2Shape* shape = body->GetFixtureList()->GetShape();
        if (shape->GetType() == b2Shape::e_circle)
            return 4;
        const b2PolygonShape* polygon = static_cast<const b2PolygonShape*>(shape);
        for (int i = 0; i < 4; ++i) {
            // Box2D clones the shape into the fixture in body coordinates, so position and angle
            // leave the vertices unchanged and they can be compared with ==. The vertex count and
            // first two vertices are enough as long as no two templates share them.
            const b2PolygonShape& t = m_scene->m_dropPolygons[i];
            if (t.m_count == polygon->m_count && t.m_vertices[0] == polygon->m_vertices[0] &&
                t.m_vertices[1] == polygon->m_vertices[1])
                return i;
        }
        // No key index is -1, so an unknown shape fails the caller's comparison.
        return -1;
    }

    std::unique_ptr<DropRingTest> m_scene;
    int m_bodiesBefore = 0;
};

TEST_P(DropRing, EachNumberKeyDropsItsTemplateFromTheNextRandomNumbers)
{
    const DropCase& c = GetParam();
    for (int index = 0; index < 5; ++index) {
        SCOPED_TRACE(testing::Message() << "key " << index + 1);
        // The values must be worked out in the order the scene draws them: x, then y if it is
        // random, then the angle. HandOver() then rewinds the stream so the scene starts from the
        // same first number.
        ExpectedRandom random(100u + index);
        float32 x = random.InRange(c.minX, c.maxX);
        // Drawing a number for a fixed height would shift the stream and give the wrong angle.
        float32 y = c.randomY ? random.InRange(c.minY, c.maxY) : c.minY;
        float32 angle = random.Angle();
        random.HandOver();

        int slot = m_scene->m_nextSlot;
        // With one drop per key from slot 0, slot and template index run together; the checks
        // below depend on it.
        ASSERT_EQ(slot, index);
        m_scene->Keyboard(static_cast<unsigned char>('1' + index));
        // This takes the next number from rand(), so it must directly follow the key press.
        random.ExpectSceneDrewAsMany();

        b2Body* body = m_scene->m_dropped[slot];
        ASSERT_NE(body, nullptr);
        // Box2D puts a new body at the head of the world's list.
        EXPECT_EQ(body, m_scene->m_world->GetBodyList()) << "the newest body";
        EXPECT_EQ(m_scene->m_nextSlot, slot + 1);
        EXPECT_EQ(body->GetType(), c.type);
        EXPECT_FLOAT_EQ(body->GetPosition().x, x);
        EXPECT_FLOAT_EQ(body->GetPosition().y, y);
        EXPECT_FLOAT_EQ(body->GetAngle(), angle);
        // Only the circle, template 4, has angular damping.
        EXPECT_FLOAT_EQ(body->GetAngularDamping(), index == 4 ? 0.02f : 0.0f);
        EXPECT_EQ(body->GetLinearDamping(), 0.0f);
        EXPECT_EQ(body->IsAwake(), c.type == b2_dynamicBody) << "static bodies never wake";
        EXPECT_TRUE(body->IsEnabled());
        EXPECT_FALSE(body->IsBullet());

        b2Fixture* fixture = body->GetFixtureList();
        ASSERT_NE(fixture, nullptr);
        EXPECT_EQ(fixture->GetNext(), nullptr);
        EXPECT_EQ(TemplateOf(body), index);
        EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.3f);
        EXPECT_EQ(fixture->GetDensity(), c.density);
        EXPECT_EQ(fixture->GetRestitution(), 0.0f);
        EXPECT_FALSE(fixture->IsSensor());
        EXPECT_EQ(fixture->GetFilterData().categoryBits, 0x0001);
        EXPECT_EQ(fixture->GetFilterData().maskBits, 0xFFFF);

        // Only the ray-cast scene tags its bodies, with the template index.
        RayCast* rayCast = dynamic_cast<RayCast*>(m_scene.get());
        if (rayCast) {
            // The address belongs to the slot, while the value stored there is the template index.
            EXPECT_EQ(compat::GetUserData(body), &rayCast->m_slotTags[slot]);
            EXPECT_EQ(rayCast->m_slotTags[slot], index);
        } else {
            EXPECT_EQ(compat::GetUserData(body), nullptr);
        }
    }
    EXPECT_EQ(DroppedCount(), 5);
}

TEST_P(DropRing, The257thDropReplacesSlotZeroAndTheNextOneSlotOne)
{
    srand(7);
    // Filling the ring with template 0 alone makes each later replacement recognisable by its
    // template.
    for (int i = 0; i < DropRingTest::e_slotCount; ++i)
        m_scene->Keyboard('1');
    EXPECT_EQ(m_scene->m_nextSlot, 0) << "the ring has wrapped";
    EXPECT_EQ(DroppedCount(), 256);
    for (int i = 0; i < DropRingTest::e_slotCount; ++i) {
        ASSERT_NE(m_scene->m_dropped[i], nullptr) << "slot " << i;
        ASSERT_EQ(TemplateOf(m_scene->m_dropped[i]), 0);
    }

    m_scene->Keyboard('4');
    // An unchanged count after another drop means one body was destroyed for the one created.
    EXPECT_EQ(DroppedCount(), 256) << "the oldest body made room";
    EXPECT_EQ(TemplateOf(m_scene->m_dropped[0]), 3);
    EXPECT_EQ(m_scene->m_dropped[0], m_scene->m_world->GetBodyList());
    EXPECT_EQ(TemplateOf(m_scene->m_dropped[1]), 0);
    EXPECT_EQ(m_scene->m_nextSlot, 1);

    m_scene->Keyboard('5');
    EXPECT_EQ(DroppedCount(), 256);
    EXPECT_EQ(TemplateOf(m_scene->m_dropped[1]), 4);
    EXPECT_EQ(TemplateOf(m_scene->m_dropped[2]), 0);
    EXPECT_EQ(m_scene->m_nextSlot, 2);

    // Every slot still holds a body of the world, and no body twice.
    std::vector<b2Body*> inWorld;
    for (b2Body* b = m_scene->m_world->GetBodyList(); b; b = b->GetNext())
        inWorld.push_back(b);
    // The pointers are only compared, never followed, so a stale one can be detected. As Box2D
    // reuses freed memory, a stale slot could match a newer body's address; the inner loop catches
    // that as a duplicate.
    for (int i = 0; i < DropRingTest::e_slotCount; ++i) {
        ASSERT_EQ(std::count(inWorld.begin(), inWorld.end(), m_scene->m_dropped[i]), 1) << "slot " << i;
        for (int k = 0; k < i; ++k)
            ASSERT_NE(m_scene->m_dropped[k], m_scene->m_dropped[i]);
    }
}

TEST_P(DropRing, DDestroysTheLowestFilledSlotAndLeavesTheNextSlotAlone)
{
    srand(11);
    // Eight drops fill slots 0 to 7.
    PressKeys(m_scene.get(), "12345123");
    ASSERT_EQ(m_scene->m_nextSlot, 8);
    // Leave only slots 3 and 7 filled, as if d had emptied the others.
    for (int slot : {0, 1, 2, 4, 5, 6}) {
        m_scene->m_world->DestroyBody(m_scene->m_dropped[slot]);
        // A null pointer marks a slot as empty, so it has to be cleared along with destroying the
        // body.
        m_scene->m_dropped[slot] = nullptr;
    }
    b2Body* seventh = m_scene->m_dropped[7];

    m_scene->Keyboard('d');
    EXPECT_EQ(m_scene->m_dropped[3], nullptr);
    EXPECT_EQ(m_scene->m_dropped[7], seventh);
    EXPECT_EQ(DroppedCount(), 1);
    EXPECT_EQ(m_scene->m_nextSlot, 8);

    m_scene->Keyboard('d');
    EXPECT_EQ(m_scene->m_dropped[7], nullptr);
    EXPECT_EQ(DroppedCount(), 0);
    EXPECT_EQ(m_scene->m_nextSlot, 8);

    // An empty ring: d does nothing.
    m_scene->Keyboard('d');
    EXPECT_EQ(DroppedCount(), 0);
    EXPECT_EQ(m_scene->m_nextSlot, 8);

    // The next drop still fills slot 8, not the emptied slot 0.
    m_scene->Keyboard('2');
    EXPECT_NE(m_scene->m_dropped[8], nullptr);
    EXPECT_EQ(m_scene->m_dropped[0], nullptr);
    EXPECT_EQ(m_scene->m_nextSlot, 9);
}

TEST_P(DropRing, DAfterAWrapFreesSlotZeroWhichTheRingThenRefills)
{
    srand(13);
    // A full round brings the next slot back to 0, the same slot that d then empties. The later
    // drop uses template 1, which tells it from these bodies of template 2.
    for (int i = 0; i < DropRingTest::e_slotCount; ++i)
        m_scene->Keyboard('3');
    m_scene->Keyboard('d');
    EXPECT_EQ(m_scene->m_dropped[0], nullptr);
    EXPECT_EQ(DroppedCount(), 255);
    EXPECT_EQ(m_scene->m_nextSlot, 0);
    m_scene->Keyboard('2');
    EXPECT_EQ(TemplateOf(m_scene->m_dropped[0]), 1);
    EXPECT_EQ(DroppedCount(), 256) << "refilling an empty slot destroys nothing";
}

INSTANTIATE_TEST_SUITE_P(ThreeScenes, DropRing, testing::ValuesIn(kDropCases),
                         [](const testing::TestParamInfo<DropCase>& info) {
                             // googletest allows only letters, digits and underscores in these
                             // names and they must be unique: "Ray-Cast" becomes RayCast.
                             std::string name;
                             for (const char* c = info.param.title; *c; ++c)
                                 if (isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

// A dropped body being dragged can be destroyed with d: the drag ends.
TEST(DroppedBodies, DestroyingADraggedBodyEndsTheDrag)
{
    // "Ray-Cast" is left out because its drops are static and cannot be dragged.
    for (const char* title : {"Polygon Shapes", "Edge Shapes"}) {
        SCOPED_TRACE(title);
        std::unique_ptr<DropRingTest> scene = BuildScene<DropRingTest>(title);
        ASSERT_TRUE(scene);
        srand(17);
        scene->Keyboard('4');
        b2Body* box = scene->m_dropped[0];
        // The press has to land inside the box to start a drag, hence its own position.
        scene->MouseDown(box->GetPosition());
        ASSERT_NE(scene->m_mouseJoint, nullptr);
        scene->Keyboard('d');
        // Destroying a body also destroys its joints, so a pointer kept by the scene would dangle.
        EXPECT_EQ(scene->m_mouseJoint, nullptr);
        EXPECT_EQ(scene->m_world->GetJointCount(), 0);
        Settings settings;
        // Both stepping on and releasing the mouse must cope with a drag that has already ended.
        RunFrames(scene.get(), settings, 2);
        scene->MouseUp(b2Vec2(0.0f, 0.0f));
    }
}

// Dropped bodies fall in the two physical scenes and hang in "Ray-Cast".
TEST(DroppedBodies, FallOntoTheGroundOrHangWhereTheyAppear)
{
    struct Case
    {
        const char* title;
        bool falls;
    };
    for (const Case& c : {Case{"Polygon Shapes", true}, Case{"Edge Shapes", true}, Case{"Ray-Cast", false}}) {
        SCOPED_TRACE(c.title);
        std::unique_ptr<DropRingTest> scene = BuildScene<DropRingTest>(c.title);
        ASSERT_TRUE(scene);
        srand(23);
        PressKeys(scene.get(), "12345");
        b2Vec2 start[5];
        for (int i = 0; i < 5; ++i)
            start[i] = scene->m_dropped[i]->GetPosition();
        Settings settings;
        RunFrames(scene.get(), settings, 240);
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(testing::Message() << "slot " << i);
            b2Vec2 p = scene->m_dropped[i]->GetPosition();
            if (c.falls) {
                // In "Polygon Shapes" drops start at y = 10, so each must end below 8.
                EXPECT_LT(p.y, start[i].y - 2.0f);
                EXPECT_GT(p.y, -3.0f) << "caught by the ground";
            } else {
                // The solver never moves a static body, so the position is exactly the same.
                EXPECT_EQ(p, start[i]);
            }
        }
    }
}

} // namespace
