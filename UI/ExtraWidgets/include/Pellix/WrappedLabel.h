// A word-wrapping label that reports the height it needs for a width.
#pragma once

#include <Pellix/Pellix_export.h>

#include <QLabel>

namespace Tessary {

class PELLIX_EXPORT WrappedLabel : public QLabel {
public:
    explicit WrappedLabel(const QString& inText = QString(), QWidget* inParent = nullptr);
    ~WrappedLabel() override;
    int heightForWidth(int inWidth) const override;
};

}  // namespace Tessary
