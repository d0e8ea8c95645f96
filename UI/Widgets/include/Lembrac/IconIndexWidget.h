// Icon-grid cells shown by real widgets: an IconIndexWidget paints the common frame of an icon
// item (the base with its selection look, the label under it) and leaves the item's content to
// a subclass; an IconIndexWidgetDelegate makes the widgets, answers sizes and hit areas by asking
// them, and runs the label editor. Applications derive both.
#pragma once

#include <Lembrac/IconItemDelegate.h>
#include <Lembrac/ItemPainting.h>
#include <Lembrac/Lembrac_export.h>

#include <QModelIndex>
#include <QWidget>

#include <boost/signals2/signal.hpp>

#include <cstdint>

class IconIndexWidgetDelegate;
class QAbstractItemView;

class LEMBRAC_EXPORT IconIndexWidget : public QWidget {
public:
    // A child of the view, filled with the view's base brush.
    IconIndexWidget(QAbstractItemView* view, IconIndexWidgetDelegate& delegate);
    ~IconIndexWidget() override;

    // Takes the source index and selection, enables the widget as the item is, then lets the
    // subclass take the item's data; the delegate's size hints grow to this widget's hint.
    void updateFromModel(const QModelIndex& index, bool selected);
    // The delegate's actionTriggered with this widget's index.
    void fireActionSignal(int action);
    QSize sizeHint() const override;

    virtual QRect getIconBoundingRect(const QRect& rect) const;
    // Null without labels.
    virtual QRect getLabelBoundingRect(const QRect& rect) const;
    virtual bool hitTest(const QRect& rect, const QPoint& point) const;
    virtual bool editHitTest(const QRect& rect, const QPoint& point) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    virtual void doUpdateFromModel(const QModelIndex& index, bool selected) = 0;

    Widgets::SelectionRectStyle getSelectionRectStyle() const;
    QAbstractItemView* getItemView() const;
    QSize getPreferredSize() const;
    bool getPaintBase() const;
    bool getPaintLabel() const;
    QColor getBaseColor() const;
    QString getLabel() const;
    bool getIsSelected() const { return selected; }
    bool getHasFocus() const;
    bool getIsActive() const;
    QModelIndex getModelIndex() const { return modelIndex; }
    IconIndexWidgetDelegate& getIconIndexWidgetDelegate() const { return delegate; }

private:
    void adjustContentsMargins();
    Widgets::ItemOptions itemOptions() const;

    IconIndexWidgetDelegate& delegate;
    QModelIndex modelIndex;
    bool selected = false;
};

class LEMBRAC_EXPORT IconIndexWidgetDelegate : public IconItemDelegate {
public:
    // Fired by the widgets with their index and an action of the application's choice.
    boost::signals2::signal<void(const QModelIndex&, int)> actionTriggered;

    ~IconIndexWidgetDelegate() override;

    IconIndexWidget* makeIndexWidget(QAbstractItemView* view, const QModelIndex& index);
    // Opens the label editor over the item; nothing while one is open.
    void beginEdit(const QModelIndex& index);
    void deleteEditor();
    QWidget* getEditor() const { return editor; }

    // The item's widget answers; null without one.
    QRect getIconBoundingRect(const QRect& rect, const QModelIndex& index) const override;
    QRect getLabelBoundingRect(const QRect& rect, const QModelIndex& index) const override;
    // The widgets paint themselves.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // A cell without widget is measured on a widget made for the first row; the measurement is
    // kept while the view, its first item, the fonts, the style, the label and base settings, the
    // preferred size, the zoom and the fixed width stay as they were.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The view places its index widgets through here as it places editors: an index widget covers
    // its whole cell; the label editor goes where the label is.
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    // Measures the next cell without widget afresh; for subclasses whose widgets change size for
    // reasons the view does not see.
    void forgetMeasuredCellSize();

    // Exposed for the widgets.
    using IconItemDelegate::getBaseColor;
    using IconItemDelegate::getLabel;
    QSize getPreferredSize(bool* growWidth = nullptr, bool* growHeight = nullptr) const;
    virtual Widgets::SelectionRectStyle getSelectionRectStyle(const QModelIndex& index) const;

protected:
    explicit IconIndexWidgetDelegate(QAbstractItemView* view);

    virtual IconIndexWidget* doMakeIndexWidget(QAbstractItemView* view, IconIndexWidgetDelegate& delegate,
                                               const QModelIndex& index) = 0;
    void setPreferredSize(const QSize& size, bool growWidth, bool growHeight);
    void updateSizeHints(const QSize& size);

private:
    friend class IconIndexWidget;

    QWidget* editor = nullptr;
    QSize preferredSize;
    bool growWidth = false;
    bool growHeight = false;
    QSize sizeHints{0, 0};

    // The size hint of the last widget made to measure a cell, with what it depended on.
    struct MeasuredCell {
        bool valid = false;
        // Whether the delegate made a widget to measure on.
        bool made = false;
        const QAbstractItemModel* model = nullptr;
        std::uint64_t generation = 0;
        bool paintBase = false;
        bool paintLabel = false;
        QSize preferredSize;
        bool growWidth = false;
        bool growHeight = false;
        double zoom = 0.0;
        int fixedWidth = -1;
        QSize hint;
    };
    mutable MeasuredCell measuredCell;
};
