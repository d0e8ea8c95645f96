// A measuring chart layout: its patches as device values per ink (1.0 no ink, 0.0 full ink), in
// measuring order, with the instrument it is made for, its kinds, geometry and reference Lab.
// The one constructor takes what a source gives and derives the rest: the patches from
// gradation steps or series, a CGATS chart from the patches, the ink set.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <Nucleorin/TCgats.h>
#include <Nucleorin/TLayoutInfo.h>
#include <Nucleorin/TObj.h>
#include <Ostrivo/Ostrivo_export.h>
#include <Ostrivo/Vocabulary.h>

namespace Ostrivo {

class OSTRIVO_EXPORT TLayout : public TObj {
public:
    // A series generates at most this many patches; a larger one is dropped.
    static constexpr long kMaxSeriesPatches = 65536;
    // An export writes at most this many patches.
    static constexpr int kMaxExportPatches = 1 << 20;

    // Arguments in the order the sources give them; every list carries its length, and a list
    // that runs short of what the counts ask is not read past:
    //   keys          nrSeries x nrInks key roles, series after series (0 the K ink, above 0 a
    //                 varying ink, -2 full ink, other negative values no ink)
    //   nrSteps       K steps of each series
    //   nrResol       per series, one count per K step, series after series
    //   seriesValues  per series: its K values (one per K step), then for every K step its
    //                 count's values; a series whose counts or values run short is dropped
    //                 with every later one
    //   gradSteps     nrInks x nrSpa values, ink after ink (ignored when short)
    //   patchValues   nrPatches x nrInks fractions; referenceLab nrPatches x 3 values (each
    //                 ignored when short)
    // The layout copies everything; the caller keeps its objects.
    TLayout(const std::string& name, const std::string& guiName, int nrInks, int colorModel, int nrSpa,
            bool readOnly, int external, int automatic, const std::vector<std::string>& pdfFileNames,
            const std::string& pdfFolder, const std::set<LayoutType>& types, const char* spectrophotometer,
            const char* measurementMode, int height, int width, std::pair<int, int> version,
            int highResolution, int nrSeries, const std::vector<int>& keys, const std::vector<int>& nrSteps,
            const std::vector<int>& nrResol, const std::vector<double>& seriesValues,
            const std::vector<double>& gradSteps, int inkSet, int nrPatches,
            const std::vector<double>& patchValues, const std::vector<double>& referenceLab,
            const TCgats* sourceChart, const TCMS::TLayoutInfo* layoutInfo);
    ~TLayout() override;
    TLayout(const TLayout&) = delete;
    TLayout& operator=(const TLayout&) = delete;

    // ---- Derived answers
    LayoutMarkerType GetMarkerType() const;
    // False only for the "X-Rite eXact" (ASCII case ignored).
    bool GetShowGaps() const;
    // A chart is present and the kernel reports it mirrored in X.
    bool IsMirrored() const;
    // The ink set (TCMS::InkSet number): the stored one, else derived from the ink count and
    // the series' keys; -1 when none can be derived.
    int GetInkSet() const;
    bool IsOfType(LayoutType type) const { return m_types.count(type) != 0; }
    // Number of patches; -1 without patches.
    int GetNrSamples() const;
    // Copies the nrInks values of a patch. 0, or -1 without patches or for an index outside.
    int GetPatchValues(int index, double* values) const;
    // The first patch whose every ink is within 0.01 of values; -1 without patches, -2 when
    // none matches.
    int FindPatch(const double* values) const;
    bool HasReferenceLab() const { return !m_referenceLab.empty(); }
    int GetReferenceLab(int index, double* lab) const;
    const TCgats* GetCgats() const { return m_cgats.get(); }
    TCgats* GetCgats() { return m_cgats.get(); }

    // ---- Changes
    // Sets name and GUI name (ignored when empty) and the chart's GUI name.
    void SetName(const std::string& name);
    void SetPdfFileNames(const std::string& folder, const std::vector<std::string>& names);

    // ---- Charts
    // A new chart of the patches (fractions, 1.0 written as 0 %), no layout keywords; null
    // without patches or when the kernel rejects it. The caller owns it.
    TCgats* CreateCgats() const;
    // Writes the patches as a CGATS file. order (may be null) holds count entries: an entry
    // below the number of patches names a patch, one at or beyond it an added paper patch.
    // count 0 without order. 0 on success, 1 on failure: no patches, a count below the number
    // of patches, a count above kMaxExportPatches, an order entry at or past the count (or
    // negative), or a failing chart or save.
    int ExportToCgatsFile(const char* path, const int* order, int count, int rows, int columns, int pages,
                          double patchWidth, double patchHeight, double gapWidth, double gapHeight) const;

    // ---- Plain fields
    const std::string& GetName() const { return m_name; }
    const std::string& GetGUIName() const { return m_guiName; }
    int IsExternal() const { return m_isExternal; }
    bool IsReadOnly() const { return m_isReadOnly; }
    int GetAutomatic() const { return m_automatic; }
    int GetNrInks() const { return m_nrInks; }
    int GetColorModel() const { return m_colorModel; }
    int GetNrSpa() const { return m_nrSpa; }
    const std::set<LayoutType>& GetTypes() const { return m_types; }
    const std::string& GetPdfFolder() const { return m_pdfFolder; }
    const std::vector<std::string>& GetPdfFileNames() const { return m_pdfFileNames; }
    // Null when the source gave none.
    const char* GetSpectrophotometer() const { return m_spectrophotometer ? m_spectrophotometer->c_str() : nullptr; }
    const char* GetMeasurementMode() const { return m_measurementMode ? m_measurementMode->c_str() : nullptr; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetStoredInkSet() const { return m_inkSet; }
    int GetHighResolution() const { return m_highResolution; }
    std::pair<int, int> GetVersion() const { return m_version; }
    int GetNrSeries() const { return m_nrSeries; }
    const std::vector<int>& GetNrSteps() const { return m_nrSteps; }
    const std::vector<std::vector<int>>& GetNrResol() const { return m_nrResol; }
    const std::vector<std::vector<double>>& GetStepsK() const { return m_stepsK; }
    const std::vector<std::vector<std::vector<double>>>& GetSteps() const { return m_steps; }
    const std::vector<std::vector<int>>& GetKeys() const { return m_keys; }
    const std::vector<std::vector<double>>& GetPatches() const { return m_patches; }
    const std::vector<std::vector<double>>& GetReferenceLabList() const { return m_referenceLab; }
    // nrInks x nrSpa values, or empty.
    const std::vector<double>& GetGradSteps() const { return m_gradSteps; }
    const std::shared_ptr<TCMS::TLayoutInfo>& GetLayoutInfo() const { return m_layoutInfo; }

private:
    void ReadSeries(int nrSeries, const std::vector<int>& keys, const std::vector<int>& nrSteps,
                    const std::vector<int>& nrResol, const std::vector<double>& values);
    void GeneratePatches();
    std::unique_ptr<TCgats> ChartOf(const std::vector<std::vector<double>>& patches) const;

    std::string m_name;
    std::string m_guiName;
    int m_isExternal;
    bool m_isReadOnly;
    int m_automatic;
    int m_nrInks;
    int m_colorModel;
    int m_nrSpa;
    std::set<LayoutType> m_types;
    std::string m_pdfFolder;
    std::vector<std::string> m_pdfFileNames;
    std::unique_ptr<std::string> m_spectrophotometer;
    std::unique_ptr<std::string> m_measurementMode;
    int m_width;
    int m_height;
    int m_inkSet;
    int m_highResolution;
    std::pair<int, int> m_version;
    int m_nrSeries;
    std::vector<int> m_nrSteps;
    std::vector<std::vector<int>> m_nrResol;
    std::vector<std::vector<double>> m_stepsK;
    std::vector<std::vector<std::vector<double>>> m_steps;
    std::vector<std::vector<int>> m_keys;
    std::vector<std::vector<double>> m_patches;
    std::vector<std::vector<double>> m_referenceLab;
    std::vector<double> m_gradSteps;
    std::unique_ptr<TCgats> m_cgats;
    std::shared_ptr<TCMS::TLayoutInfo> m_layoutInfo;
};

} // namespace Ostrivo
