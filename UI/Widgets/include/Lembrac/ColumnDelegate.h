// The description and behaviour of one column of the framework's list and tree models: header
// title, icon, tooltip and alignment, width and resize mode, the flags it grants, cell colours,
// hot spots, edit triggers, row comparison, cell data and the callbacks that take edits.
// Applications subclass it per column; one delegate may serve several models at once.
#pragma once

#include <Lembrac/HotSpotInfo.h>
#include <Lembrac/ItemViewTypes.h>
#include <Lembrac/Lembrac_export.h>

#include <QAbstractItemView>
#include <QBrush>
#include <QColor>
#include <QHeaderView>
#include <QModelIndex>
#include <QPixmap>
#include <QString>
#include <QVariant>

#include <boost/function.hpp>
#include <boost/signals2/signal.hpp>

#include <set>
#include <string>
#include <vector>

class ListQtModel;
class TreeQtModel;
class QAbstractItemDelegate;
class QAbstractItemModel;

enum LessThanResult { LessThanUndecided = -1, LessThanFalse = 0, LessThanTrue = 1 };

class LEMBRAC_EXPORT ColumnDelegate {
public:
    using EditCallBack = boost::function<bool(const QModelIndex&, const QVariant&)>;
    using ValidateCallBack = boost::function<Widgets::ValidateCallBackResult(const QModelIndex&, const QVariant&)>;
    using MetaDataCallBack = boost::function<QVariant(const QModelIndex&, int)>;

    // Emitted by every setWidthHint, with the width.
    boost::signals2::signal<void(int)> widthHintChanged;
    // The list view emits it with the edited index when an editor closes without a commit.
    boost::signals2::signal<void(const QModelIndex&)> indexSignal;

    ColumnDelegate();
    virtual ~ColumnDelegate();
    ColumnDelegate(const ColumnDelegate&) = delete;
    ColumnDelegate& operator=(const ColumnDelegate&) = delete;

    // Adjusts the flags the model computed for a cell of the column.
    virtual void flags(const QModelIndex& index, Qt::ItemFlags& flags) const;
    // The title for the display role, its alignment for the alignment role.
    virtual QVariant headerData(int role) const;
    // Passes an edit to the edit or check-state callback; true when the row changed.
    virtual bool setData(QAbstractItemModel* model, const QModelIndex& index, const QVariant& value, int role);
    // A new item delegate for the column, owned by the view; null for the view's default.
    virtual QAbstractItemDelegate* makeItemDelegate(QAbstractItemView* view) const;
    virtual bool isGroup() const;
    // Orders two rows; in a grouped list rows of different groups follow the group order
    // whatever the item order.
    virtual LessThanResult lessThan(const QModelIndex& left, const QModelIndex& right, Qt::SortOrder sortOrder,
                                    Qt::SortOrder groupSortOrder) const;
    virtual QAbstractItemView::EditTriggers doGetEditTriggers() const;
    virtual std::vector<HotSpotInfo> getItemHotSpots(const QModelIndex& index) const;

    // The cell's value: the metadata callback's answer when it gives a valid one, else data.
    QVariant getData(const QModelIndex& index, int role) const;

    void setWidthHint(int width);
    int getWidthHint() const { return widthHint; }
    void setResizeMode(QHeaderView::ResizeMode mode) { resizeMode = mode; }
    QHeaderView::ResizeMode getResizeMode() const { return resizeMode; }
    void setIsEditable(bool value) { editable = value; }
    bool getIsEditable() const { return editable; }
    void setIsEnabled(bool value) { enabled = value; }
    bool getIsEnabled() const { return enabled; }
    void setIsSelectable(bool value) { selectable = value; }
    bool getIsSelectable() const { return selectable; }
    void setIsDragEnabled(bool value) { dragEnabled = value; }
    bool getIsDragEnabled() const { return dragEnabled; }
    void setIsUserCheckable(bool value) { userCheckable = value; }
    bool getIsUserCheckable() const { return userCheckable; }
    void setTitleToolTip(const QString& toolTip) { titleToolTip = toolTip; }
    QString getTitleToolTip() const { return titleToolTip; }
    void setTitleIcon(const QPixmap& icon, int offset, Widgets::HEnd end);
    const QPixmap& getTitleIcon() const { return titleIcon; }
    int getTitleIconOffset() const { return titleIconOffset; }
    Widgets::HEnd getTitleIconEnd() const { return titleIconEnd; }
    void setTitle(const QString& value) { title = value; }
    const QString& getTitle() const { return title; }
    void setTitleAlignment(const Qt::Alignment& alignment) { titleAlignment = alignment; }
    const Qt::Alignment& getTitleAlignment() const { return titleAlignment; }
    void setStringID(const std::string& id) { stringId = id; }
    const std::string& getStringID() const { return stringId; }
    void setTextColor(const QColor& color) { textColor = color; }
    QColor getTextColor() const { return textColor; }
    void setHotSpots(const std::vector<HotSpotInfo>& spots) { hotSpots = spots; }
    const std::vector<HotSpotInfo>& getHotSpots() const { return hotSpots; }
    void setBackgroundBrush(const QBrush& brush) { backgroundBrush = brush; }
    QBrush getBackgroundBrush() const { return backgroundBrush; }
    void setEditTriggers(QAbstractItemView::EditTriggers triggers) { editTriggers = triggers; }
    QAbstractItemView::EditTriggers getEditTriggers() const { return editTriggers; }

    void setEditCallBack(EditCallBack callBack) { editCallBack.swap(callBack); }
    EditCallBack getEditCallBack() const { return editCallBack; }
    void setValidateCallBack(ValidateCallBack callBack) { validateCallBack.swap(callBack); }
    ValidateCallBack getValidateCallBack() const { return validateCallBack; }
    void setEditCheckStateCallBack(EditCallBack callBack) { editCheckStateCallBack.swap(callBack); }
    EditCallBack getEditCheckStateCallBack() const { return editCheckStateCallBack; }
    void setValidateCheckStateCallBack(EditCallBack callBack) { validateCheckStateCallBack.swap(callBack); }
    EditCallBack getValidateCheckStateCallBack() const { return validateCheckStateCallBack; }
    void setMetaDataCallBack(MetaDataCallBack callBack) { metaDataCallBack.swap(callBack); }
    MetaDataCallBack getMetaDataCallBack() const { return metaDataCallBack; }

protected:
    // The background brush (when it has a style), the text colour as a solid brush (when valid).
    virtual QVariant data(const QModelIndex& index, int role) const;
    // Default: undecided.
    virtual LessThanResult doLessThan(const QModelIndex& left, const QModelIndex& right) const;

    // Asks every model holding the delegate to repaint its column.
    void forceUpdateParentModels();

private:
    friend class ListQtModel;
    friend class TreeQtModel;

    void addedToParentModel(ListQtModel* model) { parentListModels.insert(model); }
    void addedToParentModel(TreeQtModel* model) { parentTreeModels.insert(model); }
    void removedFromParentModel(ListQtModel* model) { parentListModels.erase(model); }
    void removedFromParentModel(TreeQtModel* model) { parentTreeModels.erase(model); }

    int widthHint = 150;
    QHeaderView::ResizeMode resizeMode = QHeaderView::Interactive;
    bool editable = false;
    bool enabled = true;
    bool selectable = true;
    bool dragEnabled = false;
    bool userCheckable = false;
    QString titleToolTip;
    QPixmap titleIcon;
    int titleIconOffset = 4;
    Widgets::HEnd titleIconEnd = Widgets::LeftEnd;
    QString title;
    Qt::Alignment titleAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    std::string stringId;
    QColor textColor;
    std::vector<HotSpotInfo> hotSpots;
    QBrush backgroundBrush;
    std::set<ListQtModel*> parentListModels;
    std::set<TreeQtModel*> parentTreeModels;
    QAbstractItemView::EditTriggers editTriggers = QAbstractItemView::DoubleClicked;
    EditCallBack editCallBack;
    ValidateCallBack validateCallBack;
    EditCallBack editCheckStateCallBack;
    EditCallBack validateCheckStateCallBack;
    MetaDataCallBack metaDataCallBack;
};
