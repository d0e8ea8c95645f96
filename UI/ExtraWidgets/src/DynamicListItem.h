// One row of the dynamic list view: content widget, remove and add buttons, separator below.
#pragma once

#include <QWidget>

class QGridLayout;

namespace Tessary {

class IconButton;
class Separator;

class DynamicListItem : public QWidget {
    Q_OBJECT
public:
    explicit DynamicListItem(QWidget* inParent);
    ~DynamicListItem() override;

    QWidget* GetContent() const;
    // The old content is deleted later.
    void SetContent(QWidget* inContent);
    IconButton* GetAddButton() const;
    IconButton* GetRemoveButton() const;
    // The last row shows no separator.
    void SetLastRow(bool inLast);
    bool IsLastRow() const;

signals:
    void AddItem(Tessary::DynamicListItem* inItem);
    void RemoveItem(Tessary::DynamicListItem* inItem);

private slots:
    void AddButtonClicked();
    void RemoveButtonClicked();

private:
    QWidget* m_content = nullptr;
    IconButton* m_addButton;
    IconButton* m_removeButton;
    Separator* m_separator;
    QGridLayout* m_grid;
    bool m_lastRow = false;
};

}  // namespace Tessary
