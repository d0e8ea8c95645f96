#include <HalvornWizard/HVN_MinDotControlStrip.h>

#include <HalvornCore/HVN_Localization.h>

#include <Quarnibel/HVNScreenSelector.h>

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace Halvic {

namespace {

QPixmap resourcePixmap(const char* name)
{
    const std::string path = getResourceFilePath(name);
    return path.empty() ? QPixmap() : QPixmap(QString::fromStdString(path));
}

}  // namespace

HVN_MinDotControlStrip::HVN_MinDotControlStrip(QWidget* parent)
    : QWidget(parent), okIcon(resourcePixmap("status-ok-16h.png")), notOkIcon(resourcePixmap("status-nok-16h.png"))
{
    qRegisterMetaType<DotPopulationType>("DotPopulationType");
    qRegisterMetaType<MinDotType>("MinDotType");
    setMouseTracking(true);
}

void HVN_MinDotControlStrip::setDotPopulationsAndMinDots(const std::vector<DotPopulationType>& rows,
                                                        const std::vector<MinDotType>& columns)
{
    rowValues = rows;
    columnValues = columns;
    for (MinDotType value : columnValues)
        if (static_cast<long long>(value) < toneLimit && value > largestTint)
            largestTint = value;
}

void HVN_MinDotControlStrip::setPatches(const std::vector<HVN_StripPatch>& patches) { patchList = patches; }

void HVN_MinDotControlStrip::setSelection(int row, int column)
{
    selRow = row;
    selColumn = column;
    update();
}

int HVN_MinDotControlStrip::cellSize(int width, int height, int rowCount, int columnCount, int margin, int maximum)
{
    const double byHeight = static_cast<double>(height - 3 * margin) / (rowCount + 1);
    const double byWidth = static_cast<double>(width - 3 * margin) / (columnCount + 1);
    const int cell = static_cast<int>(std::min(byHeight, byWidth));
    return std::max(0, std::min(cell, maximum));
}

int HVN_MinDotControlStrip::tintAlpha(unsigned value, unsigned largest, float population)
{
    if (largest == 0)
        return 0;
    const double alpha = static_cast<double>(value) / largest * 128.0 * static_cast<double>(population);
    return std::clamp(static_cast<int>(alpha), 0, 255);
}

QString HVN_MinDotControlStrip::toneText(double toneValue) { return QString::number(toneValue * 100.0, 'f', 1); }

const HVN_StripPatch* HVN_MinDotControlStrip::patchAt(int row, int column) const
{
    const int inner = static_cast<int>(columnValues.size()) - 2;
    if (row < 0 || column < 1 || column > inner)
        return nullptr;
    const std::size_t entry = static_cast<std::size_t>(column - 1) + static_cast<std::size_t>(inner) * row;
    return entry < patchList.size() ? &patchList[entry] : nullptr;
}

void HVN_MinDotControlStrip::cellAt(const QPoint& position, int& row, int& column) const
{
    const int pitch = cellPixels + spacing;
    column = (position.x() - margin) / pitch - 1;
    row = (position.y() - margin) / pitch - 1;
}

QString HVN_MinDotControlStrip::toolTipAt(const QPoint& position) const
{
    int row = 0;
    int column = 0;
    cellAt(position, row, column);
    const HVN_StripPatch* patch = patchAt(row, column);
    return patch ? QString::fromStdString(patch->toolTip) : QString();
}

bool HVN_MinDotControlStrip::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    QToolTip::showText(help->globalPos(), QString());
    const QString tip = toolTipAt(help->pos());
    if (!tip.isEmpty())
        QToolTip::showText(help->globalPos(), tip, this);
    return true;
}

void HVN_MinDotControlStrip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    int row = 0;
    int column = 0;
    cellAt(event->pos(), row, column);
    const int columns = static_cast<int>(columnValues.size());
    const int rows = static_cast<int>(rowValues.size());
    if (column > 0 && column < columns - 1 && row > 0 && row < rows)
        emit selectionChanged(rowValues[static_cast<std::size_t>(row)], columnValues[static_cast<std::size_t>(column)]);
}

void HVN_MinDotControlStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int columns = static_cast<int>(columnValues.size());
    const int rows = static_cast<int>(rowValues.size());
    cellPixels = cellSize(width(), height(), rows, columns, margin, maxPatchSize);
    const int size = cellPixels;

    painter.setPen(QPen(Qt::black, spacing, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawRect(0, 0, width(), height());
    if (rowValues.empty() || columnValues.empty())
        return;

    const int pitch = size + spacing;
    const int half = size / 2;
    const int iconX = half - okIcon.width() / 2;
    for (int c = -1; c < columns; ++c) {
        const int x = margin + (c + 1) * pitch;
        for (int r = -1; r < rows; ++r) {
            const int y = margin + (r + 1) * pitch;
            const QRect cell(x, y, size, size);
            if (c < 0 && r < 0)
                continue;
            if (c < 0) {
                painter.setPen(Qt::black);
                painter.drawText(cell, Qt::AlignCenter,
                                 QString::fromStdString(HVNScreenSelector::to_string(rowValues[static_cast<std::size_t>(r)])));
                continue;
            }
            if (r < 0) {
                painter.setPen(Qt::black);
                painter.drawText(cell, Qt::AlignCenter, QString::number(columnValues[static_cast<std::size_t>(c)]));
                continue;
            }

            QPen outline(Qt::white, 0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
            if (r == 0) {
                outline.setColor(Qt::black);
                outline.setWidth(spacing);
            } else if (r == selRow && c == selColumn) {
                outline.setColor(QColor(18, 196, 18));
                outline.setWidth(2 * spacing);
            }
            const unsigned value = columnValues[static_cast<std::size_t>(c)];
            QColor fill;
            if (static_cast<long long>(value) <= toneLimit) {
                const int grey = (100 - toneLimit) * 256 / 100;
                fill = QColor(grey, grey, grey, tintAlpha(value, largestTint, rowValues[static_cast<std::size_t>(r)]));
            } else {
                const int grey = std::clamp((100 - static_cast<int>(std::min(value, 100u))) * 256 / 100, 0, 255);
                fill = QColor(grey, grey, grey, 255);
            }
            painter.fillRect(cell, fill);
            painter.setPen(outline);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(cell);

            if (r != 0 && c > 0 && c < columns - 1) {
                const HVN_StripPatch* patch = patchAt(r, c);
                if (patch) {
                    const QPixmap& icon = patch->recommended ? okIcon : patch->rejected ? notOkIcon : emptyIcon;
                    if (!icon.isNull())
                        painter.drawPixmap(x + iconX, y + half, icon);
                }
                painter.setPen(!patch || patch->selectable ? QColor(Qt::black) : QColor(Qt::gray));
                painter.drawText(QRect(x, y, size, half), Qt::AlignHCenter | Qt::AlignTop,
                                 patch ? toneText(patch->toneValue) : QString());
            }
        }
    }
}

}  // namespace Halvic
