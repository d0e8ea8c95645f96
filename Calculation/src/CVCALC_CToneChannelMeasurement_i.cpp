// The measured values of one tone channel and their completion against the setup channel.
#include "CVCALC_CToneChannelMeasurement_i.h"

#include <cmath>

#include <Brimtal/CErrorHandler.h>

#include "CVCALC_CToneSetupChannel_i.h"
#include "Diagnostics.h"

namespace CorvaneCalculator {

namespace {

const char* const kReconnectSetup = "CorvaneCalculator::CVCALC_CToneChannelMeasurement_i::ReconnectSetup";
const char* const kSetMeasuredPaperAndSolid =
    "CorvaneCalculator::CVCALC_CToneChannelMeasurement_i::SetMeasuredPaperAndSolid";
const char* const kSetMeasuredValues = "CorvaneCalculator::CVCALC_CToneChannelMeasurement_i::SetMeasuredValues";

} // namespace

CVCALC_CToneChannelMeasurement_i::CVCALC_CToneChannelMeasurement_i(CErrorHandler* errorHandler,
                                                                   CVCALC_CToneSetupChannel* channel,
                                                                   EMeasurementType type)
    : mErrorHandler(errorHandler), mChannel(static_cast<CVCALC_CToneSetupChannel_i*>(channel)), mType(type)
{
    if (mChannel)
        mChannel->GetPaperAndSolidValues(mPaper, mSolid);
    mMaximum = mSolid;
}

CVCALC_CToneChannelMeasurement_i&
CVCALC_CToneChannelMeasurement_i::operator=(const CVCALC_CToneChannelMeasurement_i& other)
{
    if (this == &other)
        return *this;
    mChannel = other.mChannel;
    mType = other.mType;
    mRecords = other.mRecords;
    mPaper = other.mPaper;
    mSolid = other.mSolid;
    mMaximum = other.mMaximum;
    mMaximumTone = other.mMaximumTone;
    mComplete = other.mComplete;
    return *this;
}

int CVCALC_CToneChannelMeasurement_i::ReconnectSetup(CVCALC_CToneSetupChannel* channel)
{
    if (!channel) {
        brimtalDiagnostic(mErrorHandler, "%s: Cannot reconnect tone measurement (empty)\n", kReconnectSetup);
        return -512;
    }
    mChannel = static_cast<CVCALC_CToneSetupChannel_i*>(channel);
    return 0;
}

int CVCALC_CToneChannelMeasurement_i::Reset()
{
    mRecords.clear();
    const int result = mChannel ? mChannel->GetPaperAndSolidValues(mPaper, mSolid) : -512;
    mMaximum = mSolid;
    mMaximumTone = 1.0;
    mComplete = false;
    return result;
}

int CVCALC_CToneChannelMeasurement_i::SetMeasuredPaperAndSolid(double paper, double solid, double maximum,
                                                               double maximumTone)
{
    if (!std::isfinite(paper) || !std::isfinite(solid) || !std::isfinite(maximum) || !std::isfinite(maximumTone)) {
        brimtalDiagnostic(mErrorHandler, "%s: Invalid paper, solid or maximum value\n",
                          kSetMeasuredPaperAndSolid);
        return -1;
    }
    mPaper = paper;
    mSolid = solid;
    if (maximumTone > 0.0 && maximumTone < 1.0 && maximum > solid) {
        mMaximum = maximum;
        mMaximumTone = maximumTone;
    } else {
        mMaximum = solid;
        mMaximumTone = 1.0;
    }
    return 0;
}

CVCALC_CToneChannelMeasurement_i::ERecordPart
CVCALC_CToneChannelMeasurement_i::RefusedPart(const SarnithPoint& record, double* top) const
{
    if (!(record.x > 0.0 && record.x < 1.0))
        return kRecordTone;
    // A test chart is searched in dot area; the other kinds are measured in the channel's metric.
    const EMetric metric = mType == eMeasurementTestChart ? eMetricDotArea
                           : mChannel                     ? mChannel->GetMetric()
                                                          : eMetricDotArea;
    double lower = 0.0;
    double upper = 0.0;
    int decimals = 0;
    if (mChannel)
        mChannel->GetMetricDescription(metric, lower, upper, decimals);
    if (top)
        *top = upper;
    // A value below the range that is known (above -1), of a tint lighter than its paper, is
    // kept as measured; unknown values and values above the range are left out.
    return (record.y >= lower || record.y > -1.0) && record.y <= upper ? kRecordTaken : kRecordValue;
}

int CVCALC_CToneChannelMeasurement_i::SetMeasuredValues(const std::vector<SarnithPoint>& records)
{
    mRecords.clear();
    if (!mChannel)
        return -512;
    for (const SarnithPoint& record : records) {
        const ERecordPart refused = RefusedPart(record);
        if (refused == kRecordTone)
            continue;
        if (mType != eMeasurementFromCGATS && !mChannel->HasTonePatch(mType, record.x)) {
            brimtalDiagnostic(mErrorHandler,
                              "%s: No patch setup for this tone measurement (ToneValue=%.1f%%)\n",
                              kSetMeasuredValues, record.x * 100.0);
            return -204;
        }
        if (refused == kRecordTaken)
            mRecords.insert(record);
    }
    if (mType == eMeasurementFromCGATS) {
        mComplete = !mRecords.empty();
        return 0;
    }
    mComplete = static_cast<int>(mRecords.size()) == mChannel->GetNumTonePatches(mType);
    if (mComplete)
        return 0;
    brimtalDiagnostic(
        mErrorHandler,
        "%s: Error measurement not complete: Number of measured patches not the same as setup\n",
        kSetMeasuredValues);
    return -805;
}

int CVCALC_CToneChannelMeasurement_i::GetMeasuredValues(CVCALC_ToneRecords& records) const
{
    records.insert(mRecords.begin(), mRecords.end());
    return 0;
}

} // namespace CorvaneCalculator
