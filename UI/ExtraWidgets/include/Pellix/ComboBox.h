// A combo box whose chosen entry is bound to a value model through a selection mapper.
#pragma once

#include <Pellix/Model.h>

#include <QComboBox>

#include <functional>
#include <memory>

class QAbstractItemView;

namespace Tessary {

class PELLIX_EXPORT ComboBox : public QComboBox {
    Q_OBJECT
public:
    // Translates between the model's value and the text of an entry.
    class PELLIX_EXPORT SelectionMapper {
    public:
        SelectionMapper() = default;
        SelectionMapper(const SelectionMapper&) = default;
        SelectionMapper& operator=(const SelectionMapper&) = default;
        virtual ~SelectionMapper();
        virtual void ApplySelection(Model& ioModel, const QString& inSelection) = 0;
        virtual QString GetSelection(const Model& inModel) const = 0;
    };

    // Watches the popup list: Space picks the highlighted row.
    class ComboBoxCloser : public QObject {
    public:
        explicit ComboBoxCloser(ComboBox* inComboBox);
        ~ComboBoxCloser() override;
        bool eventFilter(QObject* inWatched, QEvent* inEvent) override;

    private:
        ComboBox* m_comboBox;
    };

    explicit ComboBox(QWidget* inParent = nullptr);
    ~ComboBox() override;

    void SetModel(std::shared_ptr<Model> inModel);
    void SetSelectionMapper(std::unique_ptr<SelectionMapper> inMapper);
    void SetPopupClosedNotifier(const std::function<void()>& inNotifier);
    // Sizes the box for the text plus one "W"; fixed or as minimum width. The empty text
    // resets the minimum width to the minimum size hint.
    void SetPrototypeText(const QString& inText, bool inFixed);
    void SetView(QAbstractItemView* inView);

    void hidePopup() override;
    void showPopup() override;

protected:
    bool event(QEvent* inEvent) override;
    void wheelEvent(QWheelEvent* inEvent) override;
    void keyPressEvent(QKeyEvent* inEvent) override;

private slots:
    void Update();
    void ValueChanged(const QString& inString);

private:
    void ApplyPendingCompletion();

    std::shared_ptr<Model> m_model;
    std::unique_ptr<SelectionMapper> m_mapper;
    ComboBoxCloser* m_closer;
    std::function<void()> m_popupClosedNotifier;
};

// Blocks a combo box's signals for its lifetime, then restores the earlier state.
class PELLIX_EXPORT ComboBoxSignalBlocker {
public:
    explicit ComboBoxSignalBlocker(QComboBox& inComboBox);
    ~ComboBoxSignalBlocker();
    ComboBoxSignalBlocker(const ComboBoxSignalBlocker&) = delete;
    ComboBoxSignalBlocker& operator=(const ComboBoxSignalBlocker&) = delete;

private:
    QComboBox& m_comboBox;
    bool m_wasBlocked;
};

}  // namespace Tessary
