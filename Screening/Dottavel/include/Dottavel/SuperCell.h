// SuperCell: a tile square holding a lattice of M^2 + N^2 screen dots, with the reference points
// of its four orientations and the shift from a corner to the first dot cell's centre. The twelve
// point and shift integers go in this order into tile file headers.
#pragma once

#include <Dottavel/ScreenSquare.h>
#include <Dottavel/VHCoord.h>

class DOTTAVEL_EXPORT SuperCell : public ScreenSquare {
public:
    SuperCell() = default;
    SuperCell(int a, int b, int m, int n);
    SuperCell(const SuperCell&) = default;
    SuperCell& operator=(const SuperCell&) = default;
    ~SuperCell() override;

    int getM() const { return m_M; }
    int getN() const { return m_N; }
    void setMN(int m, int n);
    void setABMN(int a, int b, int m, int n);

    // M >= 0 and N >= 1.
    bool isValidSuperCell() const { return m_M >= 0 && m_N >= 1; }
    int64_t numScreenDots() const;
    double dotsAcross() const;

    // Reference points (A, 0), (B, 0), (0, B), (A+B, B) and the extra shifts, from A, B, M, N.
    void calculateShifts();

    void setRefPoint(int v, int h) { m_ref = VHCoord(v, h); }
    void setRefPoint_Rev(int v, int h) { m_refRev = VHCoord(v, h); }
    void setRefPoint_Rot90(int v, int h) { m_refRot90 = VHCoord(v, h); }
    void setRefPoint_Rot90Rev(int v, int h) { m_refRot90Rev = VHCoord(v, h); }
    void setExtraShift(int v, int h) { m_extra = VHCoord(v, h); }
    void setExtraShift_Rev(int v, int h) { m_extraRev = VHCoord(v, h); }

    // The reference point of an orientation, with the extra shift when addExtra is set and the
    // column mirrored (A + B - H) when mirrorH is set.
    VHCoord getShift(bool addExtra, bool turned, bool reversed, bool mirrorH) const;

protected:
    void setM(int m) { m_M = m; }
    void setN(int n) { m_N = n; }
    void normaliseMN();
    void swapMN();

    int getRefPointV() const { return m_ref.V; }
    int getRefPointH() const { return m_ref.H; }
    int getRefPointV_Rev() const { return m_refRev.V; }
    int getRefPointH_Rev() const { return m_refRev.H; }
    int getRefPointV_Rot90() const { return m_refRot90.V; }
    int getRefPointH_Rot90() const { return m_refRot90.H; }
    int getRefPointV_Rot90Rev() const { return m_refRot90Rev.V; }
    int getRefPointH_Rot90Rev() const { return m_refRot90Rev.H; }
    int getExtraVShift() const { return m_extra.V; }
    int getExtraHShift() const { return m_extra.H; }
    int getExtraVShift_Rev() const { return m_extraRev.V; }
    int getExtraHShift_Rev() const { return m_extraRev.H; }

    int m_M = 0;
    int m_N = 0;
    VHCoord m_ref;
    VHCoord m_refRev;
    VHCoord m_refRot90;
    VHCoord m_refRot90Rev;
    VHCoord m_extra;
    VHCoord m_extraRev;
};
