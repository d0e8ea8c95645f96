// The lock toggle beside stacked fields whose values are tied: a bracket joining the rows and a
// flat lock button; checked means locked.
#pragma once

#include <Pellix/Pellix_export.h>

#include <QWidget>

class QPushButton;

namespace Tessary {

class PELLIX_EXPORT FieldLock : public QWidget {
    Q_OBJECT
public:
    // The offset is the distance of the bracket's horizontal strokes from the top and bottom.
    explicit FieldLock(int inVerticalOffset, QWidget* inParent = nullptr);
    ~FieldLock() override;

    bool IsLocked() const;
    void SetVerticalOffset(int inOffset);

public slots:
    // Emits nothing.
    void SetLocked(bool inLocked);

signals:
    // Every click of the user, with the new state.
    void Locked(bool inLocked);

protected:
    void changeEvent(QEvent* inEvent) override;
    void paintEvent(QPaintEvent* inEvent) override;

private:
    int m_verticalOffset;
    QPushButton* m_button;
};

}  // namespace Tessary
