// A CGATS chart that also answers the chart keywords of a min-dot chart.
#pragma once

#include <cstdint>

#include <Nucleorin/TCgats.h>
#include <Wardolin/Wardolin_export.h>

namespace Wardolin {

class WARDOLIN_EXPORT CGATSFile : public TCgats {
public:
    explicit CGATSFile(const char* path);
    CGATSFile(const CGATSFile&) = default;
    CGATSFile& operator=(const CGATSFile&) = default;
    ~CGATSFile() override;

    // "OUTPUT_RESOLUTION" and "SCREEN_RULING" as decimal integers (leading blanks and a sign
    // allowed, trailing text ignored). Throw WardolinException when the keyword is missing,
    // empty, not a number, out of range or not above 0.
    std::int32_t getOutputResolution() const;
    std::int32_t getScreenRuling() const;
    // The keyword's value text; null when the keyword is absent.
    const char* getCustomTagValue(const char* keyword) const;

private:
    std::int32_t positiveTag(const char* keyword) const;
};

} // namespace Wardolin
