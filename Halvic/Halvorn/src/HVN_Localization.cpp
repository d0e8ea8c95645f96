// The application package, the resources folder, texts by key and the program's error box.
#include <HalvornCore/HVN_Localization.h>

#include <Pendra/FileSpec.h>
#include <Pendra/FileSupport.h>
#include <Pendra/Localization.h>
#include <Pendra/Packages.h>

#include <QMessageBox>
#include <QString>

#include <memory>
#include <vector>

namespace Halvic {
namespace {

const char* const kStringTable = "HVNLocalizable";

// The program's package: resources in "Localized/Contents/Resources" of an installed package,
// else in "dat/Resources" of the folder above the executable's.
class HVN_Package : public Pendra::Packages::Package {
public:
    ~HVN_Package() override = default;

    Pendra::FileSpec GetResourceFolderSpecSelf(bool mustExist) const override
    {
        Pendra::FileSpec folder = Pendra::Packages::Package::GetResourceFolderSpecSelf(mustExist);
        if (folder.IsValid())
            return folder;
        folder = GetRoot();
        const Pendra::FileSpecFunctions files;
        if (!files.DoesExist(folder))
            return folder;
        if (folder.HasChild("Localized")) {
            folder.ToChild("Localized", mustExist);
            folder.ToChild("Contents", mustExist);
            folder.ToChild("Resources", mustExist);
        } else {
            folder.ToChild("dat", false);
            folder.ToChild("Resources", false);
        }
        return folder;
    }
};

Pendra::FileSpec applicationPackageFolder()
{
    return Pendra::FileSupport::GetAppPackageFolder(Pendra::FileSupport::kAppBinaryFolderType, false);
}

QString qtText(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size())); }

}  // namespace

void registerApplicationPackage()
{
    Pendra::FileSpec folder = applicationPackageFolder();
    if (!folder.HasChild("Localized"))
        folder.ToParent(false);
    if (!Pendra::FileSpecFunctions().IsFolder(folder))
        return;
    auto package = std::make_unique<HVN_Package>();
    package->SetRoot(folder);
    package->SetGoToNextIfNotFound(true);
    Pendra::Packages::GetInstance().PushPackage(std::move(package));
}

std::string translateKey(const char* key)
{
    const std::u16string text = Pendra::GetString(key, kStringTable, "");
    std::vector<char> buffer(3 * text.size() + 1, '\0');
    Pendra::Uni16CharToUTF8(text.data(), text.size(), buffer.data(), buffer.size());
    return std::string(buffer.data());
}

std::string getResourcesFolder()
{
    Pendra::FileSpec folder = applicationPackageFolder();
    if (folder.HasChild("Localized")) {
        folder.ToChild("Localized", false);
        folder.ToChild("Contents", false);
        folder.ToChild("Resources", false);
    } else {
        folder.ToParent(false);
        folder.ToChild("dat", false);
        folder.ToChild("Resources", false);
    }
    if (!folder.IsValid() || !Pendra::FileSpecFunctions().IsFolder(folder))
        return std::string();
    std::string text = folder.GetUTF8Path();
    if (text.back() != '/')
        text += '/';
    return text;
}

std::string getResourceFilePath(const std::string& fileName)
{
    const std::string folderText = getResourcesFolder();
    if (folderText.empty())
        return std::string();
    Pendra::FileSpec file{std::filesystem::path(folderText)};
    file.ToFile(fileName);
    const Pendra::FileSpecFunctions files;
    if (!file.IsValid() || !files.DoesExist(file) || files.IsFolder(file))
        return std::string();
    return file.GetUTF8Path();
}

void showErrorMessage(const char* messageKey, const char* detail, bool translateDetail)
{
    QMessageBox box;
    box.setWindowTitle(qtText(translateKey("hvn.error")));
    box.setText(qtText(translateKey(messageKey ? messageKey : "")));
    if (translateDetail)
        box.setDetailedText(qtText(translateKey(detail ? detail : "")));
    else
        box.setDetailedText(detail ? QString::fromUtf8(detail) : QString());
    box.exec();
}

}  // namespace Halvic
