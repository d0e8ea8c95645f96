// Calls of the colour-management library with the wrapper's library handle.
#include <Brimtal/CMSWrapper.h>

#include <Colvarin/Colvarin.h>
#include <Nucleorin/TCgats.h>

namespace CorvaneCalculator {

TProcPtr CMSWrapper::WRAP_TCMS_ProcDBNew(bool reopen, const char* processName)
{
    const TCMSLibraryPtr library = GetCMSLib(reopen);
    return TCMS_ProcDBNew(library, processName);
}

TIlluminant* CMSWrapper::WRAP_TCMS_GetDefaultIlluminant()
{
    const TCMSLibraryPtr library = GetCMSLib(false);
    return TCMS_GetDefaultIlluminant(library);
}

TIlluminant* CMSWrapper::WRAP_TCMS_GetIlluminant(const char* name)
{
    const TCMSLibraryPtr library = GetCMSLib(false);
    return TCMS_GetIlluminant(library, name);
}

TObserver* CMSWrapper::WRAP_TCMS_GetDefaultObserver()
{
    const TCMSLibraryPtr library = GetCMSLib(false);
    return TCMS_GetDefaultObserver(library);
}

TMeasGeom* CMSWrapper::WRAP_TCMS_GetDefaultGeometry()
{
    const TCMSLibraryPtr library = GetCMSLib(false);
    return TCMS_GetDefaultGeometry(library);
}

int CMSWrapper::WRAP_TCMS_ProcFromLAB(const TProcPtr& process, TIlluminant* illuminant, int mode,
                                      const double* lab, double* device, double* labOut, int count)
{
    return TCMS_ProcFromLAB(process, mode == 0, lab, device, labOut, illuminant, 1, std::vector<bool>(),
                            count, nullptr, 0, 0.0, 0, false);
}

int CMSWrapper::WRAP_TCMS_ProcCMYFromLAB(const TProcPtr& process, TIlluminant* illuminant, int mode,
                                         const double* lab, double* device, double* labOut, int count)
{
    const std::vector<bool> cmyOnly = {true, true, true, false, false, false, false};
    return TCMS_ProcFromLAB(process, mode == 0, lab, device, labOut, illuminant, 1, cmyOnly, count, nullptr,
                            0, 0.0, 0, false);
}

const char* CMSWrapper::WRAP_TCMSDB_ProcScanExt(int* state, const char* procClass, const char* subType,
                                                int nInks, int minExtra, int maxExtra,
                                                const char* const* books, const char* const* names,
                                                int inOrder, int loadable, int profileType,
                                                TIlluminant* illuminant)
{
    const TCMSLibraryPtr library = GetCMSLib(false);
    return TCMSDB_ProcScanExt(library, state, procClass, subType, nInks, minExtra, maxExtra, books, names,
                              inOrder, loadable, profileType, illuminant);
}

std::vector<TCMS::InkInfo> CMSWrapper::WRAP_TCMSDB_ProcInkInfo(const char* processName)
{
    const TCMSLibraryPtr library = GetCMSLib(false);
    return TCMSDB_ProcInkInfo(library, processName);
}

TInkPtr CMSWrapper::WRAP_TIDB_GetInk(const char* book, const char* name)
{
    const TCMSLibraryPtr library = GetCMSLib(false);
    return TIDB_GetInk(library, book, name);
}

TInkPtr CMSWrapper::WRAP_TIDB_SearchForInk(const char* book, const char* name, const char* const* books,
                                           int nBooks, char* foundBook)
{
    const TCMSLibraryPtr library = GetCMSLib(false);
    return TIDB_SearchForInk(library, book, name, books, nBooks, foundBook);
}

int CMSWrapper::WRAP_TIDB_GUINameToXJNameOfInk(const char* book, const char* displayName, char* name)
{
    const TCMSLibraryPtr library = GetCMSLib(false);
    return TIDB_GUINameToXJNameOfInk(library, book, displayName, name);
}

int CMSWrapper::WRAP_TIDB_GUINameToXJNameOfBook(const char* displayBook, char* book)
{
    const TCMSLibraryPtr library = GetCMSLib(false);
    return TIDB_GUINameToXJNameOfBook(library, displayBook, book, 0);
}

const char* CMSWrapper::WRAP_TIDB_Shrt2Cn(const char* book, const char* shortName)
{
    const TCMSLibraryPtr library = GetCMSLib(false);
    return TIDB_Shrt2Cn(library, book, shortName);
}

int CMSWrapper::WRAP_TInk_GetValue(const std::shared_ptr<const TInk>& ink, const char* space,
                                   TIlluminant* illuminant, double* values, int* count)
{
    return TInk_GetValue(std::const_pointer_cast<TInk>(ink), space, values, count, 5, illuminant, 0, 1, 0,
                         0.0, nullptr, 0);
}

int CMSWrapper::WRAP_TInk_GetSquareDeltaE(const TInkPtr& a, const TInkPtr& b, TIlluminant* illuminant,
                                          int solids, int differenceFunction, int observer, double* value)
{
    return TInk_GetSquareDeltaE(a, b, illuminant, solids != 0, differenceFunction, observer, value);
}

TCgats* CMSWrapper::WRAP_TCMS_CGATSNewExt(double scale, double offset,
                                          const std::vector<std::vector<double>>& coordinates,
                                          const std::vector<std::vector<double>>& lab,
                                          const std::vector<std::vector<double>>& xyz,
                                          const std::vector<std::vector<double>>& spectra,
                                          const std::vector<double>& waveLengths,
                                          const std::vector<std::string>& sampleNames)
{
    return new TCgats(scale, offset, coordinates, lab, xyz, spectra, waveLengths, sampleNames,
                      std::vector<std::string>(), 0, 0, 0, false);
}

} // namespace CorvaneCalculator
