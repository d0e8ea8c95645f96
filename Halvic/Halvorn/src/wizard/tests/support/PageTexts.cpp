// What an operator would see wrong on a window, found on its visible widgets.
#include "PageTexts.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QTableView>
#include <QTextDocument>
#include <QWizard>

#include <algorithm>

namespace HalvornTest {
namespace {

QString plain(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

std::string describe(const QWidget* widget)
{
    std::string name = widget->metaObject()->className();
    if (!widget->objectName().isEmpty())
        name += " \"" + widget->objectName().toStdString() + "\"";
    return name;
}

// The text a widget shows, to name it in a fault: ": \"text\"", or nothing.
std::string textOf(const QWidget* widget)
{
    QString text;
    if (auto* label = qobject_cast<const QLabel*>(widget))
        text = plain(label->text());
    else if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        text = button->text();
    else if (auto* group = qobject_cast<const QGroupBox*>(widget))
        text = group->title();
    return text.isEmpty() ? std::string() : " \"" + text.toStdString() + "\"";
}

// The parts of a shown text that may each be a text of the tables on their own.
QStringList partsOf(const QString& text)
{
    static const QRegularExpression separators("\\n| - | \u2013 |: |\\(|\\)");
    QStringList parts;
    for (QString part : text.split(separators)) {
        part = part.trimmed();
        if (part.endsWith(':'))
            part.chop(1);
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts;
}

class Faults {
public:
    Faults(QWidget* window, QWidget* page, const std::set<QString>* foreign = nullptr)
        : m_window(window), m_page(page), m_foreign(foreign)
    {
    }

    void text(const std::string& where, const QString& shown)
    {
        static const QRegularExpression placeholder("%(\\d|L\\d|[sdifux](?![A-Za-z]))");
        const QString text = plain(shown).trimmed();
        if (text.startsWith("hvn."))
            add(where + " shows a localisation key: " + text.toStdString());
        if (placeholder.match(text).hasMatch())
            add(where + " shows an unexpanded placeholder: " + text.toStdString());
        if (m_foreign && !text.isEmpty())
            foreign(where, text);
    }

    void foreign(const std::string& where, const QString& text)
    {
        QStringList parts = partsOf(text);
        parts.prepend(text);
        for (const QString& part : parts)
            if (m_foreign->count(part)) {
                add(where + " shows a text of another language: \"" + part.toStdString() + "\" in " +
                    text.toStdString());
                return;
            }
        for (const QString& sentence : *m_foreign)
            if (sentence.contains(' ') && text.contains(sentence)) {
                add(where + " shows a text of another language: \"" + sentence.toStdString() + "\" in " +
                    text.toStdString());
                return;
            }
    }

    void label(QLabel* label)
    {
        const std::string where = describe(label);
        text(where, label->text());
        if (label->text().isEmpty())
            return;
        const QString shown = plain(label->text());
        if (shown.contains(QChar(0x2026)))
            add(where + " is elided: " + shown.toStdString());
        const QWidget* bound = m_page && m_page->isAncestorOf(label) ? m_page : m_window;
        const QRect box(label->mapTo(const_cast<QWidget*>(bound), QPoint(0, 0)), label->size());
        if (box.right() >= bound->width() + 1)
            add(where + " is wider than its page (" + std::to_string(box.right() + 1) + " > " +
                std::to_string(bound->width()) + "): " + shown.toStdString());
        // What the text needs: its width on one line, or its height at the label's width when it wraps.
        const QSize needed = label->sizeHint();
        const bool cut = label->wordWrap() ? label->heightForWidth(label->width()) > label->height() + 1
                                           : needed.width() > label->width() + 1;
        if (cut && label->pixmap() == nullptr)
            add(where + " is cut (" + std::to_string(label->width()) + " x " + std::to_string(label->height()) +
                " for " + std::to_string(needed.width()) + " x " + std::to_string(needed.height()) +
                "): " + shown.toStdString());
        // A plain one-line label draws its text from the left of its contents: the text's own
        // advance must fit there (whatever size the label claims to need).
        if (!cut && !label->wordWrap() && !Qt::mightBeRichText(label->text()) && label->pixmap() == nullptr) {
            const QFontMetrics metrics = label->fontMetrics();
            int advance = 0;
            for (const QString& line : shown.split('\n'))
                advance = std::max(advance, metrics.horizontalAdvance(line));
            const int room = label->contentsRect().width() - 2 * std::max(label->margin(), 0);
            if (advance > room)
                add(where + " is cut (" + std::to_string(room) + " for a text of " + std::to_string(advance) +
                    "): " + shown.toStdString());
        }
    }

    // Every widget of the page with room of its own lies inside the page (a widget inside a
    // scroll area's viewport scrolls there instead).
    void placed(QWidget* widget)
    {
        if (!m_page || !m_page->isAncestorOf(widget) || widget->size().isEmpty())
            return;
        for (QWidget* up = widget->parentWidget(); up && up != m_page; up = up->parentWidget())
            if (auto* area = qobject_cast<QAbstractScrollArea*>(up->parentWidget()); area && area->viewport() == up)
                return;
        const QRect box(widget->mapTo(m_page, QPoint(0, 0)), widget->size());
        if (box.left() < -1 || box.top() < -1 || box.right() >= m_page->width() + 1 ||
            box.bottom() >= m_page->height() + 1)
            add(describe(widget) + textOf(widget) + " lies outside its page (" + std::to_string(box.left()) + "," +
                std::to_string(box.top()) + " to " + std::to_string(box.right() + 1) + "," +
                std::to_string(box.bottom() + 1) + " in " + std::to_string(m_page->width()) + " x " +
                std::to_string(m_page->height()) + ")");
    }

    // A framed widget or group box of the page (a panel, a group of fields) lies inside it.
    void group(QWidget* widget)
    {
        if (!m_page || !m_page->isAncestorOf(widget))
            return;
        const QRect box(widget->mapTo(m_page, QPoint(0, 0)), widget->size());
        if (box.right() >= m_page->width() + 1 || box.bottom() >= m_page->height() + 1)
            add(describe(widget) + " reaches beyond its page (" + std::to_string(box.right() + 1) + " x " +
                std::to_string(box.bottom() + 1) + " in " + std::to_string(m_page->width()) + " x " +
                std::to_string(m_page->height()) + ")");
    }

    void view(QAbstractItemView* view)
    {
        QAbstractItemModel* model = view->model();
        if (!model)
            return;
        const std::string where = describe(view);
        auto* table = qobject_cast<QTableView*>(view);
        for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
            if (table && (table->isColumnHidden(column) || table->horizontalHeader()->isHidden()))
                continue;
            text(where + " header " + std::to_string(column),
                 model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
            text(where + " header tooltip " + std::to_string(column),
                 model->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString());
        }
        const int rows = std::min(model->rowCount(view->rootIndex()), 500);
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
                const QModelIndex index = model->index(row, column, view->rootIndex());
                const std::string cell = where + " cell " + std::to_string(row) + "," + std::to_string(column);
                text(cell, index.data(Qt::DisplayRole).toString());
                text(cell + " tooltip", index.data(Qt::ToolTipRole).toString());
            }
    }

    std::vector<std::string> take() { return std::move(m_faults); }

private:
    void add(std::string fault) { m_faults.push_back(std::move(fault)); }

    QWidget* m_window;
    QWidget* m_page;
    const std::set<QString>* m_foreign;
    std::vector<std::string> m_faults;
};

}  // namespace

std::vector<std::string> pageTextFaults(QWidget* window, QWidget* page)
{
    return pageTextFaults(window, page, {});
}

std::vector<std::string> pageTextFaults(QWidget* window, QWidget* page, const std::set<QString>& foreign)
{
    Faults faults(window, page, foreign.empty() ? nullptr : &foreign);
    faults.text("the window title", window->windowTitle());
    if (auto* wizardPage = qobject_cast<QWizardPage*>(page)) {
        faults.text("the page title", wizardPage->title());
        faults.text("the page subtitle", wizardPage->subTitle());
    }
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* widget : widgets) {
        if (!widget->isVisible())
            continue;
        faults.text(describe(widget) + " tooltip", widget->toolTip());
        faults.placed(widget);
        if (auto* frame = qobject_cast<QFrame*>(widget); frame && frame->frameShape() != QFrame::NoFrame)
            faults.group(frame);
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            faults.group(group);
        if (auto* label = qobject_cast<QLabel*>(widget))
            faults.label(label);
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            faults.text(describe(button), button->text());
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            faults.text(describe(group), group->title());
        else if (auto* combo = qobject_cast<QComboBox*>(widget))
            for (int i = 0; i < combo->count(); ++i)
                faults.text(describe(combo) + " item " + std::to_string(i), combo->itemText(i));
        else if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && !qobject_cast<QHeaderView*>(view))
            faults.view(view);  // a header shows its view's model, read with the view
    }
    return faults.take();
}

std::vector<std::string> leastSizeFaults(QWizard* wizard, const std::set<QString>& foreign)
{
    const auto text = [](const QSize& size) { return std::to_string(size.width()) + " x " + std::to_string(size.height()); };
    std::vector<std::string> faults;
    const QSize size = wizard->size();
    wizard->resize(1, 1);
    QCoreApplication::processEvents();
    const QSize least = wizard->size();
    if (least != wizard->minimumSize())
        faults.push_back("the wizard asked for 1 x 1 took " + text(least) + ", not its least size " +
                         text(wizard->minimumSize()));
    if (least.width() < 1200 || least.height() < 800)
        faults.push_back("the wizard shrinks to " + text(least) + ", below 1200 x 800");
    for (const std::string& fault : pageTextFaults(wizard, wizard->currentPage(), foreign))
        faults.push_back("at " + text(least) + ": " + fault);
    wizard->resize(size);
    QCoreApplication::processEvents();
    return faults;
}

}  // namespace HalvornTest
