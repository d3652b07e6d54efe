/*
 * Builds the parameter table from one constant array in which a row's position is its parameter
 * index. The constructor copies the rows once into strings, ranges and defaults, so later lookups
 * only read the filled arrays.
 */
#include "core/QxParamTable.h"

namespace
{
struct Row
{
    const char* id;
    const char* name;
    float start, end, interval, defaultValue;
};

// index, id, display name (also the label), range start, end, interval, default
constexpr Row rows[QxParamTable::numParams] = {
    { "lfo_wave",    "Waveform",   0.0f, 7.0f, 1.0f, 0.0f },
    { "lfo_phase",   "Phase",      0.0f, 1.0f, 0.0f, 0.0f },
    { "lfo_smooth",  "Smooth",     0.0f, 1.0f, 0.0f, 0.0f },
    { "tp_rate",     "Rate",       0.0f, 1.0f, 0.0f, 0.5f },
    { "tp_ratesync", "Rate Sync",  0.0f, 1.0f, 0.0f, 0.0f },
    { "tp_depth",    "Depth",      0.0f, 1.0f, 0.0f, 1.0f },
    { "tp_width",    "Width",      0.0f, 1.0f, 0.0f, 0.0f },
    { "filter_low",  "Low Gain",   0.0f, 1.0f, 0.0f, 0.5f },
    { "filter_high", "High Gain",  0.0f, 1.0f, 0.0f, 0.5f },
    { "mastervol",   "Master Vol", 0.0f, 1.0f, 0.0f, 0.5f },
    { "bypass",      "Bypass",     0.0f, 1.0f, 1.0f, 0.0f },
};
} // namespace

QxParamTable::QxParamTable()
{
    for (size_t i = 0; i < (size_t) numParams; ++i)
    {
        ids[i] = rows[i].id;
        names[i] = rows[i].name;
        // The skew of 1 keeps the mapping linear. Interval 0 leaves a range continuous, while
        // interval 1 over 0..7 gives Waveform eight whole steps.
        ranges[i] = juce::NormalisableRange<float> (rows[i].start, rows[i].end, rows[i].interval, 1.0f);
        defaults[i] = rows[i].defaultValue;
    }
}
