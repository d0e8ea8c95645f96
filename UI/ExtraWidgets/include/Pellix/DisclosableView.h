// A section the user folds and unfolds: a disclosure triangle, a title and an optional busy
// indicator above a view shown only while disclosed.
#pragma once

#include <Pellix/Pellix_export.h>

#include <QWidget>

class QGridLayout;
class QPushButton;

namespace Tessary {

class BusyIndicator;
class Label;

class PELLIX_EXPORT DisclosableView : public QWidget {
    Q_OBJECT
public:
    explicit DisclosableView(QWidget* inParent = nullptr);
    ~DisclosableView() override;

    void SetView(QWidget* inView);
    void SetDisclosed(bool inDisclosed);
    bool IsDisclosed() const { return m_disclosed; }
    void SetTitle(const QString& inTitle);
    void SetTitle(const QString& inTitle, const QFont& inFont);
    void SetTitlePrototype(const QString& inPrototype);
    void SetBusy(bool inBusy);

    QSize sizeHint() const override;

signals:
    void DisclosureStateChanged(bool inDisclosed);

private:
    bool m_disclosed = false;
    QGridLayout* m_layout;
    QPushButton* m_button;
    QWidget* m_view = nullptr;
    Label* m_title;
    BusyIndicator* m_busy;
};

}  // namespace Tessary
