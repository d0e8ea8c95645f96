// A progress made of weighted steps run one after another; each step is a Progress of its own
// whose 0 to 100 fills the step's share of the sequence.
#pragma once

#include <Jubrell/Jubrell_export.h>
#include <Jubrell/Progress.h>

#include <boost/signals2/connection.hpp>

#include <mutex>
#include <vector>

class JUBRELL_EXPORT ProgressSequence : public Progress {
public:
    // count steps of equal weight.
    ProgressSequence(Progress* parent, unsigned count, bool forwardMessages);
    // Negative weights count as 0; when all are 0, every step weighs the same.
    ProgressSequence(Progress* parent, const std::vector<double>& weights, bool forwardMessages);
    ~ProgressSequence() override;

    // Makes step the running step (the previous one is disconnected); steps past the last weight
    // share the last step's range. Null disconnects the running step's percent and cancelling.
    void connect(Progress* step);

private:
    void initialize();
    void onPercentSet(double percent);
    void onMessageSet(const std::string& message);

    const bool forwardMessages;
    std::mutex stepMutex;
    int currentStep = -1;
    double totalWeight = 0.0;
    double stepStart = 0.0;
    double stepEnd = 0.0;
    std::vector<double> weights;
    boost::signals2::scoped_connection percentConnection;
    boost::signals2::scoped_connection cancelConnection;
    boost::signals2::scoped_connection messageConnection;
};
