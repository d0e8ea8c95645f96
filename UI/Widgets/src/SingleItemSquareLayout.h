// A layout of at most one item, which it gives the largest square that fits.
#pragma once

#include <QLayout>
#include <QRect>

class SingleItemSquareLayout : public QLayout {
    Q_OBJECT
public:
    SingleItemSquareLayout(QWidget* parent, int spacing);
    explicit SingleItemSquareLayout(int spacing);
    ~SingleItemSquareLayout() override;

    // Both take nothing while an item is held.
    void addItem(QLayoutItem* item) override;
    virtual void setItem(QLayoutItem* item);
    virtual void setItemWidget(QWidget* widget);
    // The previous item, now the caller's.
    virtual QLayoutItem* replaceItem(QLayoutItem* item);
    virtual QLayoutItem* takeItem();
    virtual bool hasItem() const { return item != nullptr; }
    virtual QRect squareGeometry() const { return square; }

    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return item ? 1 : 0; }
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal | Qt::Vertical; }
    bool hasHeightForWidth() const override { return false; }
    void setGeometry(const QRect& rect) override;

private:
    QLayoutItem* item = nullptr;
    QRect lastRect;
    QRect square;
};
