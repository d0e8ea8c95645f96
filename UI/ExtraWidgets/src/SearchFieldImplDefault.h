// The default search field: line edit, right-hand magnifier or clear button, left drop-down arrow.
#pragma once

#include "Pellix/SearchField.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace Tessary {

class SearchFieldImplDefault : public SearchFieldImpl {
public:
    explicit SearchFieldImplDefault(QWidget* inParent);
    ~SearchFieldImplDefault() override;

    void SetPlaceholderText(const QString& inText) override;
    QString GetSearchString() const override;
    void SetSearchString(const QString& inText) override;
    void ClearSearchString() override;
    void SetHasMenuDropDown(bool inHasMenu) override;
    bool GetHasMenuDropDown() const override;
    QPoint GetMenuPosition() override;

    bool eventFilter(QObject* inWatched, QEvent* inEvent) override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* inEvent) override;

private:
    void LayOut(const QSize& inSize);
    void PlaceIcons(const QSize& inEditSize);
    void TextChanged(const QString& inText);
    void DropDownClicked();

    QString m_placeholderText;
    QToolButton* m_dropDown;
    QLineEdit* m_lineEdit;
    QLabel* m_searchIcon;
    QPushButton* m_cancelButton;
    bool m_hasDropDown = false;
};

}  // namespace Tessary
