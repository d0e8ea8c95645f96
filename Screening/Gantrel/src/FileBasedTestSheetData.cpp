// The ".TSD" test sheet description file: file names, reading and writing the "general" topic,
// the sheet's own topics and the sample topics, and the safe save through a temporary file.
#include "FileBasedTestSheetData.h"

#include "FolderText.h"
#include "OutputFileSpecs_Priv.h"
#include "SampleContents_Priv.h"
#include "TsdItems.h"
#include "TsdSheet.h"

#include <Dottavel/ErrorHandler.h>
#include <Dottavel/StringFormatter.h>
#include <NumberText/NumberText.h>
#include <Rodaven/Rodaven.h>
#include <Tollomir/SharedFolders.h>
#include <Tollomir/StaleTempFiles.h>

#include <cctype>
#include <cerrno>
#include <cstring>

using namespace Gantrel;
using Screening::CStringFormatter;

namespace {

constexpr const char* kGeneral = "general";
constexpr const char* kNoName = "*** No Name ***";

std::string JoinPath(const std::string& folder, const std::string& name)
{
    return folder.empty() ? name : folder + "/" + name;
}

} // namespace

CFileBased_TestSheetData::CFileBased_TestSheetData(CQN_ErrorHandler* handler, const char* versionText)
    : CTestSheetData(handler, versionText)
{
}

CFileBased_TestSheetData::~CFileBased_TestSheetData()
{
    CloseDatabase();
}

void CFileBased_TestSheetData::CloseDatabase()
{
    if (m_db != nullptr)
        rdb_close(m_db);
    m_db = nullptr;
    m_fileId = 0;
}

int CFileBased_TestSheetData::SetTSDFile(const char* dataInFolder, const char* tsdName)
{
    m_fileName.clear();
    m_dataInFolder.clear();
    m_fullPath.clear();
    m_dataInFolder = TrimmedFolder(dataInFolder);
    if (tsdName != nullptr) {
        std::string name = tsdName;
        const std::size_t dot = name.find('.');
        if (dot != std::string::npos && dot > 0)
            name.erase(dot);
        if (name.size() > 999)
            name.resize(999);
        m_fileName = name + ".tsd";
    }
    m_fullPath = JoinPath(m_dataInFolder, m_fileName);
    return 0;
}

int CFileBased_TestSheetData::ChangeTSDFileName(const char* tsdName)
{
    const std::string folder = m_dataInFolder;
    return SetTSDFile(folder.c_str(), tsdName);
}

std::string CFileBased_TestSheetData::GetTemporaryPath() const
{
    std::string name = m_fileName;
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (std::size_t at = name.find(".tsd"); at != std::string::npos; at = name.find(".tsd", at + 4))
        name.replace(at, 4, ".tmp");
    return JoinPath(m_dataInFolder, name);
}

// ---- Reading ------------------------------------------------------------------------------------

int CFileBased_TestSheetData::ReadGeneral(const char* tsdName, const char* outputFolder, CTsdSheet* sheet, int& count)
{
    const char* where = "CFileBased_TestSheetData::ReadTsdFile";
    const char* path = m_fullPath.c_str();
    int version = 0;
    if (!FindInt(m_db, kGeneral, "version", version)) {
        m_handler->SetError(where, -1, "illegal .TSD file %s, no version supplied", path);
        return m_handler->AppendError(where, 0, "Error in rdb_search(general,version)");
    }
    if (version < kVersion)
        return m_handler->SetError(where, -1, "This application is not compatibel with this TSD file version (v%d)",
                                   kVersion);
    std::string title;
    if (!FindItem(m_db, kGeneral, "testsheet_name", title))
        title = kNoName;
    for (int i = 1;; ++i) {
        std::string line;
        if (!FindItem(m_db, kGeneral, NumberText::format("testsheet_name%d", i).c_str(), line))
            break;
        title += "\n" + line;
    }
    SetTestSheetTitle(title.c_str());

    std::string dataIn;
    if (FindItem(m_db, kGeneral, "DataInPathEnvir", dataIn) && m_handler->GetDebugLevel() > 0 &&
        !CStringFormatter::EqualIgnoreCase(dataIn, m_dataInFolder)) {
        m_handler->ShowInfo(2, "WARNING: Input Path different than specified in TSD file\n");
        m_handler->ShowInfo(2, "\tInput path: %s\n\tin TSD file: %s\n", m_dataInFolder.c_str(), dataIn.c_str());
    }

    std::string folder;
    if (outputFolder != nullptr)
        folder = outputFolder;
    else if (!FindItem(m_db, kGeneral, "DataOutPath", folder) && sheet->GetOutputFileSpecs() != nullptr)
        folder = sheet->GetOutputFileSpecs()->GetOutputFolder();

    std::string type;
    int format = -1;
    if (FindItem(m_db, kGeneral, "out_type", type))
        for (int i = 0; i < COutputFileSpecs::kNUMBER_OF_OUTPUT_FORMATS; ++i)
            if (CStringFormatter::EqualIgnoreCase(type, COutputFileSpecs::GetOutputFormatName(i)))
                format = i;
    if (format < 0)
        return m_handler->AppendError(where, -1, "general tag 'out_type' must be supplied in TSD file");
    if (sheet->SetOutputFileFormat(format, folder.c_str(), tsdName) != 0 || sheet->GetOutputFileSpecs() == nullptr)
        return m_handler->AppendError(where, 0, "Error in SetOutputFileFormat()");
    if (sheet->GetOutputFileSpecs()->TSDRead_OutputInfo(m_db, kGeneral, nullptr) != 0)
        return m_handler->AppendError(where, 0, "Error in m_pOutputFileSpecs->TSDRead_OutputInfo()");

    int forceSolid = 0;
    if (FindInt(m_db, kGeneral, "force_solid", forceSolid))
        SetForceSolid(forceSolid);

    if (!FindInt(m_db, kGeneral, "nsamples", count)) {
        m_handler->SetError(where, -1, "illegal .TSD file %s, nimages must be supplied", tsdName);
        return m_handler->AppendError(where, 0, "Error in rdb_search(general,nsamples)");
    }
    if (count > kMaxSamples)
        return m_handler->SetError(where, -1, "Maximum %d samples allowed (requesting %d)", kMaxSamples, count);
    return 0;
}

int CFileBased_TestSheetData::ReadTsdFile(const char* dataInFolder, const char* tsdName, const char* outputFolder,
                                          CTsdSheet* sheet)
{
    const char* where = "CFileBased_TestSheetData::ReadTsdFile";
    if (tsdName == nullptr)
        return m_handler->SetError(where, -1, "Invalid TSD FileName");
    if (sheet == nullptr)
        return m_handler->SetError(where, -1, "Invalid test sheet");
    CloseDatabase();
    SetTSDFile(dataInFolder, tsdName);
    int result = 0;
    m_db = rdb_open();
    if (m_db == nullptr) {
        result = m_handler->AppendError(where, -1, "Error in rdb_open()");
    } else if (!rdb_push_rfile(m_db, m_fullPath.c_str())) {
        if (rdb_err == RDB_E_OPEN)
            m_handler->SetError(where, -1, "rdb er %d: cannot open .TSD file %s", rdb_err, m_fullPath.c_str());
        else
            m_handler->SetError(where, -1, "rdb er %d: problem reading .TSD file %s, illegal ?", rdb_err,
                                m_fullPath.c_str());
        result = m_handler->AppendError(where, 0, "Error in rdb_push_rfile()");
    } else {
        int count = 0;
        result = ReadGeneral(tsdName, outputFolder, sheet, count);
        if (result == 0 && sheet->TSDRead_ExtraTestsheetOptions(m_db) != 0)
            result = m_handler->AppendError(where, 0, "Error in TSDRead_ExtraTestsheetOptions()");
        if (result == 0 && TSDRead_FullImageInfo(count, sheet) != 0)
            result = m_handler->AppendError(where, 0, "Error in TSDRead_FullImageInfo()");
    }
    if (result != 0)
        DeleteAllSamples();
    CloseDatabase();
    return result != 0 ? m_handler->GetErrorNr() : 0;
}

int CFileBased_TestSheetData::TSDRead_FullImageInfo(int count, CTsdSheet* sheet)
{
    const char* where = "CFileBased_TestSheetData::TSDRead_FullImageInfo";
    const COutputFileSpecs_Priv* specs = sheet != nullptr ? sheet->GetOutputFileSpecs() : nullptr;
    if (specs == nullptr)
        return m_handler->SetError(where, -1, "No output file specs defined yet");
    const double resolution = specs->GetResolution();
    for (int n = 0; n < count; ++n) {
        int k = -1;
        if (AddNewSample(&k) != 0)
            return m_handler->AppendError(where, 0, "Error in  AddNewSample()");
        CSampleContents_Priv* sample = GetSample(static_cast<unsigned int>(k));
        const std::string topic = NumberText::format("sample%d", k);
        const char* t = topic.c_str();
        auto fail = [&](const char* context) {
            RemoveSample(k);
            return m_handler->AppendError(where, 0, context);
        };
        if (sample->TextCaptionInfo()->TSDRead_captioninfo(m_db, t) != 0)
            return fail("Error in pSample->TextCaptionInfo()->TSDRead_captioninfo()");
        std::string ignored;
        const bool noCheck = FindItem(m_db, t, "IsHeaderLogoSample", ignored) ||
                             FindItem(m_db, t, "IsCornerImageSample", ignored);
        int includeABSInfo = -1;
        FindInt(m_db, t, "includeABSInfo", includeABSInfo);
        std::string name;
        const bool hasName = FindItem(m_db, t, "imgname", name);
        if (sample->LoadImageInfo(m_dataInFolder.c_str(), hasName ? name.c_str() : nullptr, !noCheck, resolution,
                                  includeABSInfo) != 0)
            return fail("Error in pSample->LoadImageInfo()");
        if (sample->IsContoneSample() || sample->IsPatternScriptSample()) {
            if (sample->TSDRead_CScrselBasicParams(m_db, t, resolution) != 0)
                return fail("Error in pSample->TSDRead_CScrselBasicParams()");
            if (sample->TSDRead_CScrselPerforationParams(m_db, t, resolution) != 0)
                return fail("Error in pSample->TSDRead_CScrselPerforationParams()");
            if (sample->TSDRead_CScrselIntensCompensation(m_db, t) != 0)
                return fail("Error in pSample->TSDRead_CScrselIntensCompensation()");
        }
        double scaleH = 1.0;
        double scaleV = 1.0;
        try {
            FindReal(m_db, t, "scaleH", scaleH);
            FindReal(m_db, t, "scaleV", scaleV);
        } catch (const RefusedValue& refused) {
            RecordRefusal(*m_handler, where, refused);
            return fail("Error in pSample->SetScale()");
        }
        sample->SetScale(scaleH, scaleV);
        sample->SetMirror(0, 0);
        if (sample->TSDRead_boundinfo(m_db, t) != 0)
            return fail("Error in TSDRead_boundinfo()");
        if (sheet->TSDRead_ExtraSampleOptions(m_db, k, t) != 0)
            return fail("Error in TSDRead_ExtraSampleOptions()");
    }
    return 0;
}

// ---- Writing ------------------------------------------------------------------------------------

int CFileBased_TestSheetData::WriteGeneral(CTsdSheet* sheet)
{
    const char* where = "CFileBased_TestSheetData::WriteTsdFile";
    if (!rdb_add_topic(m_db, m_fileId, kGeneral, nullptr)) {
        m_handler->SetError(where, -1, "rdb err %d: Error adding topic <general>", rdb_err);
        return m_handler->AppendError(where, 0, "Error in rdb_add_topic()");
    }
    auto item = [&](const char* name, const std::string& value) {
        if (AddItem(m_db, kGeneral, name, value))
            return true;
        m_handler->SetError(where, -1, "rdb err %d: Error adding item <general><%s> %s", rdb_err, name, value.c_str());
        m_handler->AppendError(where, 0, "Error in rdb_add_item()");
        return false;
    };
    if (!item("version", IntText(kVersion)) || !item("force_solid", IntText(GetForceSolid())))
        return m_handler->GetErrorNr();
    // One item per title line; an empty rest after the last line break is not written.
    const std::string& title = GetTestSheetTitle();
    std::size_t start = 0;
    for (int i = 0; start < title.size(); ++i) {
        const std::size_t end = title.find('\n', start);
        const std::string line = title.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::string name = i == 0 ? std::string("testsheet_name") : NumberText::format("testsheet_name%d", i);
        if (!item(name.c_str(), line))
            return m_handler->GetErrorNr();
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    COutputFileSpecs_Priv* specs = sheet->GetOutputFileSpecs();
    if (!item("debug", IntText(m_handler->GetDebugLevel())) || !item("DataInPathEnvir", m_dataInFolder) ||
        !item("DataOutPath", specs != nullptr ? specs->GetOutputFolder() : std::string()))
        return m_handler->GetErrorNr();
    if (specs == nullptr)
        return m_handler->SetError(where, -1, "No output file specs defined yet");
    if (specs->TSDWrite_OutputInfo(m_db, m_fileId, kGeneral) != 0)
        return m_handler->AppendError(where, 0, "Error in m_pOutputFileSpecs->TSDWrite_OutputInfo()");
    if (!item("nsamples", IntText(GetNumberOfSamples())))
        return m_handler->GetErrorNr();
    return 0;
}

int CFileBased_TestSheetData::WriteTsdFile(const char* dataInFolder, const char* tsdName, CTsdSheet* sheet)
{
    const char* where = "CFileBased_TestSheetData::WriteTsdFile";
    if (tsdName != nullptr)
        SetTSDFile(dataInFolder, tsdName);
    if (m_fileName.empty())
        return m_handler->SetError(where, -1, "No TSD FileName specified");
    if (sheet == nullptr)
        return m_handler->SetError(where, -1, "Invalid test sheet");
    const std::string temporary = GetTemporaryPath();
    CloseDatabase();
    // The intermediate file's name is fixed, so anyone who may write into the folder can put a
    // link there, in advance or while the save runs: the temporary creator removes what stands
    // there and makes the file exclusively at the name, owner-only, and the save is written only
    // through its descriptor and moved over the file in one rename. A folder stays and fails the
    // save, as does a name someone keeps taking.
    Tollomir::OpenRefusal refusal;
    Tollomir::TemporaryEntry intermediate = Tollomir::CreateTemporaryFileNamed(temporary, 0666, &refusal);
    if (intermediate)
        m_db = rdb_open_create(temporary.c_str(), &m_fileId);
    if (!intermediate || m_db == nullptr || rdb_err != 0) {
        m_handler->SetError(where, -1, "rdb err %d: Could not create %s", intermediate ? rdb_err : RDB_E_OPEN,
                            temporary.c_str());
        if (!intermediate)
            m_handler->AppendError(where, 0, refusal.text.c_str());
        CloseDatabase();
        return m_handler->AppendError(where, 0, "Error in rdb_open_create()");
    }
    int result = WriteGeneral(sheet);
    if (result == 0 && sheet->TSDWrite_ExtraTestsheetOptions(m_db, m_fileId) != 0)
        result = m_handler->AppendError(where, 0, "Error in TSDWrite_ExtraTestsheetOptions()");
    if (result == 0 && TSDWrite_FullImageInfo(sheet) != 0)
        result = m_handler->AppendError(where, 0, "Error in TSDWrite_FullImageInfo()");
    if (result == 0 && !rdb_flush_fd(m_db, intermediate.Descriptor())) {
        m_handler->SetError(where, -1, "rdb err %d: Could not write %s (%s)", rdb_err, temporary.c_str(),
                            std::strerror(errno));
        result = m_handler->AppendError(where, 0, "Error in rdb_flush()");
    }
    CloseDatabase();
    if (result == 0 && intermediate.MoveTo(m_fullPath) != 0) {
        m_handler->SetError(where, -1, "Error in renaming %s", m_fullPath.c_str());
        result = m_handler->AppendError(where, 0, "Error in frename()");
    }
    if (result != 0) {
        // The old file stays as it was; only the intermediate file goes, where its name still
        // holds it.
        intermediate.Remove();
        return m_handler->GetErrorNr();
    }
    return 0;
}

int CFileBased_TestSheetData::TSDWrite_FullImageInfo(CTsdSheet* sheet)
{
    const char* where = "CFileBased_TestSheetData::TSDWrite_FullImageInfo";
    if (GetNumberOfSamples() == 0)
        return 0;
    const COutputFileSpecs_Priv* specs = sheet->GetOutputFileSpecs();
    const double resolution = specs != nullptr ? specs->GetResolution() : 4000.0;
    int n = 0;
    for (int s = 0; s < kMaxSamples; ++s) {
        CSampleContents_Priv* sample = GetSample(static_cast<unsigned int>(s));
        if (sample == nullptr)
            continue;
        const std::string topic = NumberText::format("sample%d", n++);
        const char* t = topic.c_str();
        if (!rdb_add_topic(m_db, m_fileId, t, nullptr)) {
            m_handler->SetError(where, -1, "rdb err %d: Error adding topic <%s>", rdb_err, t);
            return m_handler->AppendError(where, 0, "Error in rdb_add_topic()");
        }
        if (!AddItem(m_db, t, "imgname", sample->GetImageName())) {
            m_handler->SetError(where, -1, "rdb err %d: Error adding item <%s><imgname>", rdb_err, t);
            return m_handler->AppendError(where, 0, "Error in rdb_add_item()");
        }
        auto item = [&](const char* name, const std::string& value) {
            if (AddItem(m_db, t, name, value))
                return true;
            m_handler->SetError(where, -1, "rdb err %d: Error adding item <%s><%s> %s", rdb_err, t, name, value.c_str());
            m_handler->AppendError(where, 0, "Error in rdb_add_item()");
            return false;
        };
        if (!item("includeABSInfo", IntText(sample->GetIncludeABSInfo())))
            return m_handler->GetErrorNr();
        if (sample->TextCaptionInfo()->TSDWrite_captioninfo(m_db, m_fileId, t) != 0)
            return m_handler->AppendError(where, 0, "Error in pSample->TextCaptionInfo()->TSDWrite_captioninfo()");
        if (sample->IsContoneSample() || sample->IsPatternScriptSample()) {
            if (sample->TSDWrite_CScrselBasicParams(m_db, m_fileId, t, resolution) != 0)
                return m_handler->AppendError(where, 0, "Error in pSample->TSDWrite_CScrselBasicParams()");
            if (sample->TSDWrite_CScrselPerforationParams(m_db, m_fileId, t, resolution) != 0)
                return m_handler->AppendError(where, 0, "Error in pSample->TSDWrite_CScrselPerforationParams()");
            if (sample->TSDWrite_CScrselIntensCompensation(m_db, m_fileId, t, resolution) != 0)
                return m_handler->AppendError(where, 0, "Error in pSample->TSDWrite_CScrselIntensCompensation()");
        }
        if (!item("scaleV", RealText(sample->GetScaleV())) || !item("scaleH", RealText(sample->GetScaleH())) ||
            !item("hmirror", IntText(sample->GetMirrorH())) || !item("vmirror", IntText(sample->GetMirrorV())))
            return m_handler->GetErrorNr();
        if (sample->TSDWrite_boundinfo(m_db, m_fileId, t, resolution) != 0)
            return m_handler->AppendError(where, 0, "Error in TSDWrite_boundinfo()");
        if (sheet->TSDWrite_ExtraSampleOptions(m_db, m_fileId, s, t) != 0)
            return m_handler->AppendError(where, 0, "Error in TSDWrite_ExtraSampleOptions()");
    }
    return 0;
}
