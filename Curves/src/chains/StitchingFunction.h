// A function made of pieces, each answering the inputs below its end point.
#pragma once

#include <memory>
#include <vector>

#include "TransferFunction.h"

namespace Calibration {

class StitchingFunction : public Screening::TransferFunction {
public:
    // End points are expected to ascend in adding order.
    void addPiece(double endPoint, std::shared_ptr<const Screening::TransferFunction> function);

    // The first piece whose end point (the last excepted) is greater than x; else the last piece.
    // An input equal to an end point belongs to the next piece. Without pieces: x.
    double evaluate(double x) const override;
    // Runs of inputs that fall into one piece go to that piece together.
    void evaluateTable(int n, double* values) const override;
    unsigned long revision() const override;
    bool isEqual(const Screening::TransferFunction& other) const override;

    const std::vector<double>& getEndPoints() const { return endPoints; }

private:
    std::vector<double> endPoints;
    std::vector<std::shared_ptr<const Screening::TransferFunction>> pieces;
};

} // namespace Calibration
