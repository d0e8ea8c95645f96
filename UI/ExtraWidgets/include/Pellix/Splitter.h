// A splitter whose handles show a grip picture.
#pragma once

#include <Pellix/Pellix_export.h>

#include <QSplitter>

namespace Tessary {

class PELLIX_EXPORT Splitter : public QSplitter {
public:
    explicit Splitter(Qt::Orientation inOrientation, QWidget* inParent = nullptr);
    ~Splitter() override;

protected:
    QSplitterHandle* createHandle() override;
};

}  // namespace Tessary
