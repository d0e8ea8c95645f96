// What was measured for one tone channel of a setup: paper, solid and maximum in the channel's
// metric, the measured tone records and whether they cover the channel's patches.
#pragma once

#include <string>
#include <vector>

#include <Brimtal/CVCALC_CMeasurement.h>

namespace CorvaneCalculator {

class CErrorHandler;
class CVCALC_CToneSetupChannel;
class CVCALC_CToneSetupChannel_i;

class CVCALC_CToneChannelMeasurement_i {
public:
    // Paper and solid from the channel (may be null: nothing bound yet).
    CVCALC_CToneChannelMeasurement_i(CErrorHandler* errorHandler, CVCALC_CToneSetupChannel* channel,
                                     EMeasurementType type);
    CVCALC_CToneChannelMeasurement_i(const CVCALC_CToneChannelMeasurement_i& other) = default;
    // Keeps its own error handler.
    CVCALC_CToneChannelMeasurement_i& operator=(const CVCALC_CToneChannelMeasurement_i& other);
    virtual ~CVCALC_CToneChannelMeasurement_i() = default;

    // 0, or -512 for a null channel.
    int ReconnectSetup(CVCALC_CToneSetupChannel* channel);
    // Empties the records and reloads paper and solid from the channel.
    int Reset();
    int SetMeasuredPaperAndSolid(double paper, double solid, double maximum, double maximumTone);
    // Which part of a measured record SetMeasuredValues leaves out: the tone when it is not
    // strictly between 0 and 1 (0 and 1 are the paper and the solid, kept apart), else the value
    // when it is -1 or below (the mark of an unknown value) or above the top of the range of the
    // metric the records are measured in (top receives it); kRecordTaken for a record it keeps.
    enum ERecordPart { kRecordTaken, kRecordTone, kRecordValue };
    ERecordPart RefusedPart(const SarnithPoint& record, double* top = nullptr) const;
    // Keeps the records RefusedPart takes; 0, -512 without a channel, -204 for a tone without a
    // patch of the type, -805 when incomplete.
    int SetMeasuredValues(const std::vector<SarnithPoint>& records);
    int GetMeasuredValues(CVCALC_ToneRecords& records) const;
    // The channel block of the measurement report; the title is not used.
    virtual std::string toString(int level, const char* title) const;

    CVCALC_CToneSetupChannel_i* GetSetupChannel() const { return mChannel; }
    EMeasurementType GetMeasurementType() const { return mType; }
    double GetPaperValue() const { return mPaper; }
    double GetSolidValue() const { return mSolid; }
    double GetMaximumValue() const { return mMaximum; }
    double GetMaximumTone() const { return mMaximumTone; }
    bool IsComplete() const { return mComplete; }
    const CVCALC_ToneRecords& GetRecords() const { return mRecords; }
    void SetErrorHandler(CErrorHandler* errorHandler) { mErrorHandler = errorHandler; }

private:
    CErrorHandler* mErrorHandler;
    CVCALC_CToneSetupChannel_i* mChannel;
    EMeasurementType mType;
    CVCALC_ToneRecords mRecords;
    double mPaper = 0.0;
    double mSolid = 0.0;
    double mMaximum = 0.0;
    double mMaximumTone = 1.0;
    bool mComplete = false;
};

} // namespace CorvaneCalculator
