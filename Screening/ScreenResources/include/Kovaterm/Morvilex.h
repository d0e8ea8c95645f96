// CMorvilex: a dynamic cell screen. The base tile of a screen is read from a CSB tile file,
// computed from explicit supercell parameters A, B, M, N, or computed by searching supercell
// parameters for an angle and a ruling; the cell also carries the dot shape, search and fill
// settings, tile flags and the shape and calculation options of the screening library. Stored as
// the "morvilex_*" items of one resource database topic.
//
// The type is never set directly: the setters that change what the cell is built from derive it
// (see DeriveType in the source), Invalidate makes it 0, all other setters leave it.
#pragma once

#include <Dottavel/ErrorHandler.h>
#include <Dottavel/HeightFunction.h>
#include <Kovaterm/Kovaterm_export.h>

#include <string>

struct rdb_db;
class CMorvilex_Priv;

class KOVATERM_EXPORT CMorvilex : public CQN_ErrorHandler {
public:
    enum eMorvilexTypes { kInvalid = 0, kCSBFile = 1, kABMN = 2, kDynamic = 3 };

    explicit CMorvilex(CQN_ErrorHandler* parent = nullptr);
    // The copy reports to the handler the other cell reports to (not to the other cell, which
    // may go first).
    CMorvilex(const CMorvilex& other);
    CMorvilex& operator=(const CMorvilex& other);
    ~CMorvilex() override;
    // The handler's initialisation again (the parent is remembered for copies).
    void InitErrorHandler(const char* moduleName, const CQN_ErrorHandler* parent);

    // Invalidates this cell, then takes what the other's type is built from and, for a valid
    // other, its angle, flags, limits and options; the new type.
    eMorvilexTypes CopyMorvilex(const CMorvilex& other);
    bool HasValidProperties() const;
    // Type 0; CSB file and dot name empty; dot number, A and B -1; ruling -1.
    void Invalidate();
    // Invalidate, then every field to its default (the maximum screen size from
    // SCRGEN_MAXSUPERCELL when that is a whole number in 30 .. 20000, else 512).
    void SetDefaults();
    // The default maximum screen size as SCRGEN_MAXSUPERCELL makes it now.
    static int DefaultMaxScreenSize();

    eMorvilexTypes SetMorvilexCSB(const char* fileName);
    eMorvilexTypes SetMorvilexABMN(int dotNr, const char* dotName, int A, int B, int M, int N);
    eMorvilexTypes SetMorvilexDYN(int dotNr, const char* dotName, double ruling4000);

    // Setters that keep the type. Reals that are not finite are refused (the field is kept; the
    // option setters then return -1 and change nothing).
    void SetCellFlags(int reverse, int shift, int swap);
    void SetMaxLevel(int maxLevel);
    void SetAngle_deg(double angle, int angleConvention);
    void SetMaxSettings(int maxNrDots, int maxScreenSize, int maxLevel);
    void SetAdvancedParams(int accuracy, int centerScheme, int fillMethod, int seamlessPixels);
    int SetShapeOptions(double xaa, double excentricity, int power, int pp, double criticalHeightFactor);
    int SetCalcOptions(double relative, double critical, int perStep, int setG, int setB, int noise,
                       int cumulative);

    eMorvilexTypes GetMorvilexType() const;
    const char* GetCSBFileName() const;
    const char* GetDotName() const;
    int GetDotNr() const;
    double GetAngle_deg() const;
    int GetAngleConvention() const;
    double GetRuling_4000PPI() const;
    void GetCellProps(int& A, int& B, int& M, int& N) const;
    void GetCellFlags(int& reverse, int& shift, int& swap) const;
    int GetMaxNrDots() const;
    int GetMaxScreenSize() const;
    int GetMaxLevel() const;
    int GetAccuracy() const;
    int GetFillMethod() const;
    int GetCenterScheme() const;
    int GetSeamlessPixels() const;
    const ShapeOptions& GetShapeOptions() const;
    const StepBalOptions& GetCalcOptions() const;

    // Reads the "morvilex_*" items of a topic (absent items keep their defaults); always 0.
    int LoadMorvilexParameters(rdb_db* db, const char* topic);
    // Adds the items of a valid cell to a topic (nothing for an invalid one); 0 or the resource
    // database's error number, recorded in this handler.
    int WriteMorvilexParameters(rdb_db* db, const char* topic);
    // Dot code, dot text, angle and ruling at 4000 ppi of the screen (angle and ruling -1 for a
    // CSB cell); 0, or -1 for an invalid cell.
    int getMorvilexScreenInfo(std::string& dotCode, std::string& dotText, double& angle,
                              double& ruling) const;

private:
    eMorvilexTypes DeriveType();
    const CQN_ErrorHandler* m_parent;
    CMorvilex_Priv* m_priv;
};
