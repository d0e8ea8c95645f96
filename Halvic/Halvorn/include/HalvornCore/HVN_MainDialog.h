// The program's main window: the overview of printing conditions and the record actions.
#pragma once

#include <QMainWindow>

#include <functional>
#include <string>

class QModelIndex;

namespace Halvic {

class HVN_OverviewTable;
class HVN_OverviewTableControls;

// The proposed name of a copy: the base name (cut to 117 bytes, ending on a whole UTF-8
// character, with the suffix "..._Copy" when the name would pass 128 bytes) with "_Copy" and
// the first counter from 001 to 999 that isValid accepts; empty when none.
std::string proposeDuplicateName(const std::string& baseName, const std::function<bool(const std::string&)>& isValid);

class HVN_MainDialog : public QMainWindow {
    Q_OBJECT
public:
    // Initialises the program's services first; a service that cannot be had throws
    // HVN_StartupFailure after its box.
    HVN_MainDialog();
    ~HVN_MainDialog() override;

    HVN_OverviewTable* overviewTable() const { return m_overviewTable; }
    HVN_OverviewTableControls* overviewControls() const { return m_overviewControls; }

public slots:
    void addPrintingCondition();
    void editPrintingCondition();
    void duplicatePrintingCondition();
    void removePrintingCondition();
    void doubleClickOverviewTable(const QModelIndex& index);
    void about();
    void openDocumentation();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setRecordButtonsEnabled(bool enabled);
    int firstSelectedRow() const;

    HVN_OverviewTable* m_overviewTable;
    HVN_OverviewTableControls* m_overviewControls;
};

}  // namespace Halvic
