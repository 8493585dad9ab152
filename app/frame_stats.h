// The last frames' step and frame times, for the panel's frame plot.
#pragma once

#include <algorithm>

const int k_plottedFrames = 300;

// One series of times in milliseconds, the newest k_plottedFrames of them,
// in a ring.
class TimeSeries
{
public:
    void Add(float ms)
    {
        m_values[m_next] = ms;
        m_next = (m_next + 1) % k_plottedFrames;
        m_count = std::min(m_count + 1, k_plottedFrames);
    }

    int Count() const { return m_count; }
    // The oldest value is at Offset() once the ring is full (0 before).
    int Offset() const { return m_count == k_plottedFrames ? m_next : 0; }
    const float* Values() const { return m_values; }

    float Current() const { return m_count == 0 ? 0.0f : m_values[(m_next + k_plottedFrames - 1) % k_plottedFrames]; }
    float Max() const
    {
        float max = 0.0f;
        for (int i = 0; i < m_count; ++i)
            max = std::max(max, m_values[i]);
        return max;
    }

private:
    float m_values[k_plottedFrames] = {};
    int m_next = 0;
    int m_count = 0;
};

struct FrameStats
{
    TimeSeries step;  // how long the scene's Step took
    TimeSeries frame; // from the start of one frame to the start of the next
};
