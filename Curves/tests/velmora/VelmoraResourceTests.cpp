// Velmora resources: curve-set leaves that hand selection on, the dependent file list, and the
// transfer curve set import refusing separations that differ in case only.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Sarnith/Curve.h>
#include <Sarnith/Resource.h>
#include <Sarnith/ResourceMgr.h>
#include <Sarnith/Sarnith.h>
#include <Sarnith/SarnithCorvaneStrat.h>

#include "CurveRegistry.h"
#include "VelmoraTestSupport.h"
#include "velmora/VelmoraDTD.h"
#include "strategy/QRTStrategy.h"
#include "velmora/VelmoraStrategy.h"

using namespace VelmoraTest;
using Sarnith::DGC_TVelmoraStrategy;
using Sarnith::Sarnith_TContext;
using Sarnith::Sarnith_TResource;

namespace {

std::string Document(const std::string& tree)
{
    return "<?xml version=\"1.0\"?>\n" + Sarnith::VelmoraReadingDTD() + "<colDgc_xml version=\"1.0\"><administration><creationDate/>"
           "<modificationDate/><annotation/></administration><colDgc isExpanded=\"true\">" +
           tree + "</colDgc></colDgc_xml>";
}

std::string InkNode(const std::string& book, const std::string& ink, const std::string& leaf)
{
    return "<ink inkBookName=\"" + book + "\" inkName=\"" + ink + "\" isExpanded=\"true\">" + leaf + "</ink>";
}

std::string DgcLeaf(const std::string& file)
{
    return "<dgc fileName=\"" + file + "\"/>";
}

std::string CurveSetLeaf(const std::string& file)
{
    return "<CVCurveSet fileName=\"" + file + "\"/>";
}

// The context the flat functions make: the ink doubles as the general ink name.
Sarnith_TContext InkContext(const std::string& ink, const std::string& book)
{
    return Sarnith_TContext(ink, book, "", 0, 0, SARNITH_CT, ink);
}

bool PressCurvesBuiltIn()
{
    return SarnithCorvaneStratGetName("D", 50, 0, 1, nullptr) != -900;
}

// Saves set.corvx: Cyan, Magenta and Spot on press curves of their own, other inks uncorrected.
void WriteCurveSet(const CurveRoot& root)
{
    const char* books[] = {"process", "process", "designer"};
    const char* inks[] = {"Cyan", "Magenta", "Spot"};
    const char* curves[] = {"<D50>0.05|0.95", "<A40>0.1|0.9", "<G65>0.02|0.98"};
    Sarnith_TResource* set =
        SarnithCorvaneStratNewColorBased(root.Lib(), "set", 3, books, inks, inks, curves);
    ASSERT_NE(nullptr, set);
    ASSERT_EQ(0, SarnithCorvaneStratSaveAs(root.Lib(), set, "set"));
    SarnithResourceClose(root.Lib(), set);
}

struct InkCase {
    const char* ink;
    const char* book;
};

// Contexts the curve set tells apart: own curves, the designer fallback of an empty book, and
// an ink it does not correct.
const InkCase CurveSetInks[] = {
    {"Cyan", "process"}, {"Magenta", "process"}, {"Spot", "designer"}, {"Spot", ""}, {"Yellow", "process"},
};

// Every query of the Velmora resource answers as the curve set does on its own.
void ExpectAnswersOfTheCurveSet(const CurveRoot& root, Sarnith_TResource& velmora,
                                Sarnith_TResource& curveSet, const std::string& tree)
{
    for (const InkCase& c : CurveSetInks) {
        const Sarnith_TContext context = InkContext(c.ink, c.book);
        Sarnith_TResource* expected = curveSet.SearchForContext(context);
        Sarnith_TResource* selected = velmora.SearchForContext(context);
        ASSERT_NE(nullptr, expected) << tree << " " << c.ink << "/" << c.book;
        ASSERT_NE(nullptr, selected) << tree << " " << c.ink << "/" << c.book;
        EXPECT_EQ(expected->GetName(), selected->GetName()) << tree << " " << c.ink << "/" << c.book;
        char expectedName[SARNITH_NAME_MAX] = "";
        char selectedName[SARNITH_NAME_MAX] = "";
        EXPECT_EQ(curveSet.GetCompensationName(expectedName, context),
                  velmora.GetCompensationName(selectedName, context))
            << tree << " " << c.ink << "/" << c.book;
        EXPECT_STREQ(expectedName, selectedName) << tree << " " << c.ink << "/" << c.book;
        for (double x : {0.0, 10.0, 50.0, 90.0, 100.0}) {
            EXPECT_DOUBLE_EQ(curveSet.GetCompensationValue(x, context),
                             velmora.GetCompensationValue(x, context))
                << tree << " " << c.ink << "/" << c.book << " " << x;
            double viaCurveSet = -1;
            double viaVelmora = -2;
            EXPECT_EQ(0, SarnithResourceGetCompensationValue(root.Lib(), &curveSet, x, &viaCurveSet, c.ink,
                                                             c.book, "", 0, 0, SARNITH_CT));
            EXPECT_EQ(0, SarnithResourceGetCompensationValue(root.Lib(), &velmora, x, &viaVelmora, c.ink,
                                                             c.book, "", 0, 0, SARNITH_CT));
            EXPECT_DOUBLE_EQ(viaCurveSet, viaVelmora) << tree << " " << c.ink << "/" << c.book << " " << x;
        }
    }
}

std::vector<std::string> Sorted(std::vector<std::string> list)
{
    std::sort(list.begin(), list.end());
    return list;
}

TEST(SarnithVelmoraResources, CurveSetLeafSelectsLikeTheCurveSet)
{
    if (!PressCurvesBuiltIn())
        GTEST_SKIP() << "press curves are not part of this build";
    CurveRoot root;
    root.WriteDgc("lines.dgc", 25);
    ASSERT_NO_FATAL_FAILURE(WriteCurveSet(root));
    Sarnith_TResource curveSet(root.Lib(), std::string("set.corvx"), 0);
    ASSERT_NE(nullptr, curveSet.GetCurve());
    ASSERT_EQ(SARNITH_TYPE_CORVANE, curveSet.GetCurve()->GetCurveType());
    // The curve set itself gives Cyan, Magenta, Spot and the uncorrected inks four curves.
    std::set<std::string> names;
    for (const InkCase& c : CurveSetInks) {
        Sarnith_TResource* selected = curveSet.SearchForContext(InkContext(c.ink, c.book));
        ASSERT_NE(nullptr, selected) << c.ink;
        names.insert(selected->GetName());
    }
    EXPECT_EQ(4u, names.size());

    // Ink nodes: Cyan and every other ink through the curve set, Lines on a DGC file of its own.
    root.Write("inks.velmora", Document(InkNode("process", "Cyan", CurveSetLeaf("set.corvx")) +
                                        InkNode("designer", "Lines", DgcLeaf("lines.dgc")) +
                                        InkNode("", "Other Inks", CurveSetLeaf("set.corvx"))));
    Sarnith_TResource inks(root.Lib(), std::string("inks.velmora"), 0);
    ASSERT_NE(nullptr, inks.GetCurve());
    EXPECT_EQ(0, inks.GetCurve()->GetStatus());
    auto* strategy = dynamic_cast<DGC_TVelmoraStrategy*>(inks.GetCurve());
    ASSERT_NE(nullptr, strategy);
    ASSERT_EQ(1u, strategy->CVCurveSetResources().size());
    EXPECT_NE(nullptr, strategy->CVCurveSetResources().at("set.corvx"));
    ExpectAnswersOfTheCurveSet(root, inks, curveSet, "ink nodes");
    Sarnith_TResource* lines = inks.SearchForContext(InkContext("Lines", "designer"));
    ASSERT_NE(nullptr, lines);
    EXPECT_EQ("lines.dgc", lines->GetName());
    EXPECT_DOUBLE_EQ(50 - 25 * 2500 / 10000.0,
                     inks.GetCompensationValue(50, InkContext("Lines", "designer")));
    // A packed strategy carries its curve set along with its DGC files.
    std::vector<std::string> files;
    EXPECT_EQ(0, strategy->GetDependentResources(files));
    EXPECT_EQ((std::vector<std::string>{"lines.dgc", "set.corvx"}), Sorted(files));

    // A single catch-all: every ink through the curve set.
    root.Write("all.velmora", Document(InkNode("", "Other Inks", CurveSetLeaf("set.corvx"))));
    Sarnith_TResource all(root.Lib(), std::string("all.velmora"), 0);
    ASSERT_NE(nullptr, all.GetCurve());
    ExpectAnswersOfTheCurveSet(root, all, curveSet, "catch-all");
}

TEST(SarnithVelmoraResources, RootTakesOnlyLeavesItsFileCanHold)
{
    CurveRoot root;
    root.WriteDgc("a.dgc", 10);
    ASSERT_NO_FATAL_FAILURE(WriteCurveSet(root));
    struct LeafCase {
        const char* tag;
        std::vector<std::string> values;
        int result;
        const char* leaf;
    };
    // The written declaration lets the root hold NONE or dgc only.
    const LeafCase cases[] = {
        {"CVCurveSet", {"set.corvx"}, -1, "NONE"},
        {"CVCurve", {"A", "50", "0.1000000", "0.9000000"}, -1, "NONE"},
        {"dgc", {"a.dgc"}, 0, "dgc"},
    };
    for (const LeafCase& c : cases) {
        LogCapture log;
        DGC_TVelmoraStrategy strategy(root.Lib());
        std::string out;
        EXPECT_EQ(c.result, strategy.ChangeValuesOfNode("", "", "", "", c.tag, c.values, out, root.Lib()))
            << c.tag;
        char* bytes = nullptr;
        const int size = strategy.WriteByteStream(&bytes);
        ASSERT_GT(size, 0) << c.tag;
        const std::string text(bytes, size_t(size));
        std::free(bytes);
        EXPECT_NE(std::string::npos, text.find(std::string("<") + c.leaf + (c.result == 0 ? " " : "/")))
            << c.tag;
        root.Write("root.velmora", text);
        EXPECT_TRUE(PassesXmllint(root.Path() / "root.velmora")) << c.tag;
        DGC_TVelmoraStrategy again(text.c_str(), root.Lib());
        EXPECT_EQ(0, again.GetStatus()) << c.tag;
    }
}

TEST(SarnithVelmoraResources, PressCurveLeafIsNamedByItsCurve)
{
    if (!PressCurvesBuiltIn())
        GTEST_SKIP() << "press curves are not part of this build";
    CurveRoot root;
    const std::string text =
        Document(InkNode("designer", "Press",
                         "<CVCurve series=\"A\" midpoint=\"50\" minimum=\"0.1\" maximum=\"0.9\"/>") +
                 InkNode("", "Other Inks", "<NONE/>"));
    DGC_TVelmoraStrategy strategy(text.c_str(), root.Lib());
    ASSERT_EQ(0, strategy.GetStatus());
    char name[SARNITH_NAME_MAX] = "";
    EXPECT_EQ(0, strategy.GetCompensationName(name, InkContext("Press", "designer")));
    EXPECT_STREQ("<A50>0.1|0.9", name);
    EXPECT_EQ(0, strategy.GetCompensationName(name, InkContext("Cyan", "process")));
    EXPECT_STREQ("<none>", name);
}

TEST(SarnithVelmoraResources, CurveSetLeafWithoutItsFile)
{
    CurveRoot root;
    root.WriteDgc("other.dgc", 30);
    LogCapture log;
    const std::string text = Document(InkNode("process", "Cyan", CurveSetLeaf("missing.corvx")) +
                                      InkNode("designer", "Blank", CurveSetLeaf("")) +
                                      InkNode("", "Other Inks", DgcLeaf("other.dgc")));
    DGC_TVelmoraStrategy strategy(text.c_str(), root.Lib());
    EXPECT_EQ(-52, strategy.GetStatus());
    root.Lib()->ClearLastError();
    EXPECT_EQ(-52, strategy.LoadResources(root.Lib()));
    EXPECT_EQ(-52, SarnithGetLastError(root.Lib()));
    ASSERT_EQ(1u, strategy.CVCurveSetResources().count("missing.corvx"));
    EXPECT_EQ(nullptr, strategy.CVCurveSetResources().at("missing.corvx"));

    // The missing file's leaf selects nothing; a leaf without a file name also says -52.
    EXPECT_EQ(nullptr, strategy.SearchForContext(InkContext("Cyan", "process")));
    root.Lib()->ClearLastError();
    log.Clear();
    EXPECT_EQ(nullptr, strategy.SearchForContext(InkContext("Blank", "designer")));
    EXPECT_EQ(-52, SarnithGetLastError(root.Lib()));
    EXPECT_TRUE(log.Contains("was not properly loaded"));
    // The rest of the tree still answers, and the name is the leaf's file with the status.
    Sarnith_TResource* other = strategy.SearchForContext(InkContext("Yellow", "process"));
    ASSERT_NE(nullptr, other);
    EXPECT_EQ("other.dgc", other->GetName());
    char name[SARNITH_NAME_MAX];
    EXPECT_EQ(-52, strategy.GetCompensationName(name, InkContext("Cyan", "process")));
    EXPECT_STREQ("missing.corvx", name);
}

TEST(SarnithVelmoraResources, CompensationValueOfAMissingCurveSetFails)
{
    CurveRoot root;
    root.Write("gap.velmora", Document(InkNode("", "Other Inks", CurveSetLeaf("missing.corvx"))));
    Sarnith_TResource* res = SarnithResourceOpen(root.Lib(), "gap.velmora", 0);
    ASSERT_NE(nullptr, res);
    double value = -1;
    EXPECT_NE(0, SarnithResourceGetCompensationValue(root.Lib(), res, 50, &value, "Cyan", "process", "", 0, 0,
                                                     SARNITH_CT));
    const double in[2] = {10, 50};
    double out[2] = {-1, -1};
    double lpi = 0, angle = 0;
    EXPECT_NE(0, SarnithResourceGetCompensationTableAdvanced(root.Lib(), res, 2, in, out, "Cyan", "process",
                                                             "", &lpi, &angle, SARNITH_CT));
    SarnithResourceClose(root.Lib(), res);
}

// Press-curve names and "<none>" are no files; a file named by several leaves counts once.
const std::string DependentTree =
    InkNode("process", "Cyan", DgcLeaf("a.dgc")) + InkNode("process", "Magenta", DgcLeaf("a.dgc")) +
    "<ink inkBookName=\"designer\" inkName=\"Spot\" isExpanded=\"true\">"
    "<ct_lw value=\"CT\" isExpanded=\"true\">" +
    DgcLeaf("b.dgc") + "</ct_lw><ct_lw value=\"LW\" isExpanded=\"true\"><NONE/></ct_lw></ink>" +
    InkNode("designer", "Press", "<CVCurve series=\"A\" midpoint=\"50\" minimum=\"0.1\" maximum=\"0.9\"/>") +
    InkNode("designer", "Gone", DgcLeaf("missing.dgc")) +
    InkNode("designer", "Set", CurveSetLeaf("gone.corvx")) + InkNode("", "Other Inks", "<NONE/>");

// The dependent tree read from a curve root that holds a.dgc and b.dgc.
DGC_TVelmoraStrategy ReadDependentTree(const CurveRoot& root)
{
    root.WriteDgc("a.dgc", 10);
    root.WriteDgc("b.dgc", 20);
    const std::string text = Document(DependentTree);
    return DGC_TVelmoraStrategy(text.c_str(), root.Lib());
}

TEST(SarnithVelmoraResources, DependentResourcesListEachFileOnce)
{
    CurveRoot root;
    LogCapture quiet;
    DGC_TVelmoraStrategy strategy = ReadDependentTree(root);
    ASSERT_EQ(-52, strategy.GetStatus());
    ASSERT_EQ(nullptr, strategy.DgcResources().at("missing.dgc"));
    ASSERT_NE(nullptr, strategy.DgcResources().at("a.dgc"));
    struct ListCase {
        std::vector<std::string> before;
        std::vector<std::string> after; // sorted
    };
    const ListCase cases[] = {
        {{}, {"a.dgc", "b.dgc", "gone.corvx", "missing.dgc"}},
        {{"missing.dgc", "b.dgc"}, {"a.dgc", "b.dgc", "gone.corvx", "missing.dgc"}},
        {{"refdgc/r.dgc"}, {"a.dgc", "b.dgc", "gone.corvx", "missing.dgc", "refdgc/r.dgc"}},
    };
    for (const ListCase& c : cases) {
        std::vector<std::string> list = c.before;
        EXPECT_EQ(0, strategy.GetDependentResources(list));
        EXPECT_EQ(c.after, Sorted(list)) << c.before.size();
    }
}

// Makes copies of DGC curves fail, as under memory exhaustion, while alive.
class FailingDgcCopies {
public:
    FailingDgcCopies()
        : reader(Sarnith::FindCurveReader(SARNITH_TYPE_DGC)),
          copier(Sarnith::FindCurveCopier(SARNITH_TYPE_DGC))
    {
        Sarnith::RegisterCurveKind(SARNITH_TYPE_DGC, reader,
                                   [](const Sarnith::TCurve&) -> Sarnith::TCurve* { return nullptr; });
    }
    ~FailingDgcCopies() { Sarnith::RegisterCurveKind(SARNITH_TYPE_DGC, reader, copier); }
    FailingDgcCopies(const FailingDgcCopies&) = delete;
    FailingDgcCopies& operator=(const FailingDgcCopies&) = delete;

private:
    Sarnith::CurveReader reader;
    Sarnith::CurveCopier copier;
};

TEST(SarnithVelmoraResources, DependentResourcesFailForALoadedEntryWithoutCurve)
{
    CurveRoot root;
    LogCapture quiet;
    DGC_TVelmoraStrategy strategy = ReadDependentTree(root);
    std::unique_ptr<DGC_TVelmoraStrategy> copy;
    {
        FailingDgcCopies failing;
        copy = std::make_unique<DGC_TVelmoraStrategy>(strategy);
    }
    // The copy keeps the entry loaded, but its resource holds no curve: packing it fails.
    const auto& entry = copy->DgcResources().at("a.dgc");
    ASSERT_NE(nullptr, entry);
    ASSERT_EQ(nullptr, entry->GetCurve());
    std::vector<std::string> list = {"b.dgc"};
    EXPECT_EQ(-1, copy->GetDependentResources(list));
    const std::vector<std::string> all = {"a.dgc", "b.dgc", "gone.corvx", "missing.dgc"};
    EXPECT_EQ(all, Sorted(list));
    list.clear();
    EXPECT_EQ(0, strategy.GetDependentResources(list));
    EXPECT_EQ(all, Sorted(list));
}

struct ImportCase {
    std::vector<std::string> separations; // imported in byte order of their names
    int result;
    std::vector<std::string> written;
    std::vector<std::string> unwritten;
};

std::string TransferCurveSet(const std::vector<std::string>& separations)
{
    std::string text = "<?xml version=\"1.0\"?><TransferCurveSet>";
    double mid = 0.3;
    for (const std::string& separation : separations) {
        text += "<TransferCurve Separation=\"" + separation + "\" Curve=\"0 0 0.5 " + std::to_string(mid) +
                " 1 1\"/>";
        mid += 0.05;
    }
    return text + "</TransferCurveSet>";
}

TEST(SarnithVelmoraResources, TransferCurveSetRefusesSeparationsDifferingInCase)
{
    const ImportCase cases[] = {
        {{"Cyan", "Spot", "all"}, 0, {"Cyan", "Spot", "all"}, {}},
        // The clashing separation's file is saved before its node is refused.
        {{"Black", "Cyan", "CYAN", "Spot", "all"}, -200, {"Black", "CYAN", "Cyan"}, {"Spot", "all"}},
        {{"Spot", "spot", "Yellow", "zinc"}, -200, {"Spot", "Yellow", "spot"}, {"zinc"}},
    };
    for (const ImportCase& c : cases) {
        const std::string label = c.separations[1];
        CurveRoot root;
        LogCapture quiet;
        root.Write("job.qrt", TransferCurveSet(c.separations));
        Sarnith_TResource qrt(root.Lib(), std::string("job.qrt"), 0);
        auto* import = dynamic_cast<Sarnith::DGC_TQRTStrategy*>(qrt.GetCurve());
        ASSERT_NE(nullptr, import) << label;
        ASSERT_EQ(0, import->GetStatus()) << label;
        ASSERT_EQ(c.separations.size(), import->GetSeparationMap().size()) << label;

        DGC_TVelmoraStrategy strategy(root.Lib());
        root.Lib()->ClearLastError();
        EXPECT_EQ(c.result, strategy.BuildFromQRTImport(*import, "job")) << label;
        EXPECT_EQ(c.result, SarnithGetLastError(root.Lib())) << label;
        for (const std::string& separation : c.written)
            EXPECT_TRUE(std::filesystem::exists(root.Path() / ("job_" + separation + ".dgc")))
                << label << " " << separation;
        for (const std::string& separation : c.unwritten)
            EXPECT_FALSE(std::filesystem::exists(root.Path() / ("job_" + separation + ".dgc")))
                << label << " " << separation;

        // Opening the file converts it the same way and refuses it with that result.
        root.Lib()->ClearLastError();
        Sarnith_TResource* opened = SarnithResourceOpen(root.Lib(), "job.qrt", 0);
        EXPECT_EQ(c.result == 0, opened != nullptr) << label;
        EXPECT_EQ(c.result, SarnithGetLastError(root.Lib())) << label;
        SarnithResourceClose(root.Lib(), opened);
    }
}

} // namespace
