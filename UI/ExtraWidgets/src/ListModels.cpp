// The list model interfaces and the array-backed list.
#include "Pellix/ListModels.h"

#include <stdexcept>

namespace Tessary {

ListModel::ListModel() = default;
ListModel::~ListModel() = default;

MutableListModel::MutableListModel() = default;
MutableListModel::~MutableListModel() = default;

DefaultListModel::DefaultListModel() = default;
DefaultListModel::~DefaultListModel() = default;

unsigned int DefaultListModel::GetNumberOfItems() const { return static_cast<unsigned int>(m_items.size()); }

std::shared_ptr<Model> DefaultListModel::GetItem(unsigned int inIndex) const { return m_items.at(inIndex); }

bool DefaultListModel::CanInsertItem(unsigned int inIndex) const { return inIndex <= m_items.size(); }

bool DefaultListModel::CanExtractItem(unsigned int inIndex) const { return inIndex < m_items.size(); }

void DefaultListModel::SetItem(unsigned int inIndex, std::shared_ptr<Model> inItem)
{
    Watch(inItem);
    m_items.at(inIndex) = std::move(inItem);
    emit ItemsUpdated(inIndex, inIndex);
}

void DefaultListModel::InsertItem(unsigned int inIndex, std::shared_ptr<Model> inItem)
{
    Watch(inItem);
    m_items.insert(m_items.begin() + inIndex, std::move(inItem));
    emit ItemsInserted(inIndex, inIndex);
}

std::shared_ptr<Model> DefaultListModel::ExtractItem(unsigned int inIndex)
{
    std::shared_ptr<Model> item = std::move(m_items[inIndex]);
    m_items.erase(m_items.begin() + inIndex);
    // Every connection of the model goes, also those made for its other positions.
    if (item)
        disconnect(item.get(), &Model::ModelChanged, this, &DefaultListModel::ModelChanged);
    emit ItemsRemoved(inIndex, inIndex);
    return item;
}

void DefaultListModel::PushBackItem(std::shared_ptr<Model> inItem)
{
    Watch(inItem);
    m_items.push_back(std::move(inItem));
    const auto last = static_cast<unsigned int>(m_items.size() - 1);
    emit ItemsInserted(last, last);
}

void DefaultListModel::Clear()
{
    const auto count = static_cast<unsigned int>(m_items.size());
    m_items.clear();
    if (count > 0)
        emit ItemsRemoved(0, count - 1);
}

void DefaultListModel::ModelChanged()
{
    const QObject* changed = sender();
    for (unsigned int i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == changed)
            emit ItemsUpdated(i, i);
}

void DefaultListModel::Watch(const std::shared_ptr<Model>& inItem)
{
    if (inItem)
        connect(inItem.get(), &Model::ModelChanged, this, &DefaultListModel::ModelChanged);
}

}  // namespace Tessary
