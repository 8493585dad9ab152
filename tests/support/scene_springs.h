// How closely a scene's soft joints follow 2.3's springs while it runs.
#pragma once

#include "tests/support/scene_driver.h"
#include "tests/support/spring_probe.h"

#include <vector>

// Runs frames and, for every soft distance and wheel joint, compares the
// stiffness and damping each world step used with 2.3's at the pose the step
// started from (the scene's Step must not move bodies before its base step).
struct SceneSpringSpread
{
    spring_probe::Spread stiffness;
    spring_probe::Spread damping;
};

inline SceneSpringSpread MeasureSpringSpread(Test* scene, Settings& settings, int frames, float frequencyHz,
                                             float dampingRatio)
{
    SceneSpringSpread spread;
    for (int frame = 0; frame < frames; ++frame) {
        std::vector<b2Joint*> joints;
        std::vector<spring_probe::Spring> expected;
        for (b2Joint* j = scene->m_world->GetJointList(); j; j = j->GetNext()) {
            if (!spring_probe::IsSoft(j))
                continue;
            joints.push_back(j);
            expected.push_back(spring_probe::Spring23(j, frequencyHz, dampingRatio));
        }
        RunFrame(scene, settings);
        for (size_t i = 0; i < joints.size(); ++i) {
            spread.stiffness.Add(spring_probe::Stiffness(joints[i]) / expected[i].stiffness);
            if (expected[i].damping > 0.0f)
                spread.damping.Add(spring_probe::Damping(joints[i]) / expected[i].damping);
        }
    }
    return spread;
}
