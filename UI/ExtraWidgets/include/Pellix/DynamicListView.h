// A scroll area with one editable row per item of a mutable list: the renderer's widget, a
// remove and an add button; an info row with only an add button while the list is empty.
#pragma once

#include <Pellix/ListModels.h>
#include <Pellix/Model.h>
#include <Pellix/Pellix_export.h>

#include <QColor>
#include <QPalette>
#include <QScrollArea>

#include <functional>
#include <memory>
#include <vector>

class QStackedWidget;
class QVBoxLayout;

namespace Tessary {

class DynamicListItem;

class PELLIX_EXPORT DynamicListView : public QScrollArea {
public:
    class PELLIX_EXPORT Theme {
    public:
        Theme();
        Theme(const Theme&);
        Theme(Theme&&) noexcept;
        Theme& operator=(const Theme&);
        Theme& operator=(Theme&&) noexcept;
        ~Theme();

        const QColor& GetBaseColor() const;
        const QColor& GetAlternateColor() const;
        void SetBaseColor(const QColor& inColor);
        void SetAlternateColor(const QColor& inColor);

    private:
        QColor m_baseColor;
        QColor m_alternateColor;
    };

    using InfoWidgetFactory = std::function<QWidget*(QWidget*)>;

    explicit DynamicListView(QWidget* inParent = nullptr);
    ~DynamicListView() override;

    QSize sizeHint() const override;
    // Set the renderer and the factory before the model: setting them later refreshes nothing.
    void SetRenderer(std::unique_ptr<ModelRenderer> inRenderer);
    void SetFactory(std::unique_ptr<ModelFactory> inFactory);
    void SetInfoWidgetFactory(const InfoWidgetFactory& inFactory);
    void SetModel(std::shared_ptr<MutableListModel> inModel);
    // 0 means no limit.
    void SetMaximumNumberOfVisibleRows(unsigned int inRows);
    void SetTheme(const Theme& inTheme);

private:
    void AddItem(DynamicListItem* inRow);
    void RemoveItem(DynamicListItem* inRow);
    void ItemsInserted(unsigned int inFirst, unsigned int inLast);
    void ItemsRemoved(unsigned int inFirst, unsigned int inLast);
    void ItemsUpdated(unsigned int inFirst, unsigned int inLast);
    void ShowInfoWidget();
    void HideInfoWidget();
    void UpdateRowHeight();
    void UpdateMaximumHeight();

    DynamicListItem* CreateRow();
    void InsertRow(unsigned int inIndex);
    void RebuildRows();
    void RefreshRow(unsigned int inIndex);
    void RefreshRowButtons(unsigned int inIndex);
    void RemoveAllRows();
    int FindRow(const DynamicListItem* inRow) const;

    unsigned int m_maximumVisibleRows = 0;
    int m_rowHeight = 16;
    QStackedWidget* m_stack;
    QVBoxLayout* m_rowsLayout;
    std::vector<DynamicListItem*> m_rows;
    DynamicListItem* m_infoRow = nullptr;
    QPalette m_rowPalette;
    std::unique_ptr<ModelRenderer> m_renderer;
    std::unique_ptr<ModelFactory> m_factory;
    InfoWidgetFactory m_infoWidgetFactory;
    std::shared_ptr<MutableListModel> m_model;
};

}  // namespace Tessary
