// A multi-line plain-text editor bound to a value model through a formatter and a parser.
#pragma once

#include <Pellix/LineEditView.h>
#include <Pellix/Model.h>

#include <QPlainTextEdit>

#include <functional>
#include <memory>

namespace Tessary {

class PELLIX_EXPORT PlainTextEditView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit PlainTextEditView(QWidget* inParent = nullptr, LineEditView::Options inOptions = LineEditView::Options(),
                               bool inSelectAllOnMouseFocus = true);
    ~PlainTextEditView() override;

    void SetModel(std::shared_ptr<Model> inModel);
    void SetFormatter(std::unique_ptr<ModelFormatter> inFormatter);
    void SetParser(std::unique_ptr<ModelParser> inParser);
    bool IsUndoAvailable() const;
    bool IsRedoAvailable() const;

signals:
    void EditingDone();

protected:
    bool event(QEvent* inEvent) override;
    // Mouse presses arrive through the viewport.
    bool viewportEvent(QEvent* inEvent) override;
    void focusInEvent(QFocusEvent* inEvent) override;
    void focusOutEvent(QFocusEvent* inEvent) override;

private:
    void Update();
    void TextChanged();
    void ValueEdited();
    void ValueAccepted();
    // Selects everything after the press placed the cursor, when a mouse focus asked for it.
    bool SelectAllOnPress(QEvent* inEvent, const std::function<bool(QEvent*)>& inBase);

    std::shared_ptr<Model> m_model;
    std::unique_ptr<ModelFormatter> m_formatter;
    std::unique_ptr<ModelParser> m_parser;
    LineEditView::Options m_options;
    bool m_selectAllOnMouseFocus;
    bool m_selectAllPending = false;
    bool m_undoAvailable = false;
    bool m_redoAvailable = false;
    // The text of the last refresh from the model, and whether a refresh is under way.
    QString m_lastText;
    bool m_refreshing = false;
    QMetaObject::Connection m_modelChanged;
};

}  // namespace Tessary
