// Layout packages: one layout's CGATS text in an archive described "Layout v1.0: <name>".
#include <Ostrivo/LayoutFunctions.h>

#include <cstring>
#include <filesystem>

#include <Colvarin/Paths.h>
#include <Nucleorin/IllegalCharacters.h>
#include <NumberText/NumberText.h>
#include <Ostrivo/TLayoutStore.h>
#include <Rebbelon/FilePacker.h>
#include <Rebbelon/Rebbelon.h>

#include "LayoutState.h"

namespace {

const char kPackageVersion[] = "Layout v1.0";
constexpr const char* kPackageSource = "Ostrivo/Private/Source/tcms_layout";
// A package is one layout: anything larger is refused before it is read.
constexpr std::uintmax_t kMaxPackageBytes = std::uintmax_t(64) << 20;

} // namespace

int TCMS_LayoutExportFP(const char* name, const char* path)
{
    try {
        const Ostrivo::TLayoutStore* store = Ostrivo::CurrentLayoutStore();
        const std::shared_ptr<Ostrivo::TLayout> layout = store ? store->Find(name) : nullptr;
        if (!layout || !path)
            return -1;
        const TCgats* chart = layout->GetCgats();
        if (!chart)
            return -1;
        // A read-only layout's chart is rebuilt from its patches and carries neither the
        // instrument, nor the name, nor the types: the package takes them from the layout, so
        // that the imported layout is one the layout folder loads again.
        TCgats packaged(*chart);
        if (!packaged.GetSpectrophotometer() && layout->GetSpectrophotometer())
            packaged.SetSpectrophotometerName(layout->GetSpectrophotometer());
        if (!packaged.GetGUIName())
            packaged.SetGUIName(
                Nucleorin::EncodeIllegalCharacters(layout->GetName(), Ostrivo::kLayoutGUINameCharacters).c_str());
        if (!packaged.GetTargetType())
            packaged.SetTargetType(Ostrivo::TargetTypeText(layout->GetTypes()).c_str());
        std::string text;
        if (packaged.GetErrorCode() != 0 || packaged.WriteToBuffer(text) != 0)
            return -1;
        const std::string description = NumberText::format("%s: %s", kPackageVersion, name);
        FilePacker packer(path, FilePacker::ModeCreate, description.c_str());
        if (packer.GetError(nullptr) != 0)
            return -1;
        // The member is named in the file-name form, so that no name leads outside a folder
        // where an outside tool unpacks the package.
        const std::string member = TCMS_EncodeName(name, Ostrivo::kLayoutFileNameCharacters);
        if (packer.AddFileAsBuffer(text.data(), text.size(), member.c_str()) != 0) {
            packer.Abandon();
            return -1;
        }
        return packer.Close() == 0 ? 0 : -1;
    } catch (...) {
        return -1;
    }
}

int TCMS_LayoutImportFP(const char* path, const char* name)
{
    try {
        Ostrivo::TLayoutStore* store = Ostrivo::CurrentLayoutStore();
        if (!store || !path || !name || !*name)
            return -1;
        // Every refusal says why on the error channel.
        const auto refuse = [path](int line, const std::string& why) {
            error_mess_fl(kPackageSource, line, "layout package %s %s", path, why.c_str());
            return -1;
        };
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(path, error);
        if (error)
            return refuse(__LINE__, "cannot be read: " + error.message());
        if (size > kMaxPackageBytes)
            return refuse(__LINE__, "is larger than a layout package may be");
        FilePacker packer(path, FilePacker::ModeRead, nullptr, static_cast<std::size_t>(kMaxPackageBytes));
        if (packer.GetError(nullptr) != 0)
            return refuse(__LINE__, "cannot be read: " + packer.GetErrorText());
        if (packer.GetDescription().compare(0, std::strlen(kPackageVersion), kPackageVersion) != 0)
            return refuse(__LINE__, std::string("is not described as \"") + kPackageVersion + "\"");
        const char* bytes = nullptr;
        std::size_t count = 0;
        char member[FilePacker::kNameBufferSize] = {0};
        if (packer.UnpackFileAsBuffer(&bytes, &count, member) != 0)
            return refuse(__LINE__, "holds no layout");
        TCgats chart(bytes, count);
        if (chart.GetErrorCode() != 0)
            return refuse(__LINE__, std::string("holds no CGATS layout: ") + chart.GetErrorMsg());
        // Without an instrument the saved file is one the layout folder skips: the layout
        // would be gone at the next start.
        if (!chart.GetSpectrophotometer()) {
            error_mess_fl(kPackageSource, __LINE__, "layout package %s names no instrument", path);
            return -1;
        }
        chart.SetGUIName(Nucleorin::EncodeIllegalCharacters(name, Ostrivo::kLayoutGUINameCharacters).c_str());
        // Saved to the layout folder, so not external: a copy or a rename is saved as well.
        std::string refusal;
        if (store->AddChart(chart, 0, false, &refusal) != 0) {
            if (!refusal.empty())
                error_mess_fl(kPackageSource, __LINE__, "%s", refusal.c_str());
            return -1;
        }
        // A file of that name that another program saved meanwhile refuses the import.
        return store->SaveNewToFile(name) == 0 ? 0 : -1;
    } catch (...) {
        return -1;
    }
}
