// The dynamic list view: rows that mirror the list, the info row, and the height that follows
// the number of rows.
#include "Pellix/DynamicListView.h"

#include "DynamicListItem.h"

#include <Pellix/IconButton.h>

#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace Tessary {

DynamicListView::Theme::Theme() = default;
DynamicListView::Theme::Theme(const Theme&) = default;
DynamicListView::Theme::Theme(Theme&&) noexcept = default;
DynamicListView::Theme& DynamicListView::Theme::operator=(const Theme&) = default;
DynamicListView::Theme& DynamicListView::Theme::operator=(Theme&&) noexcept = default;
DynamicListView::Theme::~Theme() = default;

const QColor& DynamicListView::Theme::GetBaseColor() const { return m_baseColor; }

const QColor& DynamicListView::Theme::GetAlternateColor() const { return m_alternateColor; }

void DynamicListView::Theme::SetBaseColor(const QColor& inColor) { m_baseColor = inColor; }

void DynamicListView::Theme::SetAlternateColor(const QColor& inColor) { m_alternateColor = inColor; }

DynamicListView::DynamicListView(QWidget* inParent)
    : QScrollArea(inParent),
      m_stack(new QStackedWidget()),
      m_rowsLayout(nullptr),
      m_infoWidgetFactory([](QWidget* inRow) { return new QWidget(inRow); })
{
    setWidgetResizable(true);
    setBackgroundRole(QPalette::Base);
    setFrameShape(QFrame::NoFrame);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->layout()->setContentsMargins(0, 0, 0, 0);
    auto* page = new QWidget();
    m_rowsLayout = new QVBoxLayout(page);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    m_rowsLayout->setSizeConstraint(QLayout::SetMinimumSize);
    m_stack->addWidget(page);
    setWidget(m_stack);
    m_rowPalette = palette();
}

DynamicListView::~DynamicListView()
{
    m_model.reset();
    m_infoWidgetFactory = nullptr;
    m_factory.reset();
    m_renderer.reset();
}

QSize DynamicListView::sizeHint() const
{
    QSize hint = m_stack->sizeHint();
    if (m_model && m_maximumVisibleRows != 0 && m_model->GetNumberOfItems() > 0) {
        const unsigned int shown = std::min(m_maximumVisibleRows, m_model->GetNumberOfItems());
        int height = static_cast<int>(shown) * m_rowHeight + 2 * frameWidth();
        if (horizontalScrollBar()->isVisible())
            height += horizontalScrollBar()->sizeHint().height();
        hint.setHeight(height);
        if (!m_rows.empty())
            hint.setWidth(m_rows.front()->sizeHint().width());
    }
    return hint;
}

void DynamicListView::SetRenderer(std::unique_ptr<ModelRenderer> inRenderer) { m_renderer = std::move(inRenderer); }

void DynamicListView::SetFactory(std::unique_ptr<ModelFactory> inFactory) { m_factory = std::move(inFactory); }

void DynamicListView::SetInfoWidgetFactory(const InfoWidgetFactory& inFactory) { m_infoWidgetFactory = inFactory; }

void DynamicListView::SetModel(std::shared_ptr<MutableListModel> inModel)
{
    if (inModel == m_model)
        return;
    if (m_model) {
        disconnect(m_model.get(), &ListModel::ItemsInserted, this, nullptr);
        disconnect(m_model.get(), &ListModel::ItemsRemoved, this, nullptr);
        disconnect(m_model.get(), &ListModel::ItemsUpdated, this, nullptr);
        // The old model still holds its items, so its rows go without asking it.
        if (!m_rows.empty()) {
            RemoveAllRows();
            ShowInfoWidget();
            UpdateMaximumHeight();
        }
    }
    m_model = std::move(inModel);
    if (m_model) {
        connect(m_model.get(), &ListModel::ItemsInserted, this, &DynamicListView::ItemsInserted);
        connect(m_model.get(), &ListModel::ItemsRemoved, this, &DynamicListView::ItemsRemoved);
        connect(m_model.get(), &ListModel::ItemsUpdated, this, &DynamicListView::ItemsUpdated);
        const unsigned int count = m_model->GetNumberOfItems();
        if (count > 0)
            ItemsInserted(0, count - 1);
        else
            ShowInfoWidget();
    } else {
        ShowInfoWidget();
    }
}

void DynamicListView::SetMaximumNumberOfVisibleRows(unsigned int inRows)
{
    if (inRows == m_maximumVisibleRows)
        return;
    m_maximumVisibleRows = inRows;
    UpdateMaximumHeight();
}

void DynamicListView::SetTheme(const Theme& inTheme)
{
    if (inTheme.GetBaseColor() != m_rowPalette.color(QPalette::Base) ||
        inTheme.GetAlternateColor() != m_rowPalette.color(QPalette::AlternateBase)) {
        m_rowPalette.setBrush(QPalette::All, QPalette::Base, QBrush(inTheme.GetBaseColor()));
        m_rowPalette.setBrush(QPalette::All, QPalette::AlternateBase, QBrush(inTheme.GetAlternateColor()));
    }
    const auto repaint = [this](DynamicListItem* ioRow) {
        ioRow->setPalette(m_rowPalette);
        if (QWidget* content = ioRow->GetContent())
            content->setPalette(palette());
    };
    if (m_infoRow) {
        repaint(m_infoRow);
        return;
    }
    for (DynamicListItem* row : m_rows)
        repaint(row);
}

DynamicListItem* DynamicListView::CreateRow()
{
    auto* row = new DynamicListItem(this);
    row->setPalette(m_rowPalette);
    return row;
}

void DynamicListView::RefreshRowButtons(unsigned int inIndex)
{
    DynamicListItem* row = m_rows[inIndex];
    row->SetLastRow(inIndex + 1 == m_model->GetNumberOfItems());
    row->GetAddButton()->setEnabled(m_model->CanInsertItem(inIndex + 1));
    row->GetRemoveButton()->setEnabled(m_model->CanExtractItem(inIndex));
}

void DynamicListView::RefreshRow(unsigned int inIndex)
{
    m_renderer->UpdateWidget(m_rows[inIndex]->GetContent(), m_model->GetItem(inIndex), ModelRenderer::Options(false));
    RefreshRowButtons(inIndex);
}

void DynamicListView::RemoveAllRows()
{
    for (DynamicListItem* row : m_rows) {
        m_rowsLayout->removeWidget(row);
        row->deleteLater();
    }
    m_rows.clear();
}

void DynamicListView::ItemsInserted(unsigned int inFirst, unsigned int inLast)
{
    if (!m_renderer || !m_model)
        return;
    const unsigned int count = m_model->GetNumberOfItems();
    if (inFirst > inLast || inLast >= count || inFirst > m_rows.size() || m_rows.size() + (inLast - inFirst + 1) != count) {
        RebuildRows();
        return;
    }
    for (unsigned int i = 0; i < count; ++i) {
        if (inFirst <= i && i <= inLast)
            InsertRow(i);
        RefreshRow(i);
    }
    if (m_infoRow) {
        m_stack->setCurrentIndex(0);
        m_infoRow->deleteLater();
        m_infoRow = nullptr;
        UpdateMaximumHeight();
    }
    UpdateRowHeight();
    UpdateMaximumHeight();
}

void DynamicListView::InsertRow(unsigned int inIndex)
{
    DynamicListItem* row = CreateRow();
    QWidget* content = m_renderer->CreateWidget(row);
    content->setPalette(palette());
    row->SetContent(content);
    connect(row, &DynamicListItem::AddItem, this, &DynamicListView::AddItem);
    connect(row, &DynamicListItem::RemoveItem, this, &DynamicListView::RemoveItem);
    m_rowsLayout->insertWidget(static_cast<int>(inIndex), row, 1);
    m_rows.insert(m_rows.begin() + inIndex, row);
}

void DynamicListView::RebuildRows()
{
    // The rows did not follow the list (it was set before the renderer): one row per item anew.
    RemoveAllRows();
    const unsigned int count = m_model->GetNumberOfItems();
    for (unsigned int i = 0; i < count; ++i)
        InsertRow(i);
    for (unsigned int i = 0; i < count; ++i)
        RefreshRow(i);
    if (count == 0) {
        ShowInfoWidget();
    } else {
        HideInfoWidget();
        m_rowsLayout->activate();
        UpdateRowHeight();
    }
    UpdateMaximumHeight();
}

void DynamicListView::ItemsRemoved(unsigned int inFirst, unsigned int inLast)
{
    if (!m_model)
        return;
    // Only rows the view has are taken out.
    if (inFirst <= inLast && inFirst < m_rows.size()) {
        const unsigned int last = std::min<unsigned int>(inLast, static_cast<unsigned int>(m_rows.size() - 1));
        for (unsigned int i = inFirst; i <= last; ++i) {
            m_rowsLayout->removeWidget(m_rows[i]);
            m_rows[i]->deleteLater();
        }
        m_rows.erase(m_rows.begin() + inFirst, m_rows.begin() + last + 1);
    }
    if (m_renderer && m_rows.size() != m_model->GetNumberOfItems()) {
        RebuildRows();
        return;
    }
    for (unsigned int i = 0; i < m_rows.size(); ++i) {
        if (m_renderer)
            RefreshRow(i);
        else
            RefreshRowButtons(i);
    }
    if (m_rows.empty()) {
        ShowInfoWidget();
    } else {
        m_rowsLayout->activate();
        UpdateRowHeight();
    }
    UpdateMaximumHeight();
}

void DynamicListView::ItemsUpdated(unsigned int inFirst, unsigned int inLast)
{
    if (!m_renderer || !m_model)
        return;
    if (m_rows.size() != m_model->GetNumberOfItems() || inFirst > inLast || inLast >= m_rows.size()) {
        RebuildRows();
        return;
    }
    for (unsigned int i = inFirst; i <= inLast; ++i)
        m_renderer->UpdateWidget(m_rows[i]->GetContent(), m_model->GetItem(i), ModelRenderer::Options(false));
    UpdateRowHeight();
    UpdateMaximumHeight();
}

int DynamicListView::FindRow(const DynamicListItem* inRow) const
{
    const auto found = std::find(m_rows.begin(), m_rows.end(), inRow);
    return found == m_rows.end() ? -1 : static_cast<int>(found - m_rows.begin());
}

void DynamicListView::AddItem(DynamicListItem* inRow)
{
    if (!m_model || !m_factory)
        return;
    if (m_rows.empty()) {
        m_model->InsertItem(0, m_factory->CreateModel(std::shared_ptr<Model>()));
        HideInfoWidget();
        return;
    }
    const int index = FindRow(inRow);
    if (index < 0)
        return;
    const auto i = static_cast<unsigned int>(index);
    m_model->InsertItem(i + 1, m_factory->CreateModel(m_model->GetItem(i)));
}

void DynamicListView::RemoveItem(DynamicListItem* inRow)
{
    const int index = FindRow(inRow);
    if (!m_model || index < 0)
        return;
    m_model->ExtractItem(static_cast<unsigned int>(index));
}

void DynamicListView::ShowInfoWidget()
{
    if (!m_infoWidgetFactory)
        return;
    if (m_infoRow) {
        m_stack->setCurrentIndex(0);
        m_infoRow->deleteLater();
        m_infoRow = nullptr;
    }
    m_infoRow = CreateRow();
    m_infoRow->SetLastRow(true);
    QWidget* content = m_infoWidgetFactory(m_infoRow);
    if (content)
        content->setPalette(palette());
    m_infoRow->SetContent(content);
    connect(m_infoRow, &DynamicListItem::AddItem, this, &DynamicListView::AddItem);
    m_stack->addWidget(m_infoRow);
    m_stack->setCurrentWidget(m_infoRow);
    UpdateMaximumHeight();
    m_infoRow->GetAddButton()->setEnabled(m_model && m_factory && m_model->CanInsertItem(0));
    m_infoRow->GetRemoveButton()->setEnabled(false);
    m_rowsLayout->activate();
}

void DynamicListView::HideInfoWidget()
{
    if (!m_infoRow)
        return;
    m_stack->setCurrentIndex(0);
    m_infoRow->deleteLater();
    m_infoRow = nullptr;
    UpdateMaximumHeight();
}

void DynamicListView::UpdateRowHeight()
{
    if (m_rows.empty())
        return;
    int tallest = 0;
    for (const DynamicListItem* row : m_rows)
        tallest = std::max(tallest, row->sizeHint().height());
    m_rowHeight = tallest;
}

void DynamicListView::UpdateMaximumHeight()
{
    int height = 2 * frameWidth();
    const unsigned int count = m_model ? m_model->GetNumberOfItems() : 0;
    if (count > 0) {
        const unsigned int shown = m_maximumVisibleRows == 0 ? count : std::min(count, m_maximumVisibleRows);
        height += static_cast<int>(shown) * m_rowHeight;
    } else if (m_infoRow) {
        height += m_infoRow->sizeHint().height();
    }
    if (horizontalScrollBar()->isVisible())
        height += horizontalScrollBar()->sizeHint().height();
    setMaximumHeight(height);
    if (m_maximumVisibleRows != 0 && sizeHint().height() >= height)
        setMinimumHeight(height);
    for (QWidget* widget = this; widget; widget = widget->parentWidget())
        widget->updateGeometry();
}

}  // namespace Tessary
