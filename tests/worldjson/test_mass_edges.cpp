// Fixtures on the edge of what Box2D can build: small fixtures far from
// their body's origin leave an inertia about the centre of mass that float
// rounding may take to 0 or below, and then Box2D aborts. The reader must
// refuse exactly those, judged in document order as Box2D would judge
// each fixture created after the ones accepted before it. Box2D itself is
// the reference: what the reader accepts is built with Box2D (a refusal it
// missed aborts the test), and every refusal is shown to abort Box2D in a
// death test.
#include "tests/worldjson/sample_worlds.h"
#include "worldjson/document_checks.h"

#include <cstdint>
#include <memory>
#include <string>

namespace {

using WorldPtr = std::unique_ptr<b2World>;

struct Piece
{
    bool circle;
    b2Vec2 center;
    float size; // radius, or half the side of a square
};

// A deterministic stream of cases, each a few small pieces about 1000 m
// from the origin whose sizes straddle the point where rounding decides.
class Pieces
{
public:
    float uniform(float low, float high)
    {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return low + (high - low) * float(m_state >> 40) / float(1 << 24);
    }

    std::vector<Piece> next()
    {
        std::vector<Piece> pieces(1 + size_t(uniform(0.0f, 4.0f)));
        float distance = uniform(500.0f, 2000.0f);
        // Central inertia over inertia about the origin is about
        // size^2 / distance^2: near 1e-7 it is within float rounding.
        float size = distance * uniform(1.0e-4f, 1.0e-3f);
        for (Piece& piece : pieces) {
            piece.circle = uniform(0.0f, 1.0f) < 0.5f;
            piece.center.Set(distance + uniform(-0.05f, 0.05f), uniform(-0.05f, 0.05f));
            piece.size = size * uniform(0.8f, 1.2f);
        }
        return pieces;
    }

private:
    uint64_t m_state = 20240601;
};

std::string Hex(float f) { return "\"" + Sorvex::floatToHex(f) + "\""; }

std::string Document(const std::vector<Piece>& pieces)
{
    std::string fixtures;
    for (const Piece& p : pieces) {
        if (!fixtures.empty())
            fixtures += ",";
        if (p.circle) {
            fixtures += R"({"density": 1, "circle": {"radius": )" + Hex(p.size) + R"(, "center": {"x": )" +
                        Hex(p.center.x) + R"(, "y": )" + Hex(p.center.y) + "}}}";
        } else {
            b2PolygonShape square;
            square.SetAsBox(p.size, p.size, p.center, 0.0f);
            std::string xs, ys;
            for (int i = 0; i < square.m_count; ++i) {
                xs += (i ? ", " : "") + Hex(square.m_vertices[i].x);
                ys += (i ? ", " : "") + Hex(square.m_vertices[i].y);
            }
            fixtures += R"({"density": 1, "polygon": {"vertices": {"x": [)" + xs + R"(], "y": [)" + ys + "]}}}";
        }
    }
    return R"({"autoClearForces": true, "body": [{"type": 2, "fixture": [)" + fixtures + "]}]}";
}

// Creates the piece on the body the way the reader's document describes it.
void Create(b2Body* body, const Piece& p)
{
    b2FixtureDef def;
    def.density = 1.0f;
    def.friction = 0.0f;
    b2CircleShape circle;
    b2PolygonShape polygon;
    if (p.circle) {
        circle.m_radius = p.size;
        circle.m_p = p.center;
        def.shape = &circle;
    } else {
        b2PolygonShape square;
        square.SetAsBox(p.size, p.size, p.center, 0.0f);
        polygon.Set(square.m_vertices, square.m_count); // as the reader sets it
        def.shape = &polygon;
    }
    body->CreateFixture(&def);
}

b2Body* DynamicBody(b2World& world)
{
    b2BodyDef def;
    def.type = b2_dynamicBody;
    return world.CreateBody(&def);
}

TEST(WorldJsonMassEdges, FixturesAreRefusedExactlyWhenBox2DWouldAbort)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    Pieces stream;
    int accepted = 0;
    int refused = 0;
    for (int c = 0; c < 150; ++c) {
        std::vector<Piece> pieces = stream.next();
        std::string document = Document(pieces);
        SCOPED_TRACE(document);
        ReadResult read = ReadCapturing(document);
        WorldPtr world(read.world);
        ASSERT_TRUE(world);
        std::vector<bool> skipped(pieces.size(), false);
        for (const std::string& problem : read.problems) {
            size_t index = 0;
            ASSERT_EQ(sscanf(problem.c_str(), "Skipped fixture %zu of body 0: its mass would leave", &index), 1)
                << problem;
            ASSERT_LT(index, pieces.size());
            skipped[index] = true;
        }

        b2World reference(b2Vec2(0.0f, 0.0f));
        b2Body* body = DynamicBody(reference);
        std::vector<Piece> before;
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (!skipped[i]) {
                Create(body, pieces[i]); // aborts if the reader missed a refusal
                before.push_back(pieces[i]);
                ++accepted;
                continue;
            }
            ++refused;
            EXPECT_DEATH(
                {
                    b2World alone(b2Vec2(0.0f, 0.0f));
                    b2Body* again = DynamicBody(alone);
                    for (const Piece& p : before)
                        Create(again, p);
                    Create(again, pieces[i]);
                },
                "")
                << "fixture " << i << " was refused, but Box2D builds it";
        }
        ASSERT_EQ(read.bodies.size(), 1u);
        EXPECT_EQ(Fixtures(read.bodies[0]).size(), before.size());
    }
    // Both outcomes occur, or the cases missed the edge.
    EXPECT_GT(accepted, 50);
    EXPECT_GT(refused, 50);
}

// Mass data on the same edge: an inertia about the origin that leaves a
// sliver about "massData-center" once Box2D's SetMassData subtracts the
// shift in floats.
TEST(WorldJsonMassEdges, MassDataIsRefusedExactlyWhenBox2DWouldAbort)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    Pieces stream;
    int accepted = 0;
    int refused = 0;
    for (int c = 0; c < 100; ++c) {
        b2MassData data;
        data.mass = stream.uniform(0.5f, 4.0f);
        data.center.Set(stream.uniform(100.0f, 1000.0f), stream.uniform(-1.0f, 1.0f));
        float shift = data.mass * b2Dot(data.center, data.center);
        data.I = shift * (1.0f + stream.uniform(-4.0f, 4.0f) * FLT_EPSILON);
        std::string document = R"({"autoClearForces": true, "body": [{"type": 2, "massData-mass": )" +
                               Hex(data.mass) + R"(, "massData-center": {"x": )" + Hex(data.center.x) +
                               R"(, "y": )" + Hex(data.center.y) + R"(}, "massData-I": )" + Hex(data.I) + "}]}";
        SCOPED_TRACE(document);
        ReadResult read = ReadCapturing(document);
        WorldPtr world(read.world);
        ASSERT_TRUE(world);
        auto build = [&] {
            b2World alone(b2Vec2(0.0f, 0.0f));
            DynamicBody(alone)->SetMassData(&data);
        };
        if (read.problems.empty()) {
            ++accepted;
            build(); // aborts if the reader missed a refusal
        } else {
            ++refused;
            EXPECT_EQ(read.problems[0], R"(Skipped body 0: "massData-I" leaves no rotational inertia about )"
                                        R"("massData-center")");
            EXPECT_DEATH(build(), "") << "the mass data was refused, but Box2D takes it";
        }
    }
    EXPECT_GT(accepted, 20);
    EXPECT_GT(refused, 20);
}

// Past the reader's budget of exact sums (spent here from the start) a
// fixture is decided on running sums in double precision, which can accept
// what Box2D's float sum refuses; Box2D's sum of the whole body is then
// checked before the body is given its mass, and the body is refused
// (else ResetMassData would abort).
TEST(WorldJsonMassEdges, PastTheExactBudgetBox2DsOwnSumStillDecides)
{
    b2World world(b2Vec2(0.0f, 0.0f));
    b2Body* body = DynamicBody(world);
    b2CircleShape tinyFar;
    tinyFar.m_radius = 0.001f;
    tinyFar.m_p.Set(1000.0f, 0.0f);
    b2FixtureDef def;
    def.shape = &tinyFar;
    def.density = 1.0f;

    int64_t budget = 0;
    worldjson::DensityPlan plan(false, budget);
    EXPECT_EQ(plan.problem(def, 0), "") << "decided on the double sums";
    def.density = 0.0f;
    b2Fixture* fixture = body->CreateFixture(&def);
    plan.add(fixture, 1.0f, def);
    EXPECT_EQ(plan.finish(body), "its fixtures leave it no rotational inertia about its centre of mass");
    EXPECT_EQ(fixture->GetDensity(), 0.0f);

    // With a budget, the same fixture is refused on its own.
    int64_t enough = 100;
    worldjson::DensityPlan exact(false, enough);
    def.density = 1.0f;
    EXPECT_EQ(exact.problem(def, 0), "its mass would leave body 0 without rotational inertia about its centre of mass");
    EXPECT_EQ(enough, 99);
}

} // namespace
