// A small inline message: a level icon at the top left and a word-wrapped text beside it.
#pragma once

#include <Pellix/Pellix_export.h>

#include <QPixmap>
#include <QWidget>

#include <boost/signals2/signal.hpp>

class QLabel;

namespace Tessary {

class WrappedLabel;

class PELLIX_EXPORT WarningLabel : public QWidget {
public:
    enum Level { Ok = 0, Info = 1, Warning = 2, Error = 3, Disabled = 4, NoIcon = 5 };

    explicit WarningLabel(const QString& inText, QWidget* inParent = nullptr, bool inWithoutMargins = false);
    ~WarningLabel() override;

    // Emitted with the target of a link the user activated in the text.
    boost::signals2::signal<void(const QString&)> LinkActivated;

    void SetText(const QString& inText);
    // A value outside the enumeration is stored but changes neither icon nor text.
    void SetLevel(Level inLevel);
    Level GetLevel() const { return m_level; }

private:
    Level m_level = Warning;
    QLabel* m_icon;
    WrappedLabel* m_text;
    QPixmap m_warningIcon;
    QPixmap m_errorIcon;
    QPixmap m_okIcon;
    QPixmap m_infoIcon;
};

}  // namespace Tessary
