// The file dialog facade, the shared filter installation and the file-type combo box.
#include "Pellix/FileDialog.h"
#include "FileDialogImpQt.h"
#include "Pellix/TextFunctions.h"

#include <QApplication>
#include <QProxyStyle>
#include <QPointer>
#include <QWidget>

namespace Tessary {

FileDialog::Impl::Impl() = default;

FileDialog::Impl::~Impl() = default;

QWidget* FileDialog::Impl::InstallFileTypeFilters(const std::vector<Filter>& inFilters,
                                                  boost::optional<std::string> inName)
{
    mFilters = inFilters;
    mSelectedFilter = 0;
    if (!mFilters.empty() && inName) {
        for (size_t i = 0; i < mFilters.size(); ++i)
            if (mFilters[i].name == *inName) {
                mSelectedFilter = static_cast<unsigned int>(i);
                break;
            }
    }
    FilterSelectionChanged();
    return nullptr;
}

namespace {

// Closing the popup after a choice does not flash the chosen entry.
class MyComboBoxStyle : public QProxyStyle {
public:
    explicit MyComboBoxStyle(QStyle* inPrevious) : QProxyStyle(), m_previous(inPrevious) {}
    int styleHint(StyleHint inHint, const QStyleOption* inOption, const QWidget* inWidget,
                  QStyleHintReturn* outReturn) const override
    {
        if (inHint == SH_Menu_FlashTriggeredItem)
            return 0;
        return m_previous ? m_previous->styleHint(inHint, inOption, inWidget, outReturn)
                          : QProxyStyle::styleHint(inHint, inOption, inWidget, outReturn);
    }

private:
    QPointer<QStyle> m_previous;
};

}  // namespace

FileDialog::ComboBox::ComboBox() : QComboBox(nullptr)
{
    auto* style = new MyComboBoxStyle(this->style());
    style->setParent(this);
    setStyle(style);
}

FileDialog::ComboBox::~ComboBox() = default;

void FileDialog::ComboBox::hidePopup() { QComboBox::hidePopup(); }

FileDialog::FileDialog() : QObject(nullptr), m_impl(new FileDialogImpQt) {}

FileDialog::~FileDialog() { delete m_impl; }

void FileDialog::SetTitle(const std::string& inTitle) { m_impl->mTitle = inTitle; }

void FileDialog::SetAcceptButtonText(const std::string& inText) { m_impl->mAcceptButtonText = inText; }

void FileDialog::SetAllowsMultipleSelection(bool inAllows) { m_impl->mAllowsMultipleSelection = inAllows; }

void FileDialog::SetEmbeddedWidget(QWidget* inWidget) { m_impl->mEmbeddedWidget = inWidget; }

QWidget* FileDialog::InstallFileTypeFilters(const std::vector<Filter>& inFilters, boost::optional<std::string> inName)
{
    return m_impl->InstallFileTypeFilters(inFilters, std::move(inName));
}

void FileDialog::AddFilter(const Filter& inFilter) { m_impl->mFilters.push_back(inFilter); }

void FileDialog::SetFilter(const std::string& inType)
{
    for (size_t i = 0; i < m_impl->mFilters.size(); ++i)
        if (m_impl->mFilters[i].type == inType) {
            m_impl->mSelectedFilter = static_cast<unsigned int>(i);
            m_impl->FilterSelectionChanged();
            return;
        }
}

void FileDialog::SetFilter(int inIndex)
{
    if (inIndex < 0 || static_cast<size_t>(inIndex) >= m_impl->mFilters.size())
        return;
    m_impl->mSelectedFilter = static_cast<unsigned int>(inIndex);
    m_impl->FilterSelectionChanged();
}

void FileDialog::SetPath(const boost::filesystem::path& inPath) { m_impl->SetPath(inPath); }

std::vector<boost::filesystem::path> FileDialog::DoModalOpen()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return m_impl->DoModal(false);
}

boost::filesystem::path FileDialog::DoModalSave()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    const std::vector<boost::filesystem::path> paths = m_impl->DoModal(true);
    return paths.empty() ? boost::filesystem::path() : paths.front();
}

FileDialog::Filter FileDialog::GetSelectedFilter() const
{
    if (m_impl->mSelectedFilter >= m_impl->mFilters.size())
        return Filter();
    return m_impl->mFilters[m_impl->mSelectedFilter];
}

void FileDialog::StopModal() { m_impl->StopModal(); }

QString GetFilterDisplayText(const FileDialog::Filter& inFilter)
{
    QString text = FromStd(inFilter.name) + QStringLiteral(" (*");
    for (size_t i = 0; i < inFilter.extensions.size(); ++i) {
        if (i > 0)
            text += QStringLiteral(" *");
        text += QLatin1Char('.') + FromStd(inFilter.extensions[i]);
    }
    return text + QLatin1Char(')');
}

QWidget* GetApplicationOwnerWidget()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

void* GetApplicationMainWindowHandle()
{
    QWidget* owner = GetApplicationOwnerWidget();
    return owner ? reinterpret_cast<void*>(owner->winId()) : nullptr;
}

}  // namespace Tessary
