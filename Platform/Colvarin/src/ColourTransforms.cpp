// Colour transforms: one resource file per transform in folder "transforms",
//
//   [Transform]
//   name = CMYKOGV_ClassicColors to FOGRA39L   (default: the file name)
//   source = CMYKOGV_ClassicColors             process whose device values are converted
//   destination = FOGRA39L coated              process they are converted for
#include <Colvarin/ColourTransforms.h>

#include <system_error>

#include <Colvarin/Paths.h>

#include "ErrorChannel.h"
#include "LibraryImpl.h"
#include "ResourceFile.h"
#include "Text.h"

namespace fs = std::filesystem;
using namespace Colvarin;

class TColTransf {
public:
    std::string name, source, destination;
};

namespace {

// The transform described by file, when its name matches.
std::shared_ptr<TColTransf> read(const fs::path& file, const std::string& wanted, bool exact)
{
    ResourceFile res;
    std::string error;
    if (readResourceFile(file, res, error) != 0)
        return nullptr;
    const ResourceTopic* topic = res.find("Transform");
    if (!topic)
        return nullptr;
    auto text = [topic](const char* item) {
        const std::string* v = topic->find(item);
        return v ? *v : std::string();
    };
    auto t = std::make_shared<TColTransf>();
    t->name = text("name").empty() ? file.stem().string() : text("name");
    t->source = text("source");
    t->destination = text("destination");
    const bool matches = exact ? t->name == wanted : equalsIgnoreCase(t->name, wanted);
    return matches && !t->source.empty() && !t->destination.empty() ? t : nullptr;
}

} // namespace

TColTransfPtr TCMS_ColTransfDBNew(const TCMSLibraryPtr& library, const char* name)
{
    return guarded("TCMS_ColTransfDBNew", TColTransfPtr(), [&]() -> TColTransfPtr {
        if (!library || view(name).empty()) {
            fail(TCMS::kErrArgument, "TCMS_ColTransfDBNew: no library or no name");
            return nullptr;
        }
        const std::string wanted(view(name));
        std::vector<fs::path> roots = dataRoots(*library);
        for (bool exact : {true, false}) {
            for (auto root = roots.rbegin(); root != roots.rend(); ++root) {
                std::error_code ec;
                for (fs::directory_iterator it(*root / "transforms", ec), end; !ec && it != end; it.increment(ec)) {
                    if (!equalsIgnoreCase(it->path().extension().string(), ".res"))
                        continue;
                    if (auto t = read(it->path(), wanted, exact))
                        return t;
                }
            }
        }
        fail(TCMS::kErrNotFound, "no colour transform " + wanted);
        return nullptr;
    });
}

const char* TCMS_ColTransfGetName(const TColTransfPtr& transform)
{
    return transform ? transform->name.c_str() : nullptr;
}

int TCMS_ColTransfGetSrcDstProfileNames(const TColTransfPtr& transform, std::string& source,
                                        std::string& destination, bool encoded)
{
    return guarded("TCMS_ColTransfGetSrcDstProfileNames", static_cast<int>(TCMS::kErrInternal), [&]() -> int {
        if (!transform)
            return fail(TCMS::kErrArgument, "TCMS_ColTransfGetSrcDstProfileNames: no transform");
        source = encoded ? TCMS_EncodeName(transform->source.c_str(), kFileNameCharacters) : transform->source;
        destination =
            encoded ? TCMS_EncodeName(transform->destination.c_str(), kFileNameCharacters) : transform->destination;
        return static_cast<int>(TCMS::kOk);
    });
}
