// Dot shapes of the standard fill: the caller's shape overrides, the fill's calculation options
// and the height function whose level sets are the growing dot.
#pragma once

#include <Dottavel/Dottavel_export.h>

class Ssb;

// Overrides of a shape's parameters; a field at its default keeps the shape's own value.
struct DOTTAVEL_EXPORT ShapeOptions {
    double xaa = -1.0;                  // first real parameter, used when above -0.1
    double excen = -1.0;                // eccentricity, used when above -0.1
    int power = -1;                     // power, used when not -1
    int pp = -1;                        // orientation switch, used when not -1
    double criticalheight_factor = 1.0; // multiplies the critical height when above 0
};

// Calculation options of the fill; no current fill method reads them.
struct DOTTAVEL_EXPORT StepBalOptions {
    double rel = 0.0;
    double crit = 1.0;
    int peristep = 0;
    int setg = 0;
    int setb = 0;
    int noise = 0;
    int cumulative = 0;
};

// The height of a position relative to a dot, for one dot shape. A plain value: copied freely,
// owns no memory. Heights of 1e29 or more lie outside the shape's domain.
class DOTTAVEL_EXPORT HeightFunction {
public:
    HeightFunction() { Clear(); }
    // A dot shape with optional overrides; option is passed through to the fill (its centre
    // scheme). Shape 51 initialises this thread's round-to-diamond spot function.
    HeightFunction(int A, int B, int M, int N, int shape, const ShapeOptions* options, int option, int seed);
    // A height matrix of width x height values, row by row (shape 100); flags bit 0 negates both
    // coordinates, flags / 2 not 0 keeps the vertical direction.
    HeightFunction(int A, int B, int M, int N, int width, int height, const unsigned short* matrix, int flags,
                   int option, int seed);
    // Heights sampled from the thresholds of another tile (shape -1).
    HeightFunction(int A, int B, int M, int N, Ssb* source, double scale, int seed);

    void SetShape(int shape);
    void Clear();
    int GetShape() const { return shape; }

    // The height at (v, h), in tile pixels relative to a lattice point; with fold it is measured
    // from the nearest of the four points half a period away along both cell axes (the hole).
    double Height(double v, double h, bool fold);

    int option;
    double criticalheight;
    int A, B, M, N;
    double side;
    double period;
    double axis_cos;
    int seed;
    int shape;
    int matrix_width, matrix_height;
    const unsigned short* matrix;
    int matrix_max;
    int matrix_flags;
    Ssb* source;
    double source_scale;
    double xaa, excen;
    int power, pp;

private:
    void SetGeometry(int a, int b, int m, int n);
    void SetUp(const ShapeOptions* options);
    void CellFrame(double v, double h, bool fold, double& x, double& y) const;
    double HalfPeriod() const;
    double Round(double v, double h, bool fold, bool superEllipse) const;
    double Oval(double v, double h, bool fold) const;
    double Diamond(double v, double h, bool fold) const;
    double Lines(double v, double h) const;
    double Square(double v, double h, bool fold);
    double RoundSquare(double v, double h, bool fold) const;
    double EllipticTransition(double v, double h, bool fold) const;
    double SquareCorners(double v, double h, bool fold) const;
    double Diagonal(double v, double h) const;
    double Matrix(double v, double h, bool fold) const;
    double Sampled(double v, double h) const;
};
