// Screen information files: writing the "scrinfo_<dot>.dat" file of a customised screen, and
// preparing the manager from a template or from an installed customised screen.
#include "ScrResMgr_Priv.h"

#include "OperationSupport.h"
#include "Optics.h"
#include "Paths.h"

#include <Dottavel/ScreensContainer.h>
#include <Nestovar/Nestovar.h>
#include <NumberText/NumberText.h>
#include <Rodaven/Rodaven.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Kovaterm;

namespace {

// The end-of-topic entry: no key, no value, a blank comment.
void EndOfTopic(rdb_db* db, const char* topic)
{
    if (!rdb_add_item(db, topic, nullptr, nullptr, " "))
        throw Stop(NumberText::format("Error %d in end of topic %s", rdb_err, topic));
}

} // namespace

int ScrResMgr::Write_DatFile(const char* name, const char* dot, const char* originalDot, int resolution,
                             const char* optics, const char* outputFolder, const char* /*templateDat*/)
{
    static const char* const where = "ScrResMgr::Write_DatFile";
    ScrResMgr_Priv& p = *m_priv;
    const std::string out = NormaliseFolder(outputFolder);
    const std::string code = Text(dot), displayName = Text(name), original = Text(originalDot);
    const std::string wantedOptics = Text(optics);
    m_errorHandler.ShowInfo(1, "WriteDatfile(): name=%s, dot=%s, original_dot=%s, template_dat=%s\n",
                            displayName.c_str(), code.c_str(), original.c_str(), original.c_str());
    if (!IsSingleName(code))
        return m_errorHandler.SetError(where, -1, "Invalid dot code [%s]", code.c_str());
    const std::string path = out + "scrinfo_" + LowerCase(code) + ".dat";
    int file = 0;
    RdbHandle db(rdb_open_create(path.c_str(), &file));
    if (!db || rdb_err != 0)
        return m_errorHandler.SetError(where, -1, "Error %d in rdb_open_create(%s)", rdb_err, path.c_str());
    try {
        std::vector<_scrinfo_list> types(256), systems(256);
        std::vector<int> resolutions(16);
        InfoHandle info(scrinfo_open(p.databasePath.c_str()));
        if (!info)
            throw Stop(NumberText::format("Error in scrinfo_open(%s)", p.databasePath.c_str()));
        auto item = [&](const char* topic, const char* key, const std::string& value, const char* format) {
            if (!rdb_add_item(db.get(), topic, key, value.c_str(), nullptr))
                throw Stop(NumberText::format(format, rdb_err, value.c_str()));
        };
        if (!rdb_add_topic(db.get(), file, "DotName", nullptr))
            throw Stop(NumberText::format("Error %d in rdb_add_topic('DotName')", rdb_err));
        // The database quotes these texts itself ("mnem = \"ABC\""); quotes inside the values would
        // reach every reader of the name.
        item("DotName", "mnem", code, "Error %d in rdb_add_item('mnem' '%s')");
        item("DotName", "name", displayName, "Error %d in rdb_add_item('name' '%s')");
        item("DotName", "orig", original, "Error %d in rdb_add_item('orig' '%s')");
        item("DotName", "template", original, "Error %d in rdb_add_item('template' '%s')");
        EndOfTopic(db.get(), "DotName");

        std::string message;
        if (p.outputFilter.WriteFilterInfo(db.get(), file, message) != 0) {
            m_errorHandler.SetError(where, -1, "%s", message.c_str());
            throw Stop("Error in m_OutputFilter.WriteFilterInfo()");
        }
        EndOfTopic(db.get(), "OutputFilter");

        if (!rdb_add_topic(db.get(), file, "MorvilexParameters", nullptr))
            throw Stop(NumberText::format("Error %d in rdb_add_topic('MorvilexParameters')", rdb_err));
        if (p.morvilex.WriteMorvilexParameters(db.get(), "MorvilexParameters") != 0) {
            m_errorHandler.SetError(where, p.morvilex, 0);
            throw Stop("Error in m_morvilex.WriteMorvilexParameters()");
        }
        EndOfTopic(db.get(), "MorvilexParameters");

        if (p.effectGroup.WriteEffectParameters(db.get(), file) != 0) {
            m_errorHandler.SetError(where, p.effectGroup, 0);
            throw Stop("Error in m_EffectGroup.WriteEffectParameters()");
        }

        int systemCount = 0;
        if (!scrinfo_list_anglesystems(info.get(), original.c_str(), systems.data(), 256, &systemCount))
            throw Stop(NumberText::format("Screeninfo: error %d", scrinfo_get_error(info.get())));
        std::string systemList;
        for (int i = 0; i < std::min(systemCount, 256); ++i)
            systemList += (i > 0 ? "," : "") + std::string(systems[i].name);
        if (!rdb_add_topic(db.get(), file, "AngleSystems", nullptr))
            throw Stop(NumberText::format("Error %d in rdb_add_topic('AngleSystems')", rdb_err));
        item("AngleSystems", "systems", systemList, "Error %d in rdb_add_item('systems' '%s')");
        EndOfTopic(db.get(), "AngleSystems");

        if (!rdb_add_topic(db.get(), file, "OpticsTypes", nullptr))
            throw Stop(NumberText::format("Error %d in rdb_add_topic('OpticsTypes')", rdb_err));
        int typeCount = 0;
        if (!scrinfo_list_types(info.get(), original.c_str(), types.data(), 256, &typeCount))
            throw Stop(NumberText::format("Error %d in scrinfo_list_types(dot='%s')", scrinfo_get_error(info.get()),
                                          original.c_str()));
        std::string typeList;
        typeCount = std::min(typeCount, 256);
        bool hasDef = false;
        for (int t = 0; t < typeCount; ++t)
            hasDef |= EqualsNoCase(types[t].name, "def");
        for (int t = 0; t < typeCount; ++t) {
            const std::string type = types[t].name;
            if (!OpticsSelected(wantedOptics, type, hasDef))
                continue;
            typeList += type + ",";
            const std::string topic = "PPI." + type;
            if (!rdb_add_topic(db.get(), file, topic.c_str(), nullptr))
                throw Stop(NumberText::format("Error %d in rdb_add_topic('%s')", rdb_err, topic.c_str()));
            int resCount = 0;
            if (!scrinfo_list_resolutions(info.get(), original.c_str(), type.c_str(), resolutions.data(), 16, &resCount))
                resCount = 0;
            for (int r = 0; r < std::min(resCount, 16); ++r) {
                if (resolution >= 1 && resolutions[r] != resolution)
                    continue;
                const std::string key = NumberText::format("%d", resolutions[r]);
                const std::string value = MakeResFileName(resolutions[r], code.c_str(), type.c_str());
                if (!rdb_add_item(db.get(), topic.c_str(), key.c_str(), value.c_str(), nullptr))
                    throw Stop(NumberText::format("Error %d in rdb_add_item(%s: '%s' '%s')", rdb_err, topic.c_str(),
                                                  key.c_str(), value.c_str()));
            }
        }
        if (!typeList.empty())
            typeList.pop_back();
        if (typeList.empty())
            throw Stop("No optics available for screen");
        item("OpticsTypes", "types", typeList, "Error %d in rdb_add_item('types' '%s')");
        EndOfTopic(db.get(), "OpticsTypes");
        // Only a complete file is written: the flush replaces the old file in one step.
        if (!rdb_flush(db.get()))
            throw Stop(NumberText::format("Error %d in rdb_flush(%s)", rdb_err, path.c_str()));
        return 0;
    } catch (const Stop& stop) {
        return AppendStop(m_errorHandler, where, stop);
    } catch (const std::bad_alloc&) {
        return m_errorHandler.SetError(where, -1, "malloc error for optics_list");
    }
}

int ScrResMgr::Load_AllScreenSpecs_Template(const char* templateDot, const char* originalDot,
                                            const char* databaseFolder, const char* screenFolder,
                                            double lowestRuling, double highestRuling)
{
    static const char* const where = "ScrResMgr::Load_AllScreenSpecs_Template";
    ScrResMgr_Priv& p = *m_priv;
    const std::string dbPath = NormaliseFolder(databaseFolder);
    const std::string scrPath = NormaliseFolder(screenFolder);
    const std::string code = Text(templateDot);
    InfoHandle info(scrinfo_open(dbPath.c_str()));
    if (!info)
        return m_errorHandler.SetError(where, -1, "Error in scrinfo_open(%s)", dbPath.c_str());
    std::string original;
    try {
        p.modifiedDot = code;
        char name[201] = {0};
        if (!scrinfo_dotname(info.get(), code.c_str(), name, 200)) {
            const int status = scrinfo_get_error(info.get());
            if (status == 3)
                throw Stop(NumberText::format("The template screen %s is not found or removed", code.c_str()));
            throw Stop(NumberText::format("Error in retreiving the template screen name %s (err=%d)", code.c_str(),
                                          status));
        }
        p.modifiedDotName = name;
        p.templateData = dbPath;
        std::string message;
        if (p.outputFilter.ReadFilterInfo(info.get(), code.c_str(), message) != 0)
            throw Stop(message);
        if (lowestRuling > 0 && highestRuling > 0)
            p.outputFilter.SetFilterRulings(lowestRuling, highestRuling);
        if (p.effectGroup.LoadEffectParameters(info.get(), code.c_str(), original) != 0) {
            m_errorHandler.SetError(where, p.effectGroup, 0);
            throw Stop("Error in m_EffectGroup.LoadEffectParameters()");
        }
        if (originalDot != nullptr && originalDot[0] != '\0')
            original = originalDot;
        p.morvilex.Invalidate();
    } catch (const Stop& stop) {
        info.reset();
        p.SetState(kStateEmpty);
        return AppendStop(m_errorHandler, where, stop);
    }
    info.reset();
    // The loaded table keeps the template's effects and filter: the loader must not reset them.
    const std::string modified = p.modifiedDot, modifiedName = p.modifiedDotName, templateData = p.templateData;
    CEffectGroup effects(&m_errorHandler);
    effects = p.effectGroup;
    const CFilter filter = p.outputFilter;
    if (Load_ClassicScreenSpecs_FromDatabase(original.c_str(), 4000, "def", scrPath.c_str(), scrPath.c_str(), 0) != 0)
        return m_errorHandler.AppendError(where, 0, "Error in Load_ClassicScreenSpecs_FromDatabase()");
    p.modifiedDot = modified;
    p.modifiedDotName = modifiedName;
    p.templateData = templateData;
    p.effectGroup = effects;
    p.outputFilter = filter;
    if (p.MakeFilteredIndexList(m_errorHandler) != 0)
        return m_errorHandler.AppendError(where, 0, "Error in MakeFilteredIndexList()");
    if (CalculateAllPatternParams(4000) != 0)
        return m_errorHandler.AppendError(where, 0, "Error in CalculateAllPatternParams()");
    return 0;
}

int ScrResMgr::Load_AllScreenSpecs_FromDatabase(const char* dot, int resolution, const char* optics,
                                                const char* originalDatabaseFolder, const char* databaseFolder,
                                                const char* screenFolder)
{
    static const char* const where = "ScrResMgr::Load_AllScreenSpecs_FromDatabase";
    ScrResMgr_Priv& p = *m_priv;
    const std::string code = Text(dot);
    if (code.empty())
        return m_errorHandler.SetError(where, -1, "No modified dot specified");
    const std::string dbPath = NormaliseFolder(databaseFolder);
    const std::string scrPath = NormaliseFolder(screenFolder);
    std::string originalDb = dbPath, originalScr = scrPath;
    if (originalDatabaseFolder != nullptr && originalDatabaseFolder[0] != '\0')
        originalDb = originalScr = NormaliseFolder(originalDatabaseFolder);
    std::string original = "c";
    InfoHandle info(scrinfo_open(dbPath.c_str()));
    if (!info)
        return m_errorHandler.SetError(where, -1, "Error in scrinfo_open(%s)", dbPath.c_str());
    try {
        char name[201] = {0};
        if (!scrinfo_dotname(info.get(), code.c_str(), name, 200)) {
            const int status = scrinfo_get_error(info.get());
            if (status == 3)
                throw Stop(NumberText::format("The customized screen %s is not found or removed", code.c_str()));
            throw Stop(NumberText::format("Error in retreiving the customized screen name %s (err=%d)", code.c_str(),
                                          status));
        }
        p.modifiedDot = code;
        p.modifiedDotName = name;
        p.templateData = dbPath;
        std::string message;
        if (p.outputFilter.ReadFilterInfo(info.get(), code.c_str(), message) != 0)
            throw Stop(message);
        if (p.effectGroup.LoadEffectParameters(info.get(), code.c_str(), original) != 0) {
            m_errorHandler.SetError(where, p.effectGroup, 0);
            throw Stop("Error in m_EffectGroup.LoadEffectParameters()");
        }
        p.morvilex.Invalidate();
        info.reset();
        if (p.viewMode != 0) {
            p.viewDot = original;
            std::string folder = originalDb;
            if (StartsWithNoCase(original, "con") || StartsWithNoCase(original, "cw"))
                folder = NormaliseFolder(Screening::SCRScreensContainer::getScreensTemplatesPath().c_str());
            info.reset(scrinfo_open(folder.c_str()));
            if (!info)
                throw Stop(NumberText::format("Error in scrinfo_open(%s)", folder.c_str()));
            char originalName[201] = {0};
            if (!scrinfo_dotname(info.get(), original.c_str(), originalName, 200)) {
                const int status = scrinfo_get_error(info.get());
                if (status == 3)
                    throw Stop(NumberText::format("The original dot %s of screen %s [%s] is not found or removed",
                                                  original.c_str(), code.c_str(), name),
                               DotFileFailure(folder, original));
                throw Stop(NumberText::format("Error in retreiving the original dot name %s (err=%d)", original.c_str(),
                                              status));
            }
            p.viewDotName = originalName;
            info.reset();
        }
    } catch (const Stop& stop) {
        info.reset();
        p.SetState(kStateEmpty);
        return AppendStop(m_errorHandler, where, stop);
    }
    // The table loaders keep what was read above.
    const std::string modified = p.modifiedDot, modifiedName = p.modifiedDotName, templateData = p.templateData;
    const std::string viewDot = p.viewDot, viewDotName = p.viewDotName;
    CEffectGroup effects(&m_errorHandler);
    effects = p.effectGroup;
    const CFilter filter = p.outputFilter;
    auto restore = [&]() {
        p.modifiedDot = modified;
        p.modifiedDotName = modifiedName;
        p.templateData = templateData;
        p.viewDot = viewDot;
        p.viewDotName = viewDotName;
        p.effectGroup = effects;
        p.outputFilter = filter;
    };
    int warningNumber = 0;
    std::string warningText;
    if (Load_ClassicScreenSpecs_FromDatabase(code.c_str(), resolution, optics, dbPath.c_str(), scrPath.c_str(), 0) !=
        0) {
        if (m_errorHandler.GetErrorNr() == -200)
            return m_errorHandler.AppendError(where, 0, "Fatal Error in Load_ClassicScreenSpecs_FromDatabase()");
        warningNumber = std::abs(m_errorHandler.GetErrorNr());
        warningText = m_errorHandler.GetErrorBuffer(true) + "Error in verifying custom screen";
        m_errorHandler.ClearErrors();
        m_errorHandler.ClearWarnings();
    }
    if (p.viewMode == 0) {
        if (Load_ClassicScreenSpecs_FromDatabase(original.c_str(), resolution, optics, originalDb.c_str(),
                                                 originalScr.c_str(), 0) != 0)
            return m_errorHandler.AppendError(where, 0, "Error in Load_ClassicScreenSpecs_FromDatabase()");
    }
    restore();
    if (p.MakeFilteredIndexList(m_errorHandler) != 0)
        return m_errorHandler.AppendError(where, 0, "Error in MakeFilteredIndexList()");
    if (CalculateAllPatternParams(resolution > 0 ? resolution : p.resolution) != 0)
        return m_errorHandler.AppendError(where, 0, "Error in CalculateAllPatternParams()");
    if (warningNumber != 0)
        m_errorHandler.SetWarning(where, warningNumber, "%s", warningText.c_str());
    return 0;
}
