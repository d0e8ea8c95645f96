// Runs Qt's model tester over an item model and fails the test on any warning meanwhile.
#pragma once

#include <memory>

class QAbstractItemModel;
class QAbstractItemModelTester;

namespace TestSupport {

// While the guard lives, QAbstractItemModelTester checks every change of the model, and every
// Qt warning (the tester's findings among them) is a test failure.
class ModelTesterGuard {
public:
    explicit ModelTesterGuard(QAbstractItemModel* model);
    ~ModelTesterGuard();
    ModelTesterGuard(const ModelTesterGuard&) = delete;
    ModelTesterGuard& operator=(const ModelTesterGuard&) = delete;

    // Warnings seen so far.
    int warnings() const;

private:
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

}  // namespace TestSupport
