// Ordered lists of value models with change signals: the read-only and the mutable interface
// and the library's implementation over an array.
#pragma once

#include <Pellix/Model.h>
#include <Pellix/Pellix_export.h>

#include <QObject>

#include <memory>
#include <vector>

namespace Tessary {

// Ranges are inclusive; inserted and updated ranges are indices after the change, removed
// ranges the indices the items had before it.
class PELLIX_EXPORT ListModel : public QObject {
    Q_OBJECT
public:
    ListModel();
    ~ListModel() override;

    virtual unsigned int GetNumberOfItems() const = 0;
    virtual std::shared_ptr<Model> GetItem(unsigned int inIndex) const = 0;

signals:
    void ItemsInserted(unsigned int inBeginIndex, unsigned int inEndIndex);
    void ItemsRemoved(unsigned int inBeginIndex, unsigned int inEndIndex);
    void ItemsUpdated(unsigned int inBeginIndex, unsigned int inEndIndex);
    void BeginAction();
    void EndAction();
};

class PELLIX_EXPORT MutableListModel : public ListModel {
    Q_OBJECT
public:
    MutableListModel();
    ~MutableListModel() override;

    virtual bool CanInsertItem(unsigned int inIndex) const = 0;
    virtual bool CanExtractItem(unsigned int inIndex) const = 0;
    virtual void SetItem(unsigned int inIndex, std::shared_ptr<Model> inItem) = 0;
    // Inserts before the index.
    virtual void InsertItem(unsigned int inIndex, std::shared_ptr<Model> inItem) = 0;
    virtual std::shared_ptr<Model> ExtractItem(unsigned int inIndex) = 0;
};

// Reports a change of any stored model as an update of every position that holds it.
// GetItem and SetItem throw std::out_of_range past the end; InsertItem and ExtractItem
// expect an index that CanInsertItem or CanExtractItem accepts.
class PELLIX_EXPORT DefaultListModel : public MutableListModel {
    Q_OBJECT
public:
    DefaultListModel();
    ~DefaultListModel() override;

    unsigned int GetNumberOfItems() const override;
    std::shared_ptr<Model> GetItem(unsigned int inIndex) const override;
    bool CanInsertItem(unsigned int inIndex) const override;
    bool CanExtractItem(unsigned int inIndex) const override;
    void SetItem(unsigned int inIndex, std::shared_ptr<Model> inItem) override;
    void InsertItem(unsigned int inIndex, std::shared_ptr<Model> inItem) override;
    std::shared_ptr<Model> ExtractItem(unsigned int inIndex) override;
    virtual void PushBackItem(std::shared_ptr<Model> inItem);
    virtual void Clear();

private slots:
    void ModelChanged();

private:
    void Watch(const std::shared_ptr<Model>& inItem);

    std::vector<std::shared_ptr<Model>> m_items;
};

}  // namespace Tessary
