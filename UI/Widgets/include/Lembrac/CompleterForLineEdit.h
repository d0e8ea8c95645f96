// A completer whose popup is a full list view. With a search model the model filters the list
// 200 ms after the last keystroke; without one Qt's prefix matching filters and the entries that
// start with the typed text come first, then those containing it, then the rest.
#pragma once

#include <Lembrac/Lembrac_export.h>

#include <QCompleter>
#include <QPointer>

#include <memory>

class ListQtModel;
class ListView;
class QLineEdit;
class QTimer;
class SearchModel;

class LEMBRAC_EXPORT CompleterForLineEdit : public QCompleter {
public:
    // Parented to the line edit; unfiltered popup completion with a search model, else popup.
    CompleterForLineEdit(QLineEdit* lineEdit, ListView* view, std::shared_ptr<SearchModel> searchModel);
    CompleterForLineEdit(QLineEdit* lineEdit, ListView* view, QCompleter::CompletionMode mode);
    ~CompleterForLineEdit() override;

    bool eventFilter(QObject* object, QEvent* event) override;
    QStringList splitPath(const QString& path) const override;

private:
    void init(QLineEdit* lineEdit, ListView* view, QCompleter::CompletionMode mode,
              std::shared_ptr<SearchModel> searchModel);
    bool usingCustomSortFilter() const { return static_cast<bool>(searchModel); }
    void onTextEdited(const QString& text);
    static void updateListView(QPointer<CompleterForLineEdit> completer);
    void updateSizeAndPosition();
    bool sortByMatch(const QModelIndex& left, const QModelIndex& right) const;

    ListView* view = nullptr;
    QAbstractItemModel* completionModel = nullptr;
    std::shared_ptr<ListQtModel> listModel;
    QCompleter::CompletionMode mode = QCompleter::PopupCompletion;
    std::shared_ptr<SearchModel> searchModel;
    QString typedText;
    QTimer* searchTimer = nullptr;
    int searchDelay = 200;
    QLineEdit* lineEdit = nullptr;
};
