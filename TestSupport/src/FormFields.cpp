// The label fields of form rows, by caption.
#include "TestSupport/FormFields.h"

#include <QFormLayout>
#include <QLabel>
#include <QWidget>

#include <algorithm>

namespace TestSupport {

std::map<QString, std::vector<QString>> formFieldTexts(const QWidget* root,
                                                       const std::vector<QString>& captions)
{
    std::map<QString, std::vector<QString>> texts;
    for (QFormLayout* form : root->findChildren<QFormLayout*>())
        for (int row = 0; row < form->rowCount(); ++row) {
            QLayoutItem* label = form->itemAt(row, QFormLayout::LabelRole);
            QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole);
            auto* caption = label ? qobject_cast<QLabel*>(label->widget()) : nullptr;
            auto* value = field ? qobject_cast<QLabel*>(field->widget()) : nullptr;
            if (caption && value &&
                std::find(captions.begin(), captions.end(), caption->text()) != captions.end())
                texts[caption->text()].push_back(value->text());
        }
    return texts;
}

} // namespace TestSupport
