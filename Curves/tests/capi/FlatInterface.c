/* A C11 client of the curve library's flat interface: every flat header included, the handle,
 * resource, packer and record types used as C sees them. The curve root is the first argument. */
#include <Sarnith/Sarnith.h>
#include <Sarnith/SarnithCorvaneStrat.h>
#include <Sarnith/SarnithDGC.h>
#include <Sarnith/SarnithFilePacker.h>
#include <Sarnith/SarnithStrategy.h>
#include <Sarnith/SarnithTypes.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int failures = 0;

#define CHECK(condition)                                                                           \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);          \
            ++failures;                                                                            \
        }                                                                                          \
    } while (0)

static void Quiet(int severity, const char* text)
{
    (void)severity;
    (void)text;
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: %s <curve root>\n", argv[0]);
        return 2;
    }
    SarnithSetLogFunction(NULL, Quiet);
    SarnithLib* lib = SarnithInitByRootDir(argv[1], 0);
    CHECK(lib != NULL);
    if (!lib)
        return 1;
    char root[SARNITH_NAME_MAX];
    CHECK(SarnithGetRootDir(lib, root, sizeof root) == 0);
    CHECK(strncmp(root, argv[1], strlen(argv[1])) == 0);

    /* A DGC curve made, saved, reopened and read. */
    SarnithRes* res = SarnithDGCNew(lib, "c-client");
    CHECK(res != NULL);
    CHECK(SarnithDGCAddMeasuredValue(lib, res, 50.0, 62.0, 0) >= 0);
    CHECK(SarnithDGCSaveAs(lib, res, "c-client.dgc") == 0);
    CHECK(SarnithResourceClose(lib, res) == 0);
    res = SarnithResourceOpen(lib, "c-client.dgc", 0);
    CHECK(res != NULL);
    CHECK(SarnithResourceGetType(lib, res) == SARNITH_TYPE_DGC);
    CHECK(SarnithDGCGetNrOfMeasuredValues(lib, res) == 3);
    _dgc_tcurve_segment* chain = SarnithResourceGetCompensationCurve(lib, res, 1.0, "", "", "", 0.0, 0.0, SARNITH_CT);
    CHECK(chain != NULL);
    if (chain) {
        CHECK(chain->Xb == 0.0);
        struct _dgc_tcurve_segment* last = chain;
        while (last->next)
            last = last->next;
        CHECK(last->Xe > chain->Xb);
    }
    SarnithResourceFreeCompensationCurve(lib, res, chain);
    CHECK(SarnithResourceClose(lib, res) == 0);

    /* A list of the root's DGC files. */
    char** names = SarnithListResources(lib, SARNITH_TYPE_DGC_FILES);
    CHECK(names != NULL && names[0] != NULL && strcmp(names[0], "c-client.dgc") == 0);
    for (char** name = names; name && *name; ++name)
        free(*name);
    free(names);

    /* A Velmora strategy and its root node record. */
    SarnithRes* strategy = SarnithStrategyNew(lib, "c-client");
    CHECK(strategy != NULL);
    StrategyNodeInfo info;
    memset(&info, 0, sizeof info);
    CHECK(SarnithStrategyGetInfoOfRoot(lib, strategy, &info) == 0);
    CHECK(info.elementType == 'T');
    SarnithResourceClose(lib, strategy);

    /* A curve-set strategy, and its press-curve names. */
    SarnithRes* curveSet = SarnithCorvaneStratNew(lib, "c-client");
    CHECK(curveSet != NULL);
    SarnithResourceClose(lib, curveSet);
    char letter[2];
    int number = 0;
    double minimum = 0.0, maximum = 0.0;
    CHECK(SarnithCorvaneStratGetAttributes("<D50>", letter, &number, &minimum, &maximum) == 0);
    CHECK(letter[0] == 'D' && number == 50);

    /* A packer over the saved curve, closed without packing. */
    const char* packed[] = {"c-client.dgc", NULL};
    char archive[SARNITH_NAME_MAX + 16];
    snprintf(archive, sizeof archive, "%sc-client.zip", root);
    SarnithPacker* packer = SarnithFilePackerNew(lib, packed, archive);
    CHECK(packer != NULL);
    CHECK(SarnithFilePackerClose(lib, packer) == 0);

    SarnithExit(lib);
    return failures == 0 ? 0 : 1;
}
