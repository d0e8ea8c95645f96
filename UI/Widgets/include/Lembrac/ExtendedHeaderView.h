// The horizontal header of the framework's list and tree views: each section may carry a check
// box, a drop-down arrow or an icon at either end, and a tooltip. It paints the titles itself,
// elided at the right, shows the full title or the tooltip when the mouse rests on a section, and
// reports clicks on check boxes and drop-down arrows instead of sorting.
#pragma once

#include <Lembrac/ItemViewTypes.h>
#include <Lembrac/Lembrac_export.h>

#include <QHeaderView>
#include <QPixmap>
#include <QString>

#include <boost/signals2/signal.hpp>

#include <map>
#include <memory>

class ListView;
class ScopedConnection;
class TreeView;
class QTimer;

class LEMBRAC_EXPORT ExtendedHeaderView : public QHeaderView {
public:
    enum SectionControl { NoControl = 0, CheckBoxControl = 1, DropDownControl = 2, IconControl = 3 };

    // Section and its new checked state, after a click on its check box.
    boost::signals2::signal<void(int, bool)> sectionCheckedChanged;
    // Section and the global point below its left end, after a click on its drop-down arrow.
    boost::signals2::signal<void(int, const QPoint&)> sectionDropDownClicked;

    ExtendedHeaderView(Qt::Orientation orientation, ListView* view);
    explicit ExtendedHeaderView(TreeView* view);
    ~ExtendedHeaderView() override;

    void setSectionControl(int section, SectionControl control);
    SectionControl getSectionControl(int section) const;
    // Makes the section an icon section.
    void setSectionIcon(int section, QPixmap icon, int offset, Widgets::HEnd end);
    // Does not emit sectionCheckedChanged.
    void setSectionChecked(int section, bool checked);
    bool getSectionChecked(int section) const;
    void setSectionToolTip(int section, const QString& toolTip);
    QString getSectionToolTip(int section) const;
    // Only for a section that already has an entry.
    void setHideSectionSortIndicator(int section, bool hide);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    struct Section {
        SectionControl control = NoControl;
        QPixmap icon;
        int iconOffset = 4;
        Widgets::HEnd iconEnd = Widgets::LeftEnd;
        bool checked = false;
        QString toolTip;
        QString fullTitle;  // the whole title of the last paint that had to elide it
        bool hideSortIndicator = false;
    };

    void init();
    Section& entry(int section) { return sections[section]; }
    void updateHeaderSection(int section);
    static bool insideCheckBoxArea(int x) { return x >= 3 && x < 16; }
    static bool insideDropDownArea(int x) { return x >= 2 && x < 17; }
    int position(const QMouseEvent* event) const;
    // The section whose check box or drop-down area lies under the position, or -1.
    int controlHit(int position) const;
    void setMouseOverSection(int section, bool overControl);
    void onHoverTimerExpired();

    ListView* listView = nullptr;
    TreeView* treeView = nullptr;
    QTimer* hoverTimer = nullptr;
    std::shared_ptr<ScopedConnection> hoverConnection;
    mutable std::map<int, Section> sections;
    int hoveredSection = -1;
    bool overControl = false;
};
