// Tile squares, supercells and the integer functions between tile forms.
#include <Dottavel/Lattice.h>
#include <Dottavel/SuperCell.h>

#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <vector>

namespace {

// Exposes the protected parts for the tests.
class TestCell : public SuperCell {
public:
    using SuperCell::SuperCell;
    using SuperCell::getExtraHShift;
    using SuperCell::getExtraHShift_Rev;
    using SuperCell::getExtraVShift;
    using SuperCell::getExtraVShift_Rev;
    using SuperCell::getRefPointH;
    using SuperCell::getRefPointH_Rev;
    using SuperCell::getRefPointH_Rot90;
    using SuperCell::getRefPointH_Rot90Rev;
    using SuperCell::getRefPointV;
    using SuperCell::getRefPointV_Rev;
    using SuperCell::getRefPointV_Rot90;
    using SuperCell::getRefPointV_Rot90Rev;
    using SuperCell::normaliseMN;
    using SuperCell::swapMN;
};

// Whether (v, h) lies in the tile square, from its definition by the two side vectors: the
// position relative to the corner (A, 0) has coordinates in [0, 1) along (B, A) and (-A, B).
bool insideByDefinition(int A, int B, int v, int h)
{
    const long long x = v - A;
    const long long p = static_cast<long long>(B) * x + static_cast<long long>(A) * h;
    const long long q = static_cast<long long>(B) * h - static_cast<long long>(A) * x;
    const long long d = static_cast<long long>(A) * A + static_cast<long long>(B) * B;
    return p >= 0 && p < d && q >= 0 && q < d;
}

} // namespace

TEST(DottavelScreenSquare, ThreeFourTile)
{
    const ScreenSquare square(3, 4);
    EXPECT_EQ(square.sideLength(), 7);
    EXPECT_EQ(square.cellArea(), 25);
    EXPECT_DOUBLE_EQ(square.cellSideLength(), 5.0);
    const int expected[] = {0, 2, 4, 7, 6, 4, 2};
    for (int v = 0; v < 7; ++v) {
        int count = 0;
        for (int h = 0; h < 7; ++h)
            count += square.Valid(v, h) ? 1 : 0;
        EXPECT_EQ(count, expected[v]) << v;
    }
    int v = 0;
    int h = 0;
    square.Normalise(v, h);
    EXPECT_EQ(v, 4);
    EXPECT_EQ(h, 3);
    double dv = 0.0;
    double dh = 0.0;
    square.Normalise(dv, dh);
    EXPECT_DOUBLE_EQ(dv, 4.0);
    EXPECT_DOUBLE_EQ(dh, 3.0);
    // Shifting by a lattice vector changes nothing.
    int sv = 2 + 4;
    int sh = 3 + 3;
    square.Normalise(sv, sh);
    int ov = 2;
    int oh = 3;
    square.Normalise(ov, oh);
    EXPECT_EQ(sv, ov);
    EXPECT_EQ(sh, oh);
}

TEST(DottavelScreenSquare, EveryPositionNormalisesInside)
{
    for (int A = 0; A <= 40; ++A) {
        for (int B = 1; B <= 40; ++B) {
            const ScreenSquare square(A, B);
            long long inside = 0;
            for (int v = -1; v <= A + B; ++v) {
                for (int h = -1; h <= A + B; ++h) {
                    if (A > 0 && v >= 0 && v < A + B && h >= 0 && h < A + B) {
                        ASSERT_EQ(square.Valid(v, h), insideByDefinition(A, B, v, h)) << A << " " << B << " " << v << " " << h;
                    }
                    if (square.Valid(v, h)) {
                        ++inside;
                        int nv = v;
                        int nh = h;
                        square.Normalise(nv, nh);
                        ASSERT_EQ(nv, v) << A << " " << B;
                        ASSERT_EQ(nh, h) << A << " " << B;
                    }
                    int nv = v;
                    int nh = h;
                    square.Normalise(nv, nh);
                    ASSERT_TRUE(square.Valid(nv, nh) || A == 0) << A << " " << B << " " << v << " " << h;
                }
            }
            if (A > 0) {
                ASSERT_EQ(inside, square.cellArea()) << A << " " << B;
            }
        }
    }
}

TEST(DottavelScreenSquare, DegenerateAndNormalisedSquares)
{
    const ScreenSquare column(0, 5);
    EXPECT_TRUE(column.isValidSquare());
    for (int v = 0; v < 5; ++v)
        for (int h = 0; h < 5; ++h)
            EXPECT_TRUE(column.Valid(v, h));
    EXPECT_FALSE(column.Valid(-1, 0));
    EXPECT_FALSE(ScreenSquare(5, 0).isValidSquare());
    ScreenSquare turned(-3, 4);
    turned.normaliseAB();
    EXPECT_EQ(turned.getA(), 4);
    EXPECT_EQ(turned.getB(), 3);
    ScreenSquare both(-3, -4);
    both.normaliseAB();
    EXPECT_EQ(both.getA(), 3);
    EXPECT_EQ(both.getB(), 4);
    int v = 9;
    int h = -2;
    ScreenSquare().Normalise(v, h); // an empty square leaves positions alone
    EXPECT_EQ(v, 9);
    EXPECT_EQ(h, -2);
}

TEST(DottavelSuperCell, ShiftsAndOrientations)
{
    const TestCell cell(3, 4, 1, 2);
    EXPECT_EQ(cell.numScreenDots(), 5);
    EXPECT_TRUE(cell.isValidSuperCell());
    EXPECT_EQ(cell.getRefPointV(), 3);
    EXPECT_EQ(cell.getRefPointH(), 0);
    EXPECT_EQ(cell.getRefPointV_Rev(), 4);
    EXPECT_EQ(cell.getRefPointH_Rev(), 0);
    EXPECT_EQ(cell.getRefPointV_Rot90(), 0);
    EXPECT_EQ(cell.getRefPointH_Rot90(), 4);
    EXPECT_EQ(cell.getRefPointV_Rot90Rev(), 7);
    EXPECT_EQ(cell.getRefPointH_Rot90Rev(), 4);
    EXPECT_EQ(cell.getExtraVShift(), 0);
    EXPECT_EQ(cell.getExtraHShift(), 1);
    EXPECT_EQ(cell.getExtraVShift_Rev(), 0);
    EXPECT_EQ(cell.getExtraHShift_Rev(), 1);
    const struct {
        bool extra, turned, reversed, mirror;
        int v, h;
    } shifts[] = {
        {false, false, false, false, 3, 0}, {true, false, false, false, 3, 1}, {false, false, true, false, 4, 0},
        {false, true, false, false, 0, 4},  {false, true, true, false, 7, 4},  {true, true, true, true, 7, 2},
    };
    for (const auto& s : shifts) {
        const VHCoord shift = cell.getShift(s.extra, s.turned, s.reversed, s.mirror);
        EXPECT_EQ(shift.V, s.v);
        EXPECT_EQ(shift.H, s.h);
    }
    const TestCell column(0, 10, 0, 2);
    EXPECT_EQ(column.getExtraVShift(), 2);
    EXPECT_EQ(column.getExtraHShift(), 2);
    // q <= 0 takes (-q, p).
    const TestCell steep(1, 1, 1, 1);
    EXPECT_EQ(steep.getExtraVShift(), 0);
    EXPECT_EQ(steep.getExtraHShift(), 0);
    const TestCell invalid(3, 4, 1, 0);
    EXPECT_FALSE(invalid.isValidSuperCell());
    EXPECT_EQ(invalid.getRefPointV(), 0);

    TestCell copy(3, 4, 1, 2);
    TestCell other;
    other = copy;
    EXPECT_EQ(other.getExtraHShift(), 1);
    EXPECT_EQ(other.getRefPointV_Rot90Rev(), 7);
    copy.swapMN();
    EXPECT_EQ(copy.getM(), 2);
    EXPECT_EQ(copy.getN(), 1);
    TestCell negative(3, 4, -1, 2);
    negative.normaliseMN();
    EXPECT_EQ(negative.getM(), 2);
    EXPECT_EQ(negative.getN(), 1);
    VHCoord a(1, 2);
    a += VHCoord(3, 4);
    a -= VHCoord(1, 1);
    EXPECT_EQ(a.V, 3);
    EXPECT_EQ(a.H, 5);
}

TEST(DottavelLattice, GreatestCommonDivisors)
{
    int x = 0;
    int y = 0;
    EXPECT_EQ(fnt_gcd_mn(12, 18, &x, &y), 6);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(fnt_gcd_mn(0, 0, &x, &y), 2147483647);
    EXPECT_EQ(fnt_gcd_mn(0, 5, &x, &y), 5);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(fnt_gcd_mn(7, 0, &x, &y), 7);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 0);
    std::mt19937 random(11);
    std::uniform_int_distribution<int> values(-100000, 100000);
    for (int i = 0; i < 20000; ++i) {
        const int a = values(random);
        const int b = values(random);
        if (a == 0 || b == 0)
            continue;
        const int g = fnt_gcd_mn(a, b, &x, &y);
        ASSERT_EQ(g, std::gcd(a, b)) << a << " " << b;
        ASSERT_EQ(static_cast<long long>(x) * a + static_cast<long long>(y) * b, g) << a << " " << b;
        if (a > 0 && b > 0) {
            ASSERT_EQ(gcd_m(a, b), std::gcd(a, b));
            ASSERT_EQ(gcd64_m(a * 100003LL, b * 100003LL), std::gcd(a * 100003LL, b * 100003LL));
        }
    }
    EXPECT_EQ(gcd_m(0, 4), 0);
    EXPECT_EQ(gcd_m(-2147483647 - 1, -1), -1); // no trap on the smallest value
    const int zeros[] = {0, 0};
    const int mixed[] = {0, 12, 18};
    EXPECT_EQ(multi_gcd(zeros, 2), 1);
    EXPECT_EQ(multi_gcd(mixed, 3), 6);
    EXPECT_EQ(multi_gcd(mixed, 0), 1);
}

TEST(DottavelLattice, BrickForm)
{
    int height = 0, width = 0, shift = 0, back = 0;
    ssb2csb_parameters(3, 4, &height, &width, &shift, &back);
    EXPECT_EQ(height, 1);
    EXPECT_EQ(width, 25);
    EXPECT_EQ(shift, 7);
    EXPECT_EQ(back, 8);
    EXPECT_EQ(calcTileRepeatLength(3, 4), 25);
    EXPECT_EQ(calcTileRepeatLength(0, 7), 7);
    ssb2csb_parameters(0, 0, &height, &width, &shift, &back);
    EXPECT_EQ(height + width + shift + back, 0);
    // The brick form holds the tile: each brick row, shifted, covers the tile's pixels once.
    for (int A = 1; A <= 12; ++A) {
        for (int B = 1; B <= 12; ++B) {
            ssb2csb_parameters(A, B, &height, &width, &shift, &back);
            ASSERT_EQ(static_cast<long long>(height) * width, A * A + B * B);
            ASSERT_GE(shift, 0);
            ASSERT_LT(shift, width);
            ASSERT_GE(back, 1);
            ASSERT_LE(back, width);
            // Every position (height, c) of the next brick row is (0, c - shift) of this one.
            const ScreenSquare square(A, B);
            for (int c = 0; c < width; ++c) {
                int v1 = height, h1 = c;
                int v0 = 0, h0 = ((c - shift) % width + width) % width;
                square.Normalise(v1, h1);
                square.Normalise(v0, h0);
                ASSERT_EQ(v1, v0) << A << " " << B << " " << c;
                ASSERT_EQ(h1, h0) << A << " " << B << " " << c;
            }
        }
    }
}

TEST(DottavelLattice, KlmForm)
{
    int K = 0, L = 0, Mk = 0;
    ASSERT_EQ(ABMN_to_KLM(3, 4, 1, 2, &K, &L, &Mk), 0);
    EXPECT_EQ(K, 5);
    EXPECT_EQ(L, 10);
    EXPECT_EQ(Mk, 25);
    int A = 0, B = 0, M = 0, N = 0;
    ASSERT_EQ(KLM_to_ABMN(5, 10, 25, &A, &B, &M, &N), 0);
    EXPECT_EQ(A, 0);
    EXPECT_EQ(B, 25);
    EXPECT_EQ(M, 10);
    EXPECT_EQ(N, 5);
    const struct {
        int a, b, m, n, result, k, l, mk;
    } cases[] = {
        {0, 8, 1, 2, 0, 2, 1, 8}, {8, 0, 1, 2, 0, 1, 2, 8}, {0, 0, 1, 2, -1, 0, 0, 0}, {3, 4, 0, 0, -1, 0, 0, 0},
        {3, 4, 2, 1, 0, 11, 2, 25}, // K = 4 - 6 < 0 and L = 11: turned to (L, -K)
        {0, 8, -2, -1, 0, 1, 2, 8},
    };
    for (const auto& c : cases) {
        K = L = Mk = 0;
        EXPECT_EQ(ABMN_to_KLM(c.a, c.b, c.m, c.n, &K, &L, &Mk), c.result) << c.a << c.b << c.m << c.n;
        if (c.result == 0) {
            EXPECT_EQ(K, c.k);
            EXPECT_EQ(L, c.l);
            EXPECT_EQ(Mk, c.mk);
            EXPECT_GT(K, 0);
            EXPECT_GE(L, 0);
        }
    }
    EXPECT_EQ(KLM_to_ABMN(0, 0, 25, &A, &B, &M, &N), -1);
    EXPECT_EQ(KLM_to_ABMN(5, 10, 0, &A, &B, &M, &N), -1);
    ASSERT_EQ(KLM_to_ABMN(0, 4, 9, &A, &B, &M, &N), 0);
    EXPECT_EQ(B, 9);
    EXPECT_EQ(M, 0);
    EXPECT_EQ(N, 4);
}

TEST(DottavelLattice, QuadrantSearch)
{
    int v = 0, h = 0;
    look_for_kwadrant(&v, &h, 3, 4, 3, 4);
    EXPECT_EQ(v, 4);
    EXPECT_EQ(h, 3);
    // A tile widened twice in columns keeps the column's place within its pair.
    v = 0;
    h = 1;
    look_for_kwadrant(&v, &h, 3, 4, 6, 4);
    EXPECT_EQ(v, 4);
    EXPECT_EQ(h, 7);
    v = 2;
    h = 9;
    testing::internal::CaptureStdout();
    look_for_kwadrant(&v, &h, 0, 0, 0, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nError : second argument of modulo equals 0 !\n");
    EXPECT_EQ(v, 2);
    EXPECT_EQ(h, 9);
}
