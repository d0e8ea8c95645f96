// TCgats::SetSampleIDs: the samples of a set numbered by their places in a larger chart.
#include <Nucleorin/TCgats.h>

#include <string>

#include "CgatsData.h"

int TCgats::SetSampleIDs(int set, const std::vector<int>& ids)
{
    if (set < 0 || static_cast<std::size_t>(set) >= m_data->sets.size()) {
        SetError(kCgatsErrorArgument, "no such set");
        return kCgatsErrorArgument;
    }
    Nucleorin::CgatsSet& s = m_data->sets[static_cast<std::size_t>(set)];
    if (s.columns.sampleId < 0) {
        SetError(kCgatsErrorMissing, "the set has no SAMPLE_ID field");
        return kCgatsErrorMissing;
    }
    if (static_cast<int>(ids.size()) != s.nrSamples()) {
        SetError(kCgatsErrorArgument, "one sample number per sample needed");
        return kCgatsErrorArgument;
    }
    const std::size_t fields = s.fields.size();
    const std::size_t column = static_cast<std::size_t>(s.columns.sampleId);
    Nucleorin::CgatsValues values;
    values.reserve(s.values.size(), s.values.size() * 8);
    for (std::size_t i = 0; i < s.values.size(); ++i) {
        const bool pushed = i % fields == column ? values.push_back(std::to_string(ids[i / fields]))
                                                 : values.push_back(s.values[i]);
        if (!pushed) {
            SetError(kCgatsErrorLimit, "the set's texts outgrow the value buffer");
            return kCgatsErrorLimit;
        }
    }
    s.values = std::move(values);
    // The numbers are numbers, however the old identifiers were written.
    if (!s.quoted.empty())
        for (std::size_t sample = 0; sample < ids.size(); ++sample)
            if (sample * fields + column < s.quoted.size())
                s.quoted[sample * fields + column] = false;
    SetError(0);
    return 0;
}
