// Loading, adding, saving, removing, copying and renaming layouts of the layout store.
#include <Ostrivo/TLayoutStore.h>

#include <strings.h>

#include <algorithm>
#include <cmath>

#include <Cadrillo/Cadrillo.h>
#include <Colvarin/Illuminants.h>
#include <Colvarin/Paths.h>
#include <Nucleorin/IllegalCharacters.h>
#include <Nucleorin/TOneMeasurement.h>
#include <NumberText/NumberText.h>
#include <Ostrivo/CalibrationLayouts.h>
#include <Ostrivo/TLayoutIterator.h>
#include <Ostrivo/TMTDb.h>
#include <Rebbelon/Rebbelon.h>
#include <Tollomir/StaleTempFiles.h>

#include "CgatsHeaderCounts.h"

namespace Ostrivo {

const char kLayoutFileNameCharacters[] = "%/\\:*?<>|\"";
const char kLayoutSearchCharacters[] = "$% ./\\*[]@?:|#<>\";";
const char kLayoutGUINameCharacters[] = "%#\"";

namespace {

constexpr const char* kStoreSource = "Ostrivo/Private/Source/tlayoutstore";
constexpr std::size_t kPathSize = 768;
constexpr std::size_t kPatternSize = 256;
constexpr int kMaxInks = 15;

bool sameName(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// Lab of every sample from the chart's Lab or, failing that, its spectra under the library's
// default illuminant, observer and geometry. False when one cannot be read or converted.
bool referenceLabOf(const TCgats& chart, const TCMSLibraryPtr& library, int nrSamples, std::vector<double>& lab)
{
    lab.assign(static_cast<std::size_t>(nrSamples) * 3, 0.0);
    if (chart.ContainsLab(0)) {
        for (int i = 0; i < nrSamples; ++i)
            if (chart.GetLab(0, i, &lab[static_cast<std::size_t>(i) * 3]) != 0)
                return false;
        return true;
    }
    const TIlluminant* illuminant = TCMS_GetDefaultIlluminant(library);
    const TObserver* observer = TCMS_GetDefaultObserver(library);
    const TMeasGeom* geometry = TCMS_GetDefaultGeometry(library);
    for (int i = 0; i < nrSamples; ++i) {
        std::shared_ptr<TOneMeasurement> m = chart.GetMeasurement(0, i, illuminant, observer, geometry);
        if (!m || !m->GetSpectrum() || m->GetLAB(illuminant, observer, nullptr, &lab[static_cast<std::size_t>(i) * 3]) != 0)
            return false;
    }
    return true;
}

} // namespace

std::string TargetTypeText(const std::set<LayoutType>& types)
{
    std::string text;
    for (LayoutType type : types) {
        const char* t = LayoutTypeText(type);
        if (!t)
            continue;
        if (!text.empty())
            text += ",";
        text += t;
    }
    return text;
}

std::set<LayoutType> ParseTargetTypes(const char* text)
{
    std::set<LayoutType> types;
    if (!text) {
        types.insert(Overprints1);
        return types;
    }
    const std::string all(text);
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = all.find(',', start);
        std::string piece = all.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (piece.size() > 255)
            piece.resize(255);
        types.insert(LayoutTypeFromText(piece.c_str()));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return types;
}

int LayoutFileVersion(const char* text)
{
    if (!text)
        return 1;
    const double v = NumberText::atof(text);
    if (!std::isfinite(v))
        return v > 0 ? 2 : 0;
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483647.0)
        return -2147483647;
    return static_cast<int>(std::trunc(v));
}

TLayoutStore::TLayoutStore(const TCMSLibraryPtr& library) : m_library(library)
{
    RemoveStaleTemporaryFiles();
    ScanFolder("r");
    ScanFolder("w");
    if (ReadCalibrationLayouts(m_library, m_layouts, &m_calibResVersion) != 0)
        m_loadError = 1;
}

TLayoutStore::~TLayoutStore()
{
    // Finishing unregisters; take the list first so that no iterator sees it change under it.
    std::vector<std::shared_ptr<TLayoutIterator>> open;
    open.swap(m_iterators);
    for (const auto& iterator : open)
        iterator->Finish();
}

void TLayoutStore::ScanFolder(const char* mode)
{
    char pattern[kPatternSize] = {0};
    if (TCMS_GetPath(m_library, pattern, sizeof pattern, "layout", "*", "it8", mode, false,
                     kLayoutSearchCharacters) != 0)
        return;
    cdl_search* search = fsinit(0, pattern, "");
    if (!search)
        return;
    std::vector<char> file(CDL_PATH_MAX, '\0');
    const bool readOnly = mode[0] == 'r';
    while (fsearch(search, file.data()) > 0) {
        TCgats chart(file.data());
        if (chart.GetError() != 0 || !chart.GetGUIName() || !chart.GetSpectrophotometer())
            continue;
        if (LayoutFileVersion(chart.GetVersion()) > 1)
            continue;
        AddChart(chart, 0, readOnly);
    }
    fsfree(search);
}

void TLayoutStore::RemoveStaleTemporaryFiles() const
{
    char folder[kPathSize] = {0};
    if (TCMS_GetPath(m_library, folder, sizeof folder, "layout", "", "", "w", false, nullptr) == 0)
        Tollomir::RemoveStaleTemporaryFiles(folder);
}

int TLayoutStore::IndexOf(const char* name) const
{
    if (!name || !*name)
        return -1;
    for (std::size_t i = 0; i < m_layouts.size(); ++i)
        if (sameName(m_layouts[i]->GetName(), name))
            return static_cast<int>(i);
    return -1;
}

std::shared_ptr<TLayout> TLayoutStore::Find(const char* name) const
{
    const int i = IndexOf(name);
    return i < 0 ? nullptr : m_layouts[static_cast<std::size_t>(i)];
}

int TLayoutStore::AddChart(const TCgats& chart, int external, bool readOnly, std::string* refusal)
{
    const char* encoded = chart.GetGUIName();
    const std::string name = Nucleorin::DecodeIllegalCharacters(encoded ? encoded : "");
    if (Find(name.c_str()) || chart.GetError() != 0)
        return 1;
    const int nrSamples = chart.GetNrSamples(0);
    if (nrSamples <= 0 || (!chart.ContainsProcessColors(0) && !chart.ContainsSpotColors(0)))
        return 1;
    const int nrInks = chart.GetNrProcessColors(0);
    if (nrInks <= 0 || nrInks > kMaxInks)
        return 1;
    const auto refuse = [&](const std::string& why) {
        if (refusal)
            *refusal = "layout " + name + ": " + why;
        return 1;
    };
    // The chart tables number rows and columns in bytes: a larger chart could not be measured.
    const int rows = chart.GetNrOfRows();
    const int columns = chart.GetNrOfCols();
    if (rows > TMTDb::kMaxNumber || columns > TMTDb::kMaxNumber)
        return refuse(NumberText::format("rows %d, columns %d; the chart tables hold at most %d of each", rows,
                                         columns, TMTDb::kMaxNumber));
    const int colorModel = nrInks > 4 ? 14 : nrInks == 4 ? 13 : -1;
    const std::set<LayoutType> types = ParseTargetTypes(chart.GetTargetType());

    const bool process = chart.ContainsProcessColors(0);
    std::vector<double> patches(static_cast<std::size_t>(nrSamples) * static_cast<std::size_t>(nrInks));
    for (int i = 0; i < nrSamples; ++i) {
        double* values = &patches[static_cast<std::size_t>(i) * static_cast<std::size_t>(nrInks)];
        const int rc = process ? chart.GetCoordinates(0, i, values) : chart.GetSpotCoordinates(0, i, values);
        if (rc != 0)
            return 1;
        for (int k = 0; k < nrInks; ++k) {
            if (!(values[k] >= 0.0 && values[k] <= 100.0))
                return refuse(NumberText::format("sample %d holds the device value %.10g %%, outside 0 to 100 %%", i + 1,
                                                 values[k]));
            values[k] = (100.0 - values[k]) / 100.0;
        }
    }
    std::vector<double> lab;
    if ((chart.ContainsLab(0) || chart.ContainsWaveLengths(0)) && !referenceLabOf(chart, m_library, nrSamples, lab))
        return 1;
    std::shared_ptr<TCMS::TLayoutInfo> info;
    if (chart.GetNrOfRows() > 0)
        info = chart.GetLayoutInfo();

    auto layout = std::make_shared<TLayout>(
        name, name, nrInks, colorModel, nrSamples, readOnly, external, 1, std::vector<std::string>(), "", types,
        chart.GetSpectrophotometer(), nullptr, 0, 0, std::make_pair(0, -1), 0, -1, std::vector<int>(),
        std::vector<int>(), std::vector<int>(), std::vector<double>(), std::vector<double>(), chart.GetInkSetNumber(),
        nrSamples, patches, lab, &chart, info.get());
    m_layouts.push_back(std::move(layout));
    return 0;
}

int TLayoutStore::AddFromCgats(const char* name, const TCgats& chart, const std::string& instrument,
                               const std::set<LayoutType>& types, bool persist, std::string* refusalOut)
{
    if (!name)
        return 1;
    const std::string encoded = Nucleorin::EncodeIllegalCharacters(name, kLayoutGUINameCharacters);
    TCgats copy(chart);
    copy.SetSpectrophotometerName(instrument.c_str());
    copy.SetGUIName(encoded.c_str());
    copy.SetTargetType(TargetTypeText(types.empty() ? std::set<LayoutType>{Overprints1} : types).c_str());
    std::string refusal;
    const int rc = AddChart(copy, persist ? 0 : 1, false, &refusal);
    if (!refusal.empty())
        error_mess_fl(kStoreSource, __LINE__, "%s", refusal.c_str());
    if (refusalOut)
        *refusalOut = refusal;
    if (rc == 0 && persist)
        return SaveNewToFile(name);
    return rc;
}

int TLayoutStore::RefuseByHeader(const char* name, const char* path, std::string* refusal)
{
    CgatsHeaderCounts counts;
    if (!readCgatsHeaderCounts(path, counts) || counts.sets < 0)
        return 0;
    // A chart's rows and columns follow from its samples and pages; AddChart refuses either
    // above the limit, so no more samples than this can ever be added.
    const long long pages = std::max(1LL, counts.pages);
    const long long perPage = static_cast<long long>(TMTDb::kMaxNumber) * TMTDb::kMaxNumber;
    long long capacity = 0;
    if (__builtin_mul_overflow(perPage, pages, &capacity) || counts.sets <= capacity)
        return 0;
    if (refusal)
        *refusal = NumberText::format("layout %s: the file %s declares %lld samples on %lld page%s; the chart "
                                      "tables hold at most %lld (%d rows of %d columns) on each page",
                                      name ? name : "", path, counts.sets, pages, pages == 1 ? "" : "s", perPage,
                                      TMTDb::kMaxNumber, TMTDb::kMaxNumber);
    return 1;
}

std::string TLayoutStore::LayoutFilePath(const char* name) const
{
    char path[kPathSize] = {0};
    if (!name || TCMS_GetPath(m_library, path, sizeof path, "layout", name, "it8", "w", true,
                              kLayoutFileNameCharacters) != 0)
        return std::string();
    return path;
}

std::unique_ptr<TCgats> TLayoutStore::FileCopy(const char* name, std::string& path) const
{
    if (TCMS_MakeProduct(m_library, "layout") != 0)
        return nullptr;
    RemoveStaleTemporaryFiles();
    path = LayoutFilePath(name);
    const std::shared_ptr<TLayout> layout = Find(name);
    if (path.empty() || !layout || !layout->GetCgats())
        return nullptr;
    auto copy = std::make_unique<TCgats>(*layout->GetCgats());
    copy->SetVersion(NumberText::format("%f", 1.0).c_str());
    return copy;
}

int TLayoutStore::SaveToFile(const char* name)
{
    std::string path;
    const std::unique_ptr<TCgats> copy = FileCopy(name, path);
    return copy && copy->SaveAs(path.c_str()) == 0 ? 0 : -1;
}

int TLayoutStore::CreateLayoutFile(const char* name) const
{
    std::string path;
    const std::unique_ptr<TCgats> copy = FileCopy(name, path);
    if (!copy)
        return -1;
    const int rc = copy->SaveAsNew(path.c_str());
    if (rc == kCgatsErrorExists) {
        error_mess_fl(kStoreSource, __LINE__, "layout %s: a layout of that name exists (%s)", name, path.c_str());
        return 1;
    }
    return rc == 0 ? 0 : -1;
}

int TLayoutStore::SaveNewToFile(const char* name)
{
    const int rc = CreateLayoutFile(name);
    if (rc == 1)
        Unlink(IndexOf(name));
    return rc;
}

void TLayoutStore::Unlink(int index)
{
    m_layouts.erase(m_layouts.begin() + index);
    for (const auto& iterator : m_iterators)
        iterator->OnRemoved(static_cast<std::size_t>(index));
}

int TLayoutStore::Remove(const char* name)
{
    const int i = IndexOf(name);
    if (i < 0 || m_layouts[static_cast<std::size_t>(i)]->IsReadOnly())
        return 1;
    const std::string layoutName = m_layouts[static_cast<std::size_t>(i)]->GetName();
    Unlink(i);
    const std::string path = LayoutFilePath(layoutName.c_str());
    if (!path.empty())
        fdelete(path.c_str());
    return 0;
}

int TLayoutStore::Copy(const char* source, const char* newName)
{
    const std::shared_ptr<TLayout> layout = Find(source);
    if (!layout || !newName || !*newName || Find(newName) || layout->IsReadOnly() || !layout->GetCgats())
        return 1;
    TCgats copy(*layout->GetCgats());
    if (copy.GetError() != 0)
        return 1;
    copy.SetGUIName(Nucleorin::EncodeIllegalCharacters(newName, kLayoutGUINameCharacters).c_str());
    if (AddChart(copy, layout->IsExternal() != 0 ? 1 : 0, false) != 0)
        return 1;
    if (!layout->IsExternal() && SaveNewToFile(newName) != 0)
        return 1;
    return 0;
}

int TLayoutStore::Rename(const char* name, const char* newName)
{
    const std::shared_ptr<TLayout> layout = Find(name);
    if (!layout || layout->IsReadOnly() || !newName || !*newName || Find(newName))
        return 1;
    const std::string oldName = layout->GetName();
    layout->SetName(newName);
    if (!layout->IsExternal()) {
        // The new file first: a file of the new name that another program saved refuses the
        // rename, and the old file goes only once the new one is complete.
        if (CreateLayoutFile(newName) != 0) {
            layout->SetName(oldName);
            return 1;
        }
        const std::string oldPath = LayoutFilePath(oldName.c_str());
        if (!oldPath.empty())
            fdelete(oldPath.c_str());
    }
    return 0;
}

std::string TLayoutStore::GetGUIName(const char* name) const
{
    const std::shared_ptr<TLayout> layout = Find(name);
    return layout ? layout->GetGUIName() : std::string(name ? name : "");
}

std::string TLayoutStore::GetXJName(const char* guiName) const
{
    if (guiName)
        for (const auto& layout : m_layouts)
            if (sameName(layout->GetGUIName(), guiName))
                return layout->GetName();
    return std::string(guiName ? guiName : "");
}

int TLayoutStore::IsAutomatic(const char* name) const
{
    const std::shared_ptr<TLayout> layout = Find(name);
    return layout ? layout->GetAutomatic() : 0;
}

int TLayoutStore::GetNrSpa(const char* name) const
{
    const std::shared_ptr<TLayout> layout = Find(name);
    return layout ? layout->GetNrSpa() : -1;
}

int TLayoutStore::GetDimensions(const char* name, int* width, int* height) const
{
    const std::shared_ptr<TLayout> layout = Find(name);
    if (width)
        *width = layout ? layout->GetWidth() : 0;
    if (height)
        *height = layout ? layout->GetHeight() : 0;
    return 0;
}

bool TLayoutStore::ContainsReferenceLab(const char* name) const
{
    const std::shared_ptr<TLayout> layout = Find(name);
    return layout && layout->HasReferenceLab();
}

bool TLayoutStore::IsOfType(const char* name, LayoutType type) const
{
    const std::shared_ptr<TLayout> layout = Find(name);
    return layout && layout->IsOfType(type);
}

std::vector<std::string> TLayoutStore::GetPdfFileNames(const char* name, std::string* folder) const
{
    if (folder)
        folder->clear();
    const std::shared_ptr<TLayout> layout = Find(name);
    if (!layout)
        return {};
    if (folder)
        *folder = layout->GetPdfFolder();
    return layout->GetPdfFileNames();
}

void TLayoutStore::SetPdfFileNames(const char* name, const std::string& folder, const std::vector<std::string>& names)
{
    if (const std::shared_ptr<TLayout> layout = Find(name))
        layout->SetPdfFileNames(folder, names);
}

void TLayoutStore::RegisterIterator(const std::shared_ptr<TLayoutIterator>& iterator)
{
    m_iterators.push_back(iterator);
}

void TLayoutStore::UnregisterIterator(const TLayoutIterator* iterator)
{
    auto it = std::find_if(m_iterators.begin(), m_iterators.end(),
                           [iterator](const std::shared_ptr<TLayoutIterator>& p) { return p.get() == iterator; });
    if (it == m_iterators.end())
        return;
    // Keep the object alive until the list no longer refers to it.
    std::shared_ptr<TLayoutIterator> keep = *it;
    m_iterators.erase(it);
}

} // namespace Ostrivo
