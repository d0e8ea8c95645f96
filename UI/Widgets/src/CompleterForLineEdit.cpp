// The completer's set-up, delayed search, popup geometry and match ordering.
#include <Lembrac/CompleterForLineEdit.h>
#include <Lembrac/ListView.h>
#include <Lembrac/SearchModel.h>
#include <Lembrac/SignalForwarder.h>

#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QTimer>

CompleterForLineEdit::CompleterForLineEdit(QLineEdit* lineEdit, ListView* view, std::shared_ptr<SearchModel> model)
    : QCompleter(lineEdit)
{
    init(lineEdit, view, model ? QCompleter::UnfilteredPopupCompletion : QCompleter::PopupCompletion, model);
}

CompleterForLineEdit::CompleterForLineEdit(QLineEdit* lineEdit, ListView* view, QCompleter::CompletionMode mode)
    : QCompleter(static_cast<QObject*>(nullptr))
{
    init(lineEdit, view, mode, nullptr);
}

CompleterForLineEdit::~CompleterForLineEdit()
{
    typedText.clear();
    searchModel.reset();
    listModel.reset();
}

void CompleterForLineEdit::init(QLineEdit* edit, ListView* popupView, QCompleter::CompletionMode completionMode,
                                std::shared_ptr<SearchModel> model)
{
    lineEdit = edit;
    mode = completionMode;
    view = popupView;
    completionModel = view->model();
    listModel = view->getListQtModel();
    searchModel = std::move(model);
    searchTimer = new QTimer(this);
    searchTimer->setSingleShot(true);
    searchTimer->setInterval(searchDelay);
    view->setAllowToggleGroups(false);
    view->installEventFilter(this);
    view->setFilterDelegate(searchModel);
    if (!searchModel) {
        view->setDefaultSortFunction(
            [this](const QModelIndex& left, const QModelIndex& right) { return sortByMatch(left, right); },
            Widgets::StoreOnly);
        view->setSortMode(ListView::SortByFunction);
    }
    // A single column needs no title.
    if (completionModel && completionModel->columnCount() <= 1)
        view->horizontalHeader()->hide();
    setModel(completionModel);
    setPopup(view);
    setCompletionRole(Qt::DisplayRole);
    setCompletionMode(mode);
    setCaseSensitivity(Qt::CaseInsensitive);
    if (listModel && listModel->isGroupedList()) {
        setCompletionColumn(1);
        if (!searchModel) {
            mode = QCompleter::PopupCompletion;
            setCompletionMode(mode);
        }
    }
    sigfwd::connect_to_function<void(const QString&)>(lineEdit, "2textEdited(const QString &)",
                                                      [this](const QString& text) { onTextEdited(text); });
    lineEdit->installEventFilter(this);
    lineEdit->setCompleter(this);
    const QPointer<CompleterForLineEdit> self(this);
    sigfwd::connect_to_function<void()>(searchTimer, "2timeout()", [self] { updateListView(self); });
}

QStringList CompleterForLineEdit::splitPath(const QString& path) const
{
    if (usingCustomSortFilter())
        return QStringList();
    return QCompleter::splitPath(path);
}

bool CompleterForLineEdit::eventFilter(QObject* object, QEvent* event)
{
    if ((object == view && event->type() == QEvent::Show) ||
        (object == widget() && (event->type() == QEvent::Resize || event->type() == QEvent::Move)))
        updateSizeAndPosition();
    return QCompleter::eventFilter(object, event);
}

void CompleterForLineEdit::onTextEdited(const QString& text)
{
    typedText = text;
    if (listModel && listModel->isGroupedList() && !searchModel)
        view->updateGroups();
    // The match order depends on the text: an open popup is sorted anew.
    if (!searchModel)
        view->applyDefaultSortFunction();
    if (searchModel && searchDelay > 0)
        searchTimer->start(searchDelay);
}

void CompleterForLineEdit::updateListView(QPointer<CompleterForLineEdit> completer)
{
    if (!completer || !completer->searchModel)
        return;
    QAbstractItemModel* shown = completer->view->model();
    const bool hadMoreThanOne = shown->rowCount() > 1;
    completer->searchModel->onSearchTermChanged(completer->typedText);
    if (!hadMoreThanOne)
        completer->view->reapplySort();
    completer->view->setVisible(shown->rowCount() >= 1 && !completer->typedText.isEmpty());
}

void CompleterForLineEdit::updateSizeAndPosition()
{
    if (!lineEdit)
        return;
    const int w = lineEdit->width();
    view->setMinimumWidth(w);
    view->setHeightForRows(12, Widgets::MinimumSize);
    if (view->model() && view->model()->columnCount() > 1) {
        view->showAllColumns(Widgets::MinimumSize);
        if (view->minimumWidth() < w)
            view->setMinimumWidth(w);
    }
    view->move(lineEdit->mapToGlobal(QPoint(0, 0)).x(), view->y());
}

bool CompleterForLineEdit::sortByMatch(const QModelIndex& left, const QModelIndex& right) const
{
    const QString l = left.data(completionRole()).toString();
    const QString r = right.data(completionRole()).toString();
    const QString& t = typedText;
    const auto before = [&] { return QString::compare(l, r, Qt::CaseInsensitive) < 0; };
    if (t.isEmpty())
        return before();
    const bool lStarts = l.startsWith(t, Qt::CaseInsensitive);
    const bool rStarts = r.startsWith(t, Qt::CaseInsensitive);
    if (lStarts)
        return !rStarts || before();
    if (rStarts)
        return false;
    const bool lContains = l.contains(t, Qt::CaseInsensitive);
    const bool rContains = r.contains(t, Qt::CaseInsensitive);
    if (!lContains)
        return !rContains && before();
    return !rContains || before();
}
