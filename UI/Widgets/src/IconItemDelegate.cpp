// Sizes, painting, hit areas and label editing of the icon grid's cells.
#include "Lembrac/IconItemDelegate.h"

#include <Lembrac/EventSignaller.h>
#include <Lembrac/IconListQtModel.h>
#include <Lembrac/IconListView.h>
#include <Lembrac/ItemLabelTextEdit.h>
#include <Lembrac/ItemOptions.h>
#include <Lembrac/ItemPainting.h>
#include <Lembrac/WidgetStyle.h>
#include <Lembrac/ZoomModel.h>

#include <QAbstractItemView>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int LabelHeight = 20;

}  // namespace

IconItemDelegate::IconItemDelegate(QAbstractItemView* view) : StyledItemDelegate(view) {}

IconItemDelegate::~IconItemDelegate() = default;

void IconItemDelegate::setFixedNumberOfColumnsPerRow(int width, int columns)
{
    viewWidth = width;
    fixedColumns = columns;
}

int IconItemDelegate::getFixedWidth() const
{
    return viewWidth > 0 && fixedColumns > 0 ? viewWidth / fixedColumns : -1;
}

double IconItemDelegate::getScale() const
{
    const auto* view = dynamic_cast<const IconListView*>(getItemView());
    if (view && view->getZoomModel())
        return view->getZoomModel()->getValue();
    return 1.0;
}

void IconItemDelegate::getMarginAndCorner(const QModelIndex& index, int& margin, int& corner) const
{
    margin = 0;
    corner = 0;
    if (!paintBase)
        return;
    const int fixed = getFixedWidth();
    const int reference = fixed >= 0 ? fixed : sizeHintContents(index, -1).width();
    margin = static_cast<int>(reference * 0.1);
    corner = std::min(8, static_cast<int>(margin * 0.9 + 0.5));
}

void IconItemDelegate::getFrameSize(const QRect&, const QModelIndex& index, int& left, int& top, int& right,
                                    int& bottom) const
{
    int margin = 0;
    int corner = 0;
    getMarginAndCorner(index, margin, corner);
    const int base = paintBase ? 12 + margin : 0;
    left = top = right = bottom = base;
    if (paintLabel) {
        bottom = base + LabelHeight;
        top -= std::min(margin, 10);
        bottom -= std::min(margin, 10);
    }
}

QSize IconItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    int left = 0, top = 0, right = 0, bottom = 0;
    getFrameSize(option.rect, index, left, top, right, bottom);
    const int fixed = getFixedWidth();
    const int contentsWidth = fixed > 0 ? std::max(0, fixed - left - right) : -1;
    const QSize contents = sizeHintContents(index, contentsWidth);
    QSize hint(contents.width() + left + right, contents.height() + top + bottom);
    if (fixed > 0)
        hint.setWidth(fixed);
    return hint;
}

namespace {

struct CellRects {
    QRect tile;
    QRect contents;
    QRect label;
};

}  // namespace

// The tile, contents and label rectangles of a cell, as paint lays them out.
static CellRects layoutCell(const QRect& cell, int margin, int corner, bool paintBase, bool paintLabel)
{
    CellRects rects;
    QRect r = cell.adjusted(margin, margin, -margin, -margin);
    if (paintLabel) {
        const int grow = std::min(margin, 10);
        r.adjust(0, -grow, 0, grow - LabelHeight);
    }
    if (paintBase)
        r.adjust(10, 10, -10, -10);
    rects.tile = r;
    rects.contents = r.adjusted(2, 2, -2, -2);
    const QRect& c = rects.contents;
    rects.label = QRect(c.left() - margin - 8, c.bottom() + corner + 3, c.width() + 2 * margin + 16, LabelHeight);
    return rects;
}

void IconItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    int margin = 0;
    int corner = 0;
    getMarginAndCorner(index, margin, corner);
    const CellRects rects = layoutCell(option.rect, margin, corner, paintBase, paintLabel);
    const Widgets::ItemOptions options(option.state, getItemView());
    painter->save();
    if (paintBase)
        Widgets::paintIconBase(painter, rects.tile, getBaseColor(index), options, Widgets::SelectionRectRounded,
                               corner);
    painter->restore();
    const QRect& c = rects.contents;
    if (c.left() < c.right() && c.top() < c.bottom())
        paintContents(painter, option, index, c);
    if (paintLabel && index != editingIndex) {
        const QString label = getLabel(index);
        if (!label.isEmpty()) {
            painter->save();
            Widgets::paintIconLabel(painter, rects.label, label, options);
            painter->restore();
        }
    }
}

QRect IconItemDelegate::getIconBoundingRect(const QRect& cell, const QModelIndex& index) const
{
    int left = 0, top = 0, right = 0, bottom = 0;
    getFrameSize(cell, index, left, top, right, bottom);
    return cell.adjusted(left - 10, top - 10, 10 - right, 10 - bottom);
}

QRect IconItemDelegate::labelRect(const QRect& cell, const QModelIndex& index) const
{
    int margin = 0;
    int corner = 0;
    getMarginAndCorner(index, margin, corner);
    return layoutCell(cell, margin, corner, paintBase, paintLabel).label;
}

QRect IconItemDelegate::getLabelBoundingRect(const QRect& cell, const QModelIndex& index) const
{
    if (!paintLabel)
        return QRect();
    const QString label = getLabel(index);
    if (label.isEmpty())
        return QRect();
    return Widgets::getIconLabelBoundingRect(labelRect(cell, index), label, Widgets::ItemOptions(true, true, true));
}

bool IconItemDelegate::hitTest(const QRect& cell, const QPoint& point, const QModelIndex& index) const
{
    return index.isValid() && cell.contains(point) &&
           (getIconBoundingRect(cell, index).contains(point) || getLabelBoundingRect(cell, index).contains(point));
}

bool IconItemDelegate::editHitTest(const QRect& cell, const QPoint& point, const QModelIndex& index) const
{
    return index.isValid() && cell.contains(point) && getLabelBoundingRect(cell, index).contains(point);
}

void IconItemDelegate::paintContents(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                                     const QRect& contents) const
{
    paintInRect(painter, option, index, contents);
}

QSize IconItemDelegate::sizeHintContents(const QModelIndex&, int width) const
{
    return width < 0 ? QSize(20, 20) : QSize(width, width);
}

QColor IconItemDelegate::getBaseColor(const QModelIndex&) const { return Qt::white; }

QString IconItemDelegate::getLabel(const QModelIndex&) const { return QString(); }

QWidget* IconItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    QWidget* editor = doCreateEditor(parent, option, index);
    if (!editor)
        return nullptr;
    // Hiding the editor ends the editing state, so the label is painted again.
    EventSignaller::create(editor, QEvent::Hide, [this] { setEditingIndex(QModelIndex()); });
    editingIndex = index;
    return editor;
}

QWidget* IconItemDelegate::doCreateEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex&) const
{
    const QRect& cell = option.rect;
    const int viewportWidth = getItemView() ? getItemView()->viewport()->width() : cell.right();
    // The editor may widen beyond the cell, never past the viewport's edges.
    const int maximumWidth =
        std::min(cell.width() + 50, cell.width() + 2 * std::min(viewportWidth - cell.right(), cell.left()));
    QFont font;
    font.setPointSize(Widgets::getSmallFontPointSize());
    font.setWeight(QFont::Bold);
    return new ItemLabelTextEdit(parent, maximumWidth, 100, Widgets::HCenter, font);
}

void IconItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* label = dynamic_cast<ItemLabelTextEdit*>(editor)) {
        label->setText(index.data(Qt::EditRole).toString());
        label->selectAll();
    }
}

void IconItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* label = dynamic_cast<ItemLabelTextEdit*>(editor))
        model->setData(index, label->text(), Qt::EditRole);
}

void IconItemDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const
{
    const QRect label = getLabelBoundingRect(option.rect, index);
    if (label.isNull()) {
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
        return;
    }
    editor->setGeometry(label.adjusted(-6, -2, 6, 2));
}

void IconItemDelegate::forceUpdateParentModels()
{
    for (IconListQtModel* model : parentModels)
        model->forceUpdateItems();
}
