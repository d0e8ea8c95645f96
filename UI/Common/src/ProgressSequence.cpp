// Weighted steps of a progress sequence.
#include "Jubrell/ProgressSequence.h"

ProgressSequence::ProgressSequence(Progress* parent, unsigned count, bool forward)
    : Progress(parent), forwardMessages(forward), weights(count, 1.0)
{
    initialize();
}

ProgressSequence::ProgressSequence(Progress* parent, const std::vector<double>& stepWeights, bool forward)
    : Progress(parent), forwardMessages(forward), weights(stepWeights)
{
    initialize();
}

ProgressSequence::~ProgressSequence()
{
    percentConnection.disconnect();
    cancelConnection.disconnect();
    messageConnection.disconnect();
}

void ProgressSequence::initialize()
{
    totalWeight = 0.0;
    for (double& weight : weights) {
        if (!(weight >= 0.0))
            weight = 0.0;
        totalWeight += weight;
    }
    if (totalWeight == 0.0) {
        for (double& weight : weights)
            weight = 1.0;
        totalWeight = static_cast<double>(weights.size());
    }
}

void ProgressSequence::connect(Progress* step)
{
    if (!step) {
        percentConnection.disconnect();
        cancelConnection.disconnect();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(stepMutex);
        ++currentStep;
        if (currentStep < static_cast<int>(weights.size())) {
            stepStart = stepEnd;
            stepEnd = stepEnd + weights[static_cast<std::size_t>(currentStep)] / totalWeight * 100.0;
        }
    }
    percentConnection.disconnect();
    cancelConnection.disconnect();
    messageConnection.disconnect();
    percentConnection = step->signalPercentSet.connect([this](double x) { onPercentSet(x); });
    cancelConnection = getSignalCancelled().connect([step] { step->cancel(); });
    if (forwardMessages) {
        messageConnection = step->signalMessageSet.connect([this](const std::string& m) { onMessageSet(m); });
        std::string message;
        step->getMessage(message);
        if (!message.empty())
            setMessage(message);
    }
}

void ProgressSequence::onPercentSet(double x)
{
    double start, end;
    {
        std::lock_guard<std::mutex> lock(stepMutex);
        start = stepStart;
        end = stepEnd;
    }
    setPercent(start + (end - start) * x / 100.0);
}

void ProgressSequence::onMessageSet(const std::string& message) { setMessage(message); }
