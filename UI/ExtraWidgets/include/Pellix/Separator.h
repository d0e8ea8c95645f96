// A horizontal or vertical separator line.
#pragma once

#include <Pellix/Pellix_export.h>

#include <QFrame>

namespace Tessary {

class PELLIX_EXPORT Separator : public QFrame {
public:
    Separator(QWidget* inParent, Qt::Orientation inOrientation);
    ~Separator() override;
};

}  // namespace Tessary
