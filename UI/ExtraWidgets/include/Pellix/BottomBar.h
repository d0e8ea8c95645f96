// The 22-pixel strip under a list or table with small flat buttons, texts, separators and
// spacing, styled through the application's style sheet.
#pragma once

#include <Pellix/Pellix_export.h>

#include <QIcon>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace Tessary {

class PELLIX_EXPORT BottomBar : public QWidget {
public:
    static constexpr int kFixedHeight = 22;

    explicit BottomBar(QWidget* inParent = nullptr);
    ~BottomBar() override;

    // A flat button with the icon at its first normal size, at least 22 wide; null (and nothing
    // added) for a null icon.
    QPushButton* AddButton(const QIcon& inIcon, const QString& inToolTip);
    QPushButton* AddButton(const QPixmap& inPixmap, const QString& inToolTip);
    QPushButton* AddPlusButton(const QString& inToolTip);
    QPushButton* AddMinusButton(const QString& inToolTip);
    QPushButton* AddNewButton(const QString& inToolTip);
    QPushButton* AddDeleteButton(const QString& inToolTip);
    QPushButton* AddActionsButton(const QString& inToolTip);  // 33 x 22
    QPushButton* AddHamburgerButton(const QString& inToolTip);

    QLabel* AddInfoLabel(const QString& inText, Qt::AlignmentFlag inAlignment);
    void AddSeparator();
    void AddWidget(QWidget* inWidget, int inStretch, Qt::AlignmentFlag inAlignment);
    void AddSpacing(int inPixels);
    void AddStretch();

private:
    QHBoxLayout* m_layout;
};

}  // namespace Tessary
