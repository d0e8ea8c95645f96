// A one-line field bound to a value model through a formatter and a parser.
#pragma once

#include <Pellix/Model.h>

#include <QFlags>
#include <QLineEdit>

#include <memory>

namespace Tessary {

class PELLIX_EXPORT LineEditView : public QLineEdit {
    Q_OBJECT
public:
    enum Option { UpdateWhileTyping = 1 };
    Q_DECLARE_FLAGS(Options, Option)

    explicit LineEditView(QWidget* inParent = nullptr, Options inOptions = Options(),
                          bool inSelectAllOnMouseFocus = true);
    ~LineEditView() override;

    void SetModel(std::shared_ptr<Model> inModel);
    std::shared_ptr<Model> GetModel() const;
    void SetFormatter(std::unique_ptr<ModelFormatter> inFormatter);
    void SetParser(std::unique_ptr<ModelParser> inParser);
    void SetOptions(Options inOptions);
    const Options& GetOptions() const;
    void SetMixedState();
    // Hands the text to the model as if editing had finished.
    void AcceptValue();
    // Fixes the width to fit the text and one more "W"; the empty text lifts the fixed width.
    void SetPrototypeText(const QString& inText);

signals:
    void EditingDone();
    void TextChanged(QString inOriginal);

public slots:
    void Deselect();
    void Update();

private slots:
    void ValueEdited();
    void ValueAccepted();

protected:
    bool event(QEvent* inEvent) override;
    void keyReleaseEvent(QKeyEvent* inEvent) override;
    void focusInEvent(QFocusEvent* inEvent) override;

private:
    void ApplyMixedStyle();
    void ApplyRegularStyle();

    std::shared_ptr<Model> m_model;
    std::unique_ptr<ModelFormatter> m_formatter;
    std::unique_ptr<ModelParser> m_parser;
    Options m_options;
    QString m_lastText;
    bool m_selectAllOnMouseFocus;
    bool m_selectAllPending = false;
    bool m_regularStyled = true;
    QMetaObject::Connection m_modelChanged;
    QMetaObject::Connection m_modelEdited;
    QMetaObject::Connection m_typing;
};

}  // namespace Tessary

Q_DECLARE_OPERATORS_FOR_FLAGS(Tessary::LineEditView::Options)
