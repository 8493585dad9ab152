/*
 * Gives every recorded setting one numbered, float-valued access, whatever its real type. Names,
 * ranges and member pointers come from a single table, over which copying loops here.
 */
#include "session/recording.h"

#include <cmath>

namespace session {

// A row's index is the number a Setting event carries. Exactly one of the two member pointers is
// set in each row.
const SettingField k_settingFields[k_settingCount] = {
    {"hz", &Settings::hz, nullptr, 5.0f, 200.0f},
    {"velocityIterations", nullptr, &Settings::velocityIterations, 1.0f, 500.0f},
    {"positionIterations", nullptr, &Settings::positionIterations, 0.0f, 100.0f},
    {"enableWarmStarting", nullptr, &Settings::enableWarmStarting, 0.0f, 1.0f},
    {"enableContinuous", nullptr, &Settings::enableContinuous, 0.0f, 1.0f},
    {"enableSubStepping", nullptr, &Settings::enableSubStepping, 0.0f, 1.0f},
    {"enableSleep", nullptr, &Settings::enableSleep, 0.0f, 1.0f},
    {"pause", nullptr, &Settings::pause, 0.0f, 1.0f},
    {"singleStep", nullptr, &Settings::singleStep, 0.0f, 1.0f},
};

float SettingValue(const Settings& settings, int field)
{
    const SettingField& f = k_settingFields[field];
    return f.real ? settings.*f.real : float(settings.*f.integer);
}

void SetSetting(Settings* settings, int field, float value)
{
    const SettingField& f = k_settingFields[field];
    if (f.real)
        settings->*f.real = value;
    else
        settings->*f.integer = int32(value);
}

bool SettingAccepts(int field, float value)
{
    const SettingField& f = k_settingFields[field];
    // The negated form also refuses NaN, which fails both comparisons.
    if (!(value >= f.low && value <= f.high))
        return false;
    // An integer field refuses 2.5, which SetSetting would cut to 2.
    return f.real || value == std::floor(value);
}

void CopyRecordedSettings(const Settings& from, Settings* to)
{
    for (int field = 0; field < k_settingCount; ++field)
        SetSetting(to, field, SettingValue(from, field));
}

} // namespace session
