// Projectile paths predicted exactly as the physics step will produce them.
// The user aims a box from a launcher wheel; a computer-controlled ball is
// shot so that its path peaks just above a movable target.
#pragma once

#include "scenes/tutorial/tutorial_helpers.h"

#include <cmath>

// Closest ray-cast hit, skipping one body's fixtures.
class TrajectoryRayCastClosestCallback : public b2RayCastCallback
{
public:
    explicit TrajectoryRayCastClosestCallback(b2Body* ignoredBody)
        : m_ignoredBody(ignoredBody), m_hasHit(false), m_hitPoint(0.0f, 0.0f), m_hitNormal(0.0f, 0.0f)
    {
    }

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override
    {
        if (fixture->GetBody() == m_ignoredBody)
            return -1.0f; // ignore this fixture and go on
        m_hasHit = true;
        m_hitPoint = point;
        m_hitNormal = normal;
        return fraction; // clip the ray here, so the closest hit wins
    }

    b2Body* m_ignoredBody;
    bool m_hasHit;
    b2Vec2 m_hitPoint;
    b2Vec2 m_hitNormal;
};

class tamrel_Trajectories : public Test
{
public:
    // The predictions assume 60 steps per second whatever the Hertz setting.
    static constexpr float k_stepTime = 0.016666668f;
    static constexpr float k_stepTimeSquared = 0.0002777778f;
    static constexpr int k_predictionSteps = 300;
    static b2Vec2 UserLaunchPointLocal() { return b2Vec2(3.0f, 0.0f); }
    static b2Vec2 ComputerLaunchPoint() { return b2Vec2(15.0f, 5.0f); }

    tamrel_Trajectories()
    {
        BuildArena();
        BuildTarget();
        BuildLauncher();
        m_userProjectile = CreateProjectile(BoxShape());
        m_computerProjectile = CreateProjectile(BallShape());

        m_userFired = false;
        m_computerFired = false;
        m_launchSpeed = 10.0f;
        // 'm' before any click leaves the target where it is.
        m_mouseWorld = m_targetBody->GetPosition();
    }

    static Test* Create() { return new tamrel_Trajectories; }

    // Position after n steps of 1/60 s from p0 with per-step velocity and
    // per-step-squared gravity, as the world's integrator produces it.
    static b2Vec2 TrajectoryPoint(const b2Vec2& p0, const b2Vec2& stepVelocity, const b2Vec2& stepGravity, float n)
    {
        return p0 + n * stepVelocity + 0.5f * (n * n + n) * stepGravity;
    }

    // Launch velocity that makes the computer's ball climb to 0.26 above the
    // target point and arrive there horizontally, beside it.
    b2Vec2 ComputerLaunchVelocity() const
    {
        const b2Vec2 target = m_targetBody->GetPosition();
        const b2Vec2 launch = ComputerLaunchPoint();
        const float stepGravityY = StepGravity().y;

        const float height = target.y + 0.26f - launch.y;
        float vy = 0.0f;
        if (height > 0.0f) {
            // a s^2 + 0.5 s + h = 0 for the per-step vertical speed s.
            const float a = 0.5f / stepGravityY;
            const float discriminant = 0.25f - 4.0f * a * height;
            const float s1 = (-0.5f - sqrtf(discriminant)) / (2.0f * a);
            const float s2 = (sqrtf(discriminant) - 0.5f) / (2.0f * a);
            vy = 60.0f * (s1 >= 0.0f ? s1 : s2);
        }

        const float aimX = target.x > launch.x ? target.x - 0.25f : target.x + 0.25f;
        // Steps to the apex; -1 for a horizontal shot, which then goes away
        // from the target.
        const float stepsToApex = height > 0.0f ? -(vy * k_stepTime) / stepGravityY - 1.0f : -1.0f;
        const float vx = (aimX - launch.x) / stepsToApex * 60.0f;
        return b2Vec2(vx, vy);
    }

    void Step(Settings* settings) override
    {
        const b2Vec2 launchPoint = m_launcher->GetWorldPoint(UserLaunchPointLocal());
        if (!m_userFired)
            m_userProjectile->SetTransform(launchPoint, m_launcher->GetAngle());
        const b2Vec2 launchVelocity = m_launcher->GetWorldVector(b2Vec2(m_launchSpeed, 0.0f));

        TrajectoryRayCastClosestCallback raycast(m_userProjectile);
        DrawPrediction(launchPoint, launchVelocity, &raycast);
        DrawMarkers(raycast);
        DrawApexLine(launchPoint, launchVelocity);
        DrawComputerPreview();

        if (!m_computerFired)
            m_computerProjectile->SetTransform(ComputerLaunchPoint(), 0.0f);

        Test::Step(settings);

        m_debugDraw.DrawString(5, m_textLine, "Rotate the circle on the left to change launch direction");
        m_textLine += 15;
        m_debugDraw.DrawString(5, m_textLine, "Use a/s to change the launch speed");
        m_textLine += 15;
        m_debugDraw.DrawString(5, m_textLine, "Use q/w to launch and reset the projectile");
        m_textLine += 30;
        m_debugDraw.DrawString(5, m_textLine, "Use d/f to launch and reset the computer controlled projectile");
        m_textLine += 15;
        m_debugDraw.DrawString(5, m_textLine, "Hold down m and use the left mouse button to move the computer's target");
        m_textLine += 15;
    }

    void Keyboard(unsigned char key) override
    {
        switch (key) {
        case 'q':
            Launch(m_userProjectile, m_launcher->GetWorldPoint(UserLaunchPointLocal()), m_launcher->GetAngle(),
                   m_launcher->GetWorldVector(b2Vec2(m_launchSpeed, 0.0f)));
            m_userFired = true;
            break;
        case 'w':
            Hold(m_userProjectile);
            m_userFired = false;
            break;
        case 'a':
            m_launchSpeed = FasterLaunchSpeed(m_launchSpeed);
            break;
        case 's':
            m_launchSpeed *= 0.98f;
            break;
        case 'd':
            Launch(m_computerProjectile, ComputerLaunchPoint(), 0.0f, ComputerLaunchVelocity());
            m_computerFired = true;
            break;
        case 'f':
            Hold(m_computerProjectile);
            m_computerFired = false;
            break;
        case 'm':
            m_targetBody->SetTransform(m_mouseWorld, 0.0f);
            break;
        default:
            break;
        }
    }

    void KeyboardUp(unsigned char key) override { B2_NOT_USED(key); }

    b2Body* m_launcher;
    b2Body* m_userProjectile;
    b2Body* m_computerProjectile;
    b2Body* m_targetBody;
    bool m_userFired;
    bool m_computerFired;
    float m_launchSpeed;

private:
    b2Vec2 StepGravity() const { return k_stepTimeSquared * m_world->GetGravity(); }

    void AddGroundBox(float hx, float hy, const b2Vec2& center, float friction)
    {
        b2FixtureDef fd;
        fd.density = 0.0f;
        fd.restitution = 0.0f;
        fd.friction = friction;
        AddBox(m_groundBody, hx, hy, center, 0.0f, fd);
    }

    void BuildArena()
    {
        AddGroundBox(20.0f, 1.0f, b2Vec2(0.0f, 0.0f), 0.2f);    // floor
        AddGroundBox(20.0f, 1.0f, b2Vec2(0.0f, 40.0f), 0.2f);   // ceiling
        AddGroundBox(1.0f, 20.0f, b2Vec2(-20.0f, 20.0f), 0.2f); // left wall
        AddGroundBox(1.0f, 20.0f, b2Vec2(20.0f, 20.0f), 0.2f);  // right wall
        AddGroundBox(1.5f, 0.25f, b2Vec2(3.0f, 35.0f), 0.95f);  // upper ledge
        AddGroundBox(1.5f, 0.25f, b2Vec2(13.0f, 30.0f), 0.95f); // lower ledge
    }

    // A downward chevron whose upper corners are level with the body origin,
    // the point the computer aims for.
    void BuildTarget()
    {
        b2BodyDef bd;
        bd.type = b2_kinematicBody;
        bd.position.Set(11.0f, 22.0f);
        m_targetBody = m_world->CreateBody(&bd);

        const b2Vec2 halves[2][3] = {
            {b2Vec2(0.0f, -0.5f), b2Vec2(0.25f, 0.0f), b2Vec2(0.0f, -0.25f)},
            {b2Vec2(0.0f, -0.5f), b2Vec2(-0.25f, 0.0f), b2Vec2(0.0f, -0.25f)},
        };
        for (const auto& half : halves) {
            b2PolygonShape triangle;
            triangle.Set(half, 3);
            b2FixtureDef fd;
            fd.shape = &triangle;
            fd.density = 0.0f;
            fd.friction = 0.95f;
            m_targetBody->CreateFixture(&fd);
        }
    }

    // A wheel on a pin whose motor holds the aim; the user turns it with the mouse.
    void BuildLauncher() { m_launcher = CreateLauncherWheel(m_world, m_groundBody, b2Vec2(-15.0f, 5.0f), 0.95f); }

    static b2PolygonShape BoxShape()
    {
        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f);
        return box;
    }

    static b2CircleShape BallShape()
    {
        b2CircleShape ball;
        ball.m_radius = 0.25f;
        return ball;
    }

    // Projectiles start out of the way and weightless; Step moves them to
    // their launch points before the first world step.
    b2Body* CreateProjectile(const b2Shape& shape)
    {
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position.Set(0.0f, -5.0f);
        bd.gravityScale = 0.0f;
        b2Body* body = m_world->CreateBody(&bd);
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.density = 1.0f;
        fd.friction = 0.95f;
        body->CreateFixture(&fd);
        return body;
    }

    static void Launch(b2Body* projectile, const b2Vec2& position, float angle, const b2Vec2& velocity)
    {
        projectile->SetAwake(true);
        projectile->SetGravityScale(1.0f);
        projectile->SetAngularVelocity(0.0f);
        projectile->SetTransform(position, angle);
        projectile->SetLinearVelocity(velocity);
    }

    // Back to held: weightless; Step keeps putting it on its launch point.
    static void Hold(b2Body* projectile)
    {
        projectile->SetGravityScale(0.0f);
        projectile->SetAngularVelocity(0.0f);
    }

    // The future path as every other step segment (a dashed line), cut
    // where a ray cast along it first meets a fixture.
    void DrawPrediction(const b2Vec2& launchPoint, const b2Vec2& launchVelocity,
                        TrajectoryRayCastClosestCallback* raycast)
    {
        const b2Vec2 stepVelocity = k_stepTime * launchVelocity;
        const b2Vec2 stepGravity = StepGravity();

        const b2Color yellow(1.0f, 1.0f, 0.0f);
        LineEnd path[k_predictionSteps + 1];
        int32 count = 0;
        b2Vec2 previous = launchPoint;
        path[count++] = LineEnd{previous, yellow};
        for (int n = 1; n < k_predictionSteps; ++n) {
            const b2Vec2 point = TrajectoryPoint(launchPoint, stepVelocity, stepGravity, float(n));
            // A vertical shot can stand still for a step at its apex: the
            // world would abort on that ray of zero length, so such a step
            // casts nothing.
            compat::RayCast(m_world, raycast, previous, point);
            if (raycast->m_hasHit) {
                path[count++] = LineEnd{raycast->m_hitPoint, yellow};
                break;
            }
            path[count++] = LineEnd{point, yellow};
            previous = point;
        }
        // The ends pair up as separate segments: every other step is drawn.
        m_debugDraw.DrawLines(path, count);
    }

    void DrawMarkers(const TrajectoryRayCastClosestCallback& raycast)
    {
        if (raycast.m_hasHit)
            m_debugDraw.DrawRoundPoint(raycast.m_hitPoint, 5.0f, b2Color(0.0f, 1.0f, 1.0f));
        m_debugDraw.DrawRoundPoint(m_userProjectile->GetPosition(), 5.0f, b2Color(0.0f, 1.0f, 0.0f));
    }

    // A horizontal line at the highest point of the predicted path.
    void DrawApexLine(const b2Vec2& launchPoint, const b2Vec2& launchVelocity)
    {
        const b2Vec2 stepVelocity = k_stepTime * launchVelocity;
        const b2Vec2 stepGravity = StepGravity();
        float apexY = launchPoint.y;
        if (launchVelocity.y >= 0.0f) {
            const float stepsToApex = -stepVelocity.y / stepGravity.y - 1.0f;
            apexY = launchPoint.y + stepsToApex * stepVelocity.y +
                    0.5f * (stepsToApex * stepsToApex + stepsToApex) * stepGravity.y;
        }
        const b2Color translucentWhite(1.0f, 1.0f, 1.0f, 0.5f);
        const LineEnd line[2] = {{b2Vec2(-20.0f, apexY), translucentWhite}, {b2Vec2(20.0f, apexY), translucentWhite}};
        m_debugDraw.DrawLines(line, 2);
    }

    // The computer's launch velocity, a tenth of it, from red to green.
    void DrawComputerPreview()
    {
        const b2Vec2 start = ComputerLaunchPoint();
        const b2Vec2 end = start + 0.1f * ComputerLaunchVelocity();
        const LineEnd line[2] = {{start, b2Color(1.0f, 0.0f, 0.0f)}, {end, b2Color(0.0f, 1.0f, 0.0f)}};
        m_debugDraw.DrawLines(line, 2);
    }
};
