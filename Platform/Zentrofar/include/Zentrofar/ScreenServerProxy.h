// The client of the screen server, which knows every dot shape by a mnemonic name (its dot code,
// the "<code>" of "scrinfo_<code>.dat") and by a long name (the dot file's display name). The
// host "localhost" is the screen data folder named by XJ_DATA_SCREENS. Mnemonics are compared
// without regard to ASCII case, as the dot files are found; long names byte for byte.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <Kindovar/TypedValues.h>
#include <Zentrofar/Zentrofar_export.h>

namespace Halvic {

class ZENTROFAR_EXPORT ScreenServerProxyException : public std::runtime_error {
public:
    explicit ScreenServerProxyException(const std::string& message);
    ~ScreenServerProxyException() override;
};

class ZENTROFAR_EXPORT ScreenServerProxy {
public:
    // Connects to the server of host; another host than "localhost", or no screen data folder,
    // throws ScreenServerProxyException.
    explicit ScreenServerProxy(const std::string& host);
    ~ScreenServerProxy();
    ScreenServerProxy(const ScreenServerProxy&) = delete;
    ScreenServerProxy& operator=(const ScreenServerProxy&) = delete;

    // The long name of a dot shape; empty (with getLastError) when the server does not know it.
    std::string getLongNameForMnemonicName(const std::string& mnemonicName);
    // The mnemonic of the first dot shape (in dot-code order) with that long name; empty (with
    // getLastError) when there is none.
    std::string getMnemonicNameForLongName(const std::string& longName);
    // Whether the server has a dot shape of that mnemonic (isMnemonic true: the mnemonic is
    // taken) or of that long name (false).
    bool isDotShapeAvailable(const std::string& name, bool isMnemonic);
    // The mnemonics of every dot shape of the server, in dot-code order: one listing of the
    // folder, for a caller that looks for a free mnemonic among many.
    std::vector<std::string> getMnemonicNames();
    // The effect values of a dot shape (named by its mnemonic, or by its long name when
    // isMnemonic is false) for a plate resolution (ppi) and ruling (lpi):
    //   "FMDotPixels" (XJ_TInt32) and "FMTransitionGrayLevel" (XJ_TDouble, the fraction of the
    //   screen cell): the highlight effect's transition dot made ruling-dependent; only for a
    //   dot with a highlight effect, a resolution and a ruling above 1;
    //   "UsesSurfaceScreening" (XJ_TBool): the dot patterns its solids (a groove or plate-cell
    //   effect, or a cell-centre effect that perforates the solid); for every known dot.
    // An unknown dot gives an empty dictionary, a ruling that is not finite no FM keys (both
    // with getLastError).
    XJ_TDict getEffectInfo(const std::string& name, bool isMnemonic, int resolution, double ruling);
    // Makes a complete screen with effects under a new mnemonic in the screen data folder, which
    // is also the screen generation database: the dot shape longName derived from the classic
    // dot originalDot with the "DB:[...]" generation parameters and the output filter. The
    // mnemonic must be new and of letters, digits and "_" only (at most 86); its dot file is
    // created exclusively first, so of two callers taking one mnemonic only one goes on. False
    // with getLastError on any failure (then no dot file of the mnemonic is left behind).
    bool createScreenWithEffects(const std::string& mnemonic, const std::string& longName,
                                 const std::string& originalDot, const std::string& parameters, bool offsetAngles,
                                 bool flexoAngles, double minimumRuling, double maximumRuling);
    // The text of the last failure ("" when the last call went well).
    std::string getLastError() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Halvic

// The module initialiser run at start-up: true when XJ_DATA_SCREENS names a folder.
extern "C" ZENTROFAR_EXPORT bool __XJ_INITIALIZATION_FUNCTION_ScreenServerProxy__();
