// The layout store: every layout the library knows, for the life of the library. It loads the
// read-only and the writable CGATS layout files of the product folder "layout" and the
// calibration layouts at start, accepts layouts built from CGATS charts at run time (in memory
// only, or saved to the writable layout folder), and removes, copies and renames them.
// Names are compared without regard to case; a lookup takes the first match in store order.
// Nothing is thrown; every operation answers through its result.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <Colvarin/Types.h>
#include <Ostrivo/Ostrivo_export.h>
#include <Ostrivo/TLayout.h>

namespace Ostrivo {

class TLayoutIterator;

// Characters a layout name may not keep in a file name.
OSTRIVO_EXPORT extern const char kLayoutFileNameCharacters[];
// Characters of a search pattern that the path service encodes.
OSTRIVO_EXPORT extern const char kLayoutSearchCharacters[];
// Characters of a layout name that the GUI-name keyword holds encoded.
OSTRIVO_EXPORT extern const char kLayoutGUINameCharacters[];

class OSTRIVO_EXPORT TLayoutStore {
public:
    using LayoutList = std::vector<std::shared_ptr<TLayout>>;

    // Loads the read-only layout folder, then the writable one, then the calibration layouts.
    explicit TLayoutStore(const TCMSLibraryPtr& library);
    // Finishes every open iterator first, so that they answer no further name.
    ~TLayoutStore();
    TLayoutStore(const TLayoutStore&) = delete;
    TLayoutStore& operator=(const TLayoutStore&) = delete;

    // 1 when the calibration layouts could not be read, else 0.
    int GetLoadError() const { return m_loadError; }
    const TCMSLibraryPtr& GetLibrary() const { return m_library; }
    int GetCalibResVersion() const { return m_calibResVersion; }
    const LayoutList& GetLayouts() const { return m_layouts; }

    // The first layout of that name; empty for a null or empty name or no match.
    std::shared_ptr<TLayout> Find(const char* name) const;

    // Builds a layout from a chart and appends it. 0, or 1 when the name is taken, the chart
    // reports an error, holds no samples or no process or spot colours, or a value is refused:
    // more rows or columns than the chart tables number, a device value outside 0 to 100 %
    // (refusal, when given, then receives the reason).
    int AddChart(const TCgats& chart, int external, bool readOnly, std::string* refusal = nullptr);
    // Adds a copy of chart under name with the instrument and types (empty: Overprints1);
    // persist saves it to the writable layout folder. 0, 1 when adding failed, -1 when writing
    // failed (the layout then stays in memory). refusal, when given, receives AddChart's reason.
    int AddFromCgats(const char* name, const TCgats& chart, const std::string& instrument,
                     const std::set<LayoutType>& types, bool persist, std::string* refusal = nullptr);
    // Whether the CGATS file at path, to be added as layout name, declares in its header more
    // samples than the chart tables hold on its pages (rows and columns up to their limit on
    // each): 1 with the reason (naming the layout, the file and the limit) in refusal, read
    // before any data; 0 when the header allows it or declares nothing readable.
    static int RefuseByHeader(const char* name, const char* path, std::string* refusal);
    // Saves the layout's chart (version "1.000000") to its file, device values with ten
    // significant digits. 0, or -1.
    int SaveToFile(const char* name);
    // Saves a layout new to the layout folder: its file is made only when no file of that name
    // exists at that moment (another program on the installation may have saved a layout of the
    // same name since this store was loaded). 0; 1 when one exists: the layout leaves the store
    // again, refused as a name the store holds is (the reason on the error channel); -1 when
    // writing fails (the layout stays in memory).
    int SaveNewToFile(const char* name);
    // Removes a writable layout and deletes its file (a missing file is no failure). 0, or 1.
    int Remove(const char* name);
    int Copy(const char* source, const char* newName);
    int Rename(const char* name, const char* newName);

    // The GUI name of the named layout; the given text itself when there is none.
    std::string GetGUIName(const char* name) const;
    // The name of the first layout of that GUI name; the given text itself when there is none.
    std::string GetXJName(const char* guiName) const;
    int IsAutomatic(const char* name) const;
    int GetNrSpa(const char* name) const;
    // Always 0; both 0 when there is no such layout.
    int GetDimensions(const char* name, int* width, int* height) const;
    bool ContainsReferenceLab(const char* name) const;
    bool IsOfType(const char* name, LayoutType type) const;
    std::vector<std::string> GetPdfFileNames(const char* name, std::string* folder) const;
    void SetPdfFileNames(const char* name, const std::string& folder, const std::vector<std::string>& names);

    // The path of the named layout's file in mode "w" ("" when the path service fails).
    std::string LayoutFilePath(const char* name) const;

    // Open iterators (kept alive by the store until they finish or the store ends).
    void RegisterIterator(const std::shared_ptr<TLayoutIterator>& iterator);
    void UnregisterIterator(const TLayoutIterator* iterator);

private:
    void ScanFolder(const char* mode);
    // Clears the temporary files that killed saves, copies and renames of any layout left in the
    // writable layout folder, by the shared folders' rules (a writer gone from this host, or
    // older than a day): at the start of the store and before each of its saves.
    void RemoveStaleTemporaryFiles() const;
    int IndexOf(const char* name) const;
    void Unlink(int index);
    // The named layout's chart as its file holds it (version 1.0), and the file's path in path;
    // null when the layout folder cannot be made or the layout, its chart or its path is missing.
    std::unique_ptr<TCgats> FileCopy(const char* name, std::string& path) const;
    // The named layout's chart made into its new file: 0, 1 when a file of that name exists
    // (with the reason on the error channel), -1 when writing fails.
    int CreateLayoutFile(const char* name) const;

    int m_loadError = 0;
    TCMSLibraryPtr m_library;
    LayoutList m_layouts;
    std::vector<std::shared_ptr<TLayoutIterator>> m_iterators;
    int m_calibResVersion = 0;
};

// The types a target-type text names: null gives {Overprints1}; otherwise each piece between
// "," (no trimming) as its type, or LayoutTypeNone when it names none.
OSTRIVO_EXPORT std::set<LayoutType> ParseTargetTypes(const char* text);
// The target-type text of a set of types: their texts joined by "," (types without a text are
// left out).
OSTRIVO_EXPORT std::string TargetTypeText(const std::set<LayoutType>& types);
// The major version of a layout file's version text ("C" locale, truncated); 1 for null.
OSTRIVO_EXPORT int LayoutFileVersion(const char* text);

} // namespace Ostrivo
