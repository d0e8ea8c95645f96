// A dialog asking for one file to save or files to open, with filters, a start location and an
// optional caller widget below the standard controls.
#pragma once

#include <Pellix/Pellix_export.h>

#include <boost/filesystem/path.hpp>
#include <boost/optional.hpp>

#include <QComboBox>
#include <QObject>

#include <string>
#include <vector>

class QWidget;

namespace Tessary {

class PELLIX_EXPORT FileDialog : public QObject {
public:
    struct Filter {
        std::string name;                     // UTF-8, shown in the file-type list
        std::string type;                     // what SetFilter (text form) selects by
        std::vector<std::string> extensions;  // without dot; empty: all files
    };

    // The platform's dialog; holds every setting.
    class PELLIX_EXPORT Impl {
    public:
        Impl();
        Impl(const Impl&) = delete;
        Impl& operator=(const Impl&) = delete;
        virtual ~Impl();
        virtual std::vector<boost::filesystem::path> DoModal(bool inSave) = 0;
        virtual void SetPath(const boost::filesystem::path& inPath) = 0;
        // Called whenever the selected filter index was set.
        virtual void FilterSelectionChanged() = 0;
        virtual void StopModal() = 0;
        // Replaces the filters and selects the one named inName (by name, not type), else the
        // first; returns a widget showing the list, or null when the dialog shows its own.
        virtual QWidget* InstallFileTypeFilters(const std::vector<Filter>& inFilters,
                                                boost::optional<std::string> inName);

        std::string mTitle;
        std::string mAcceptButtonText;
        bool mAllowsMultipleSelection = true;
        QWidget* mEmbeddedWidget = nullptr;
        std::vector<Filter> mFilters;
        unsigned int mSelectedFilter = 0;
        boost::filesystem::path mPath;
    };

    // A combo box for a file-type list drawn by Qt: the chosen entry does not flash.
    class PELLIX_EXPORT ComboBox : public QComboBox {
    public:
        ComboBox();
        ~ComboBox() override;
        void hidePopup() override;
    };

    FileDialog();
    ~FileDialog() override;

    void SetTitle(const std::string& inTitle);
    void SetAcceptButtonText(const std::string& inText);
    void SetAllowsMultipleSelection(bool inAllows);
    // The dialog takes the widget for its run and deletes it with itself afterwards.
    void SetEmbeddedWidget(QWidget* inWidget);
    QWidget* InstallFileTypeFilters(const std::vector<Filter>& inFilters, boost::optional<std::string> inName);
    void AddFilter(const Filter& inFilter);
    // The first filter whose type is the text; nothing without one.
    void SetFilter(const std::string& inType);
    // An index of no filter is ignored.
    void SetFilter(int inIndex);
    // A folder opens it; a file opens its folder and proposes its name. Navigates an open dialog.
    void SetPath(const boost::filesystem::path& inPath);
    // Empty when cancelled, or when another file dialog is running.
    std::vector<boost::filesystem::path> DoModalOpen();
    boost::filesystem::path DoModalSave();
    // Empty without filters.
    Filter GetSelectedFilter() const;
    // Ends an open dialog as cancelled.
    void StopModal();

private:
    Impl* m_impl;
};

// The filter as a file-type list shows it: "Images (*.tif *.jpg)", "All (*)".
PELLIX_EXPORT QString GetFilterDisplayText(const FileDialog::Filter& inFilter);

// The native handle of the active modal widget, else of the active window, else null.
PELLIX_EXPORT void* GetApplicationMainWindowHandle();

}  // namespace Tessary
