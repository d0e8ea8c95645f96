// The editor that item delegates open to rename an item in place: a plain-text editor without
// scroll bars whose frame follows the text, one line while it fits and wrapped lines up to a
// maximum width and height beyond, anchored left, right or at the centre of where it opened.
#pragma once

#include <Lembrac/ItemViewTypes.h>
#include <Lembrac/Lembrac_export.h>

#include <QFont>
#include <QWidget>

#include <boost/signals2/signal.hpp>

#include <memory>

class ItemLabelTextEditImpl;
class ScopedConnection;

class LEMBRAC_EXPORT ItemLabelTextEdit : public QWidget {
public:
    // Return or Enter pressed, with the text.
    boost::signals2::signal<void(const QString&)> textConfirmed;

    ItemLabelTextEdit(QWidget* parent, int maximumWidth, int maximumHeight, Widgets::HAlignment alignment,
                      const QFont& font);
    ~ItemLabelTextEdit() override;

    void setText(const QString& text);
    void selectAll();
    QString text() const;

private:
    void onTextChanged();

    int maximumWidth;
    int maximumHeight;
    Widgets::HAlignment alignment;
    ItemLabelTextEditImpl* editor;
    std::shared_ptr<ScopedConnection> textConnection;
    std::shared_ptr<ScopedConnection> confirmConnection;
};
