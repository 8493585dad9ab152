// A launcher wheel fires arrows into a walled arena with several targets. In
// flight an arrow turns into the wind (drag at its tail grows with how far
// its heading differs from its direction of travel). An arrow that meets a
// target faster than the target's hardness sticks: the contact is recorded
// and switched off during the world step, and after the step the arrow is
// either welded to the target at its tip or turned into a fixture of the
// target body.
#pragma once

#include "scenes/tutorial/tutorial_helpers.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

// Draw arrows with the arrow graphic rather than as plain polygons. Shared by
// the whole process, so it survives a restart of the scene.
inline bool g_showArrowGraphic = true;

// The world's debug draw in the sticky projectiles scene: recognises the thin
// arrow polygon and draws an arrow in its place.
class StickyProjectilesDebugDraw : public DebugDraw
{
public:
    void DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override
    {
        if (g_showArrowGraphic && vertexCount >= 4) {
            // An arrow's vertices 1 and 3 are its side points, 0.2 apart.
            b2Vec2 across = vertices[3] - vertices[1];
            if (across.Length() < 0.25f) {
                b2Vec2 middle = 0.5f * (vertices[1] + vertices[3]);
                float degrees = atan2f(across.y, across.x) * 57.29578f + 90.0f;
                const ArrowLines& arrow = Arrow();
                DrawLines(arrow.ends, arrow.count, LinePlacement{middle, degrees});
                return;
            }
        }
        DebugDraw::DrawSolidPolygon(vertices, vertexCount, color);
    }

private:
    struct ArrowLines
    {
        static constexpr int32 k_capacity = 32;
        LineEnd ends[k_capacity];
        int32 count = 0;

        void Add(const b2Vec2& p1, const b2Color& c1, const b2Vec2& p2, const b2Color& c2)
        {
            ends[count++] = LineEnd{p1, c1};
            ends[count++] = LineEnd{p2, c2};
        }
        // Two white or red strokes back from the shaft at x.
        void Fletch(float x, const b2Color& color)
        {
            Add(b2Vec2(x, 0.0f), color, b2Vec2(x - 0.1f, 0.1f), color);
            Add(b2Vec2(x, 0.0f), color, b2Vec2(x - 0.1f, -0.1f), color);
        }
    };

    // The arrow in its own units: tip at x = 0.6, tail at x = -1.4.
    static const ArrowLines& Arrow()
    {
        static const ArrowLines arrow = [] {
            const b2Color red(1.0f, 0.0f, 0.0f), white(1.0f, 1.0f, 1.0f);
            ArrowLines lines;
            // Shaft, red at the head blending to white at the tail.
            lines.Add(b2Vec2(0.2f, 0.0f), red, b2Vec2(-1.4f, 0.0f), white);
            // Head.
            lines.Add(b2Vec2(0.6f, 0.0f), white, b2Vec2(0.2f, 0.075f), white);
            lines.Add(b2Vec2(0.6f, 0.0f), white, b2Vec2(0.2f, -0.075f), white);
            lines.Add(b2Vec2(0.2f, 0.075f), white, b2Vec2(0.2f, -0.075f), white);
            // Fletching: three white pairs, three red pairs between them.
            for (int i = 0; i < 3; ++i)
                lines.Fletch(-1.4f + 0.1f * i, white);
            for (int i = 0; i < 3; ++i)
                lines.Fletch(-1.35f + 0.1f * i, red);
            return lines;
        }();
        return arrow;
    }
};

inline StickyProjectilesDebugDraw spDebugDraw;

// One impact seen during a world step: projectile should stick into target.
struct StickyInfo
{
    b2Body* projectile;
    b2Body* target;

    bool operator<(const StickyInfo& other) const { return std::less<b2Body*>()(projectile, other.projectile); }
    bool operator==(const StickyInfo& other) const { return projectile == other.projectile; }
};

class tamrel_StickyProjectiles : public Test
{
public:
    tamrel_StickyProjectiles()
    {
        compat::SetDebugDraw(m_world, &spDebugDraw);
        m_impacts.reserve(16);

        BuildArena();
        BuildLauncher();
        BuildTargets();

        m_weldMode = true;
        m_launchSpeed = 50.0f;
        loadOneArrow();
    }

    tamrel_StickyProjectiles(const tamrel_StickyProjectiles&) = delete;
    tamrel_StickyProjectiles& operator=(const tamrel_StickyProjectiles&) = delete;

    static Test* Create() { return new tamrel_StickyProjectiles; }

    // The arrow's material, on its own body or embedded in a target; the
    // four vertices are in the body's coordinates.
    static void AddArrowFixture(b2Body* body, const b2Vec2 vertices[4])
    {
        b2PolygonShape shape;
        shape.Set(vertices, 4);
        b2FixtureDef fixtureDef;
        fixtureDef.shape = &shape;
        fixtureDef.density = 1.0f;
        fixtureDef.friction = 0.2f;
        fixtureDef.restitution = 0.0f;
        body->CreateFixture(&fixtureDef);
    }

    // A new arrow waiting to be fired; the next Step puts it on the launcher.
    void loadOneArrow()
    {
        b2BodyDef bodyDef;
        bodyDef.type = b2_dynamicBody;
        bodyDef.position.Set(0.0f, 5.0f);
        m_loadedArrow = m_world->CreateBody(&bodyDef);

        AddArrowFixture(m_loadedArrow, kArrowVertices);

        m_loadedArrow->SetAngularDamping(3.0f);
        m_loadedArrow->SetGravityScale(0.0f);
    }

    void Keyboard(unsigned char key) override
    {
        switch (key) {
        case 'q':
            Fire();
            break;
        case 'a':
            m_launchSpeed = FasterLaunchSpeed(m_launchSpeed);
            break;
        case 's':
            m_launchSpeed *= 0.98f;
            break;
        case 'm':
            m_weldMode = !m_weldMode;
            break;
        case 'w':
            g_showArrowGraphic = !g_showArrowGraphic;
            break;
        default:
            break;
        }
    }

    // Records arrows (any non-circle body) that meet a target faster than its
    // hardness, and lets them through for this step. Sticking waits until the
    // step is over: the world must not change inside its own step.
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override
    {
        B2_NOT_USED(oldManifold);
        b2Fixture* fixtureA = contact->GetFixtureA();
        b2Fixture* fixtureB = contact->GetFixtureB();
        const float* hardnessA = static_cast<const float*>(compat::GetUserData(fixtureA));
        const float* hardnessB = static_cast<const float*>(compat::GetUserData(fixtureB));

        if (hardnessB && fixtureA->GetType() == b2Shape::e_circle)
            return;
        if (hardnessA && fixtureB->GetType() == b2Shape::e_circle)
            return;

        b2Body* bodyA = fixtureA->GetBody();
        b2Body* bodyB = fixtureB->GetBody();
        if (hardnessA && bodyB->GetLinearVelocity().Length() > *hardnessA) {
            m_impacts.push_back(StickyInfo{bodyB, bodyA});
            contact->SetEnabled(false);
        } else if (hardnessB && bodyA->GetLinearVelocity().Length() > *hardnessB) {
            m_impacts.push_back(StickyInfo{bodyA, bodyB});
            contact->SetEnabled(false);
        }
    }

    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override
    {
        B2_NOT_USED(contact);
        B2_NOT_USED(impulse);
    }
    using Test::PostSolve;

    void Step(Settings* settings) override
    {
        m_loadedArrow->SetTransform(m_launcher->GetWorldPoint(b2Vec2(3.5f, 0.0f)), m_launcher->GetAngle());

        for (b2Body* arrow : m_flyingArrows)
            ApplyArrowDrag(arrow);

        if (m_kinematicBox) {
            b2Vec2 p = m_kinematicBox->GetPosition();
            float targetY = 50.0f + 25.0f * sinf(float(m_stepCount) * 0.01f);
            m_kinematicBox->SetLinearVelocity(b2Vec2(40.0f - p.x, targetY - p.y));
        }

        spDebugDraw.SetFlags(DrawFlags(*settings));

        Test::Step(settings);

        ApplyImpacts();

        DrawLine("Use q to fire an arrow");
        DrawLine("Use a/s to change the launch velocity");
        DrawLine("Use m to toggle stick-in mode");
        DrawLine("Use w to toggle arrow draw");
        m_debugDraw.DrawString(5, m_textLine, "Current launch velocity: %.1f", double(m_launchSpeed));
        m_textLine += 15;
        m_debugDraw.DrawString(5, m_textLine, "Number of arrows: %d", int(m_flyingArrows.size()));
        m_textLine += 15;
        m_debugDraw.DrawString(5, m_textLine, "Current stick-in mode: %s",
                               m_weldMode ? "weld joint" : "create new fixture");
        m_textLine += 15;
    }

    // The arrow polygon as given to b2PolygonShape::Set: tail, side, tip, side.
    static inline const b2Vec2 kArrowVertices[4] = {
        b2Vec2(-1.4f, 0.0f), b2Vec2(0.0f, -0.1f), b2Vec2(0.6f, 0.0f), b2Vec2(0.0f, 0.1f)};

    b2Body* m_loadedArrow;
    std::vector<b2Body*> m_flyingArrows;
    b2Body* m_launcher;
    float m_launchSpeed;
    float m_hardnessLow = 1.0f;
    float m_hardnessMid = 5.0f;
    float m_hardnessHigh = 100.0f;
    std::vector<StickyInfo> m_impacts;
    b2Body* m_kinematicBox;
    bool m_weldMode;

private:
    void DrawLine(const char* text)
    {
        m_debugDraw.DrawString(5, m_textLine, "%s", text);
        m_textLine += 15;
    }

    // The fixture settings of the scene's boxes: friction 0.2, restitution
    // 0, a hardness as user data.
    static b2FixtureDef Hard(float density, float* hardness)
    {
        b2FixtureDef fixtureDef;
        fixtureDef.friction = 0.2f;
        fixtureDef.density = density;
        fixtureDef.restitution = 0.0f;
        compat::SetUserData(fixtureDef, hardness);
        return fixtureDef;
    }

    void BuildArena()
    {
        AddBox(m_groundBody, 50.0f, 1.0f, b2Vec2(0.0f, 0.0f), 0.0f, Hard(0.0f, &m_hardnessMid));    // floor
        AddBox(m_groundBody, 50.0f, 1.0f, b2Vec2(0.0f, 100.0f), 0.0f, Hard(0.0f, &m_hardnessMid));  // ceiling
        AddBox(m_groundBody, 1.0f, 50.0f, b2Vec2(-50.0f, 50.0f), 0.0f, Hard(0.0f, &m_hardnessHigh)); // left wall
        AddBox(m_groundBody, 1.0f, 50.0f, b2Vec2(50.0f, 50.0f), 0.0f, Hard(0.0f, &m_hardnessMid));  // right wall
    }

    // A wheel on a motor that holds its angle but can be turned with the mouse.
    void BuildLauncher() { m_launcher = CreateLauncherWheel(m_world, m_groundBody, b2Vec2(-35.0f, 5.0f), 0.2f); }

    b2Body* CreateTargetBody(b2BodyType type, const b2Vec2& position, float angle)
    {
        b2BodyDef bodyDef;
        bodyDef.type = type;
        bodyDef.position = position;
        bodyDef.angle = angle;
        return m_world->CreateBody(&bodyDef);
    }

    void AddTargetBox(b2Body* body, float* hardness) { AddBox(body, 0.5f, 4.0f, Hard(2.0f, hardness)); }

    // A box hanging from the ceiling point anchor on a rigid joint of length 1.
    void HangFrom(b2Body* box, const b2Vec2& anchor)
    {
        b2DistanceJointDef jointDef;
        jointDef.bodyA = m_groundBody;
        jointDef.bodyB = box;
        jointDef.localAnchorA = anchor;
        jointDef.localAnchorB.Set(0.0f, 3.5f);
        jointDef.length = 1.0f;
        jointDef.collideConnected = false;
        compat::SetSpring(jointDef, 0.0f, 0.0f);
        m_world->CreateJoint(&jointDef);
    }

    void BuildTargets()
    {
        b2Body* post = CreateTargetBody(b2_staticBody, b2Vec2(0.0f, 5.0f), -0.17453292f); // -10 degrees
        AddTargetBox(post, &m_hardnessLow);

        b2Body* hanging1 = CreateTargetBody(b2_dynamicBody, b2Vec2(15.0f, 20.0f), 0.0f);
        AddTargetBox(hanging1, &m_hardnessMid);
        HangFrom(hanging1, b2Vec2(15.0f, 25.0f));

        b2Body* hanging2 = CreateTargetBody(b2_dynamicBody, b2Vec2(25.0f, 40.0f), 0.0f);
        AddTargetBox(hanging2, &m_hardnessMid);
        HangFrom(hanging2, b2Vec2(25.0f, 45.0f));

        m_kinematicBox = CreateTargetBody(b2_kinematicBody, b2Vec2(40.0f, 50.0f), 0.0f);
        AddTargetBox(m_kinematicBox, &m_hardnessMid);

        b2Body* ball = CreateTargetBody(b2_dynamicBody, b2Vec2(40.0f, 54.75f), 0.0f);
        b2CircleShape circle;
        circle.m_radius = 0.75f;
        b2FixtureDef fixtureDef;
        fixtureDef.shape = &circle;
        fixtureDef.density = 10.0f;
        fixtureDef.friction = 0.2f;
        compat::SetUserData(fixtureDef, &m_hardnessLow);
        ball->CreateFixture(&fixtureDef);
    }

    void Fire()
    {
        m_loadedArrow->SetAwake(true);
        m_loadedArrow->SetGravityScale(1.0f);
        m_loadedArrow->SetAngularVelocity(0.0f);
        m_loadedArrow->SetTransform(m_launcher->GetWorldPoint(b2Vec2(3.0f, 0.0f)), m_launcher->GetAngle());
        m_loadedArrow->SetLinearVelocity(m_launcher->GetWorldVector(b2Vec2(m_launchSpeed, 0.0f)));
        m_flyingArrows.push_back(m_loadedArrow);
        loadOneArrow();
    }

    // Drag at the tail, growing with the square of the speed and with how far
    // the heading is from the direction of travel, turns the arrow tip first.
    static void ApplyArrowDrag(b2Body* arrow)
    {
        b2Vec2 flightDirection = arrow->GetLinearVelocity();
        float flightSpeed = flightDirection.Normalize(); // 0 below epsilon
        b2Vec2 pointingDirection = arrow->GetWorldVector(b2Vec2(1.0f, 0.0f));
        float dot = b2Dot(flightDirection, pointingDirection);
        float dragMagnitude = (1.0f - dot) * flightSpeed * flightSpeed * 0.1f * arrow->GetMass();
        arrow->ApplyForce(dragMagnitude * -flightDirection, arrow->GetWorldPoint(b2Vec2(-1.4f, 0.0f)), true);
    }

    // Sticks each recorded projectile once, then forgets the records.
    void ApplyImpacts()
    {
        std::sort(m_impacts.begin(), m_impacts.end());
        m_impacts.erase(std::unique(m_impacts.begin(), m_impacts.end()), m_impacts.end());
        for (size_t i = 0; i < m_impacts.size(); ++i) {
            const StickyInfo impact = m_impacts[i];
            if (!impact.target)
                continue; // the target stuck into something itself and is gone
            if (m_weldMode) {
                WeldAtTip(impact);
                // A loaded arrow knocked into a target stays there; the
                // launcher gets a new one.
                if (impact.projectile == m_loadedArrow)
                    loadOneArrow();
            } else {
                EmbedAsFixture(impact);
                for (size_t j = i + 1; j < m_impacts.size(); ++j)
                    if (m_impacts[j].target == impact.projectile)
                        m_impacts[j].target = nullptr;
            }
        }
        m_impacts.clear();
    }

    static void WeldAtTip(const StickyInfo& impact)
    {
        b2Body* target = impact.target;
        b2Body* projectile = impact.projectile;
        b2Vec2 anchor = projectile->GetWorldPoint(b2Vec2(0.6f, 0.0f));
        b2WeldJointDef jointDef;
        jointDef.bodyA = target;
        jointDef.bodyB = projectile;
        jointDef.localAnchorA = target->GetLocalPoint(anchor);
        jointDef.localAnchorB = projectile->GetLocalPoint(anchor);
        jointDef.referenceAngle = projectile->GetAngle() - target->GetAngle();
        jointDef.collideConnected = false;
        compat::SetSpring(jointDef, 0.0f, 0.0f);
        target->GetWorld()->CreateJoint(&jointDef);
    }

    // The target gains an arrow-shaped fixture where the projectile is, and
    // the projectile body goes. Nothing in the scene may keep pointing at it.
    void EmbedAsFixture(const StickyInfo& impact)
    {
        b2Body* target = impact.target;
        b2Body* projectile = impact.projectile;
        b2Vec2 vertices[4];
        for (int i = 0; i < 4; ++i)
            vertices[i] = target->GetLocalPoint(projectile->GetWorldPoint(kArrowVertices[i]));
        AddArrowFixture(target, vertices);

        m_flyingArrows.erase(std::remove(m_flyingArrows.begin(), m_flyingArrows.end(), projectile),
                             m_flyingArrows.end());
        if (projectile == m_kinematicBox)
            m_kinematicBox = nullptr;
        bool wasLoaded = projectile == m_loadedArrow;
        m_world->DestroyBody(projectile); // a mouse joint on it is cleared by the destruction listener
        if (wasLoaded)
            loadOneArrow();
    }
};
