// The application package, the resources folder, texts by key and the program's error box.
#include <HalvornCore/HVN_Localization.h>

#include <Pendra/FileSpec.h>
#include <Pendra/FileSupport.h>
#include <Pendra/Localization.h>
#include <Pendra/Packages.h>

#include <QLibraryInfo>
#include <QMessageBox>
#include <QString>
#include <QTranslator>

#include <filesystem>
#include <memory>
#include <mutex>
#include <unordered_map>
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

// Texts and the resources folder as resolved under one state of the installation and language:
// resolving walks the package folders on disk, and the overview asks for the same few texts and
// icons for every row it paints.
class ResolvedInstallation {
public:
    std::string text(const char* key)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        refresh();
        auto found = m_texts.find(key);
        if (found == m_texts.end())
            found = m_texts.emplace(key, lookUp(key)).first;
        return found->second;
    }
    std::string resourcesFolder(std::string (*resolve)())
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        refresh();
        // A folder not found is looked for again next time: it may be made while the program runs.
        if (m_resourcesFolder.empty())
            m_resourcesFolder = resolve();
        return m_resourcesFolder;
    }

private:
    void refresh()
    {
        const std::uint64_t generation = Pendra::InstallationGeneration();
        std::string language = Pendra::GetLanguage();
        if (generation == m_generation && language == m_language)
            return;
        m_generation = generation;
        m_language = std::move(language);
        m_texts.clear();
        m_resourcesFolder.clear();
    }
    static std::string lookUp(const char* key)
    {
        const std::u16string text = Pendra::GetString(key, kStringTable, "");
        std::vector<char> buffer(3 * text.size() + 1, '\0');
        Pendra::Uni16CharToUTF8(text.data(), text.size(), buffer.data(), buffer.size());
        return std::string(buffer.data());
    }

    std::mutex m_mutex;
    std::uint64_t m_generation = 0;
    std::string m_language;
    std::unordered_map<std::string, std::string> m_texts;
    std::string m_resourcesFolder;
};

ResolvedInstallation& resolved()
{
    static ResolvedInstallation installation;
    return installation;
}

std::string findResourcesFolder()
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

std::unique_ptr<QTranslator> loadQtTranslations()
{
    const std::string language = Pendra::GetLanguage();
    const std::string resources = getResourcesFolder();
    if (language == "en" || resources.empty())
        return nullptr;
    std::error_code error;
    const std::filesystem::path table =
        std::filesystem::path(resources) / "localized" / language / (std::string(kStringTable) + ".res");
    if (!std::filesystem::is_regular_file(table, error))
        return nullptr;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_") + qtText(language),
                          QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        return nullptr;
    return translator;
}

std::string translateKey(const char* key) { return resolved().text(key ? key : ""); }

std::string translateKeyOr(const std::string& key, const std::string& fallback)
{
    std::string text = translateKey(key);
    return text == key ? fallback : text;
}

std::string getResourcesFolder() { return resolved().resourcesFolder(findResourcesFolder); }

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
    // A message key without a text (a server's sentence behind "hvn.") shows without the prefix.
    const std::string key = messageKey ? messageKey : "";
    const std::string prefix = "hvn.";
    box.setText(qtText(translateKeyOr(key, key.compare(0, prefix.size(), prefix) == 0 ? key.substr(prefix.size()) : key)));
    if (translateDetail)
        box.setDetailedText(qtText(translateKey(detail ? detail : "")));
    else
        box.setDetailedText(detail ? QString::fromUtf8(detail) : QString());
    box.exec();
}

}  // namespace Halvic
