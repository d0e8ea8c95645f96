// The index map of a layout export: it turns the row-wise numbering of a chart's patches into
// the column-wise order the export writes them in.
#pragma once

#include <vector>

#include <Ostrivo/Ostrivo_export.h>

namespace Ostrivo {

// samples patches on tables of columns x rows. total = samples rounded up to a multiple of
// columns x rows; map gets, per table k, per column c, per row r, k*C*R + c + r*C. 0, or -1
// (map empty) for samples, columns or rows below 1, or when tables x columns x rows is not
// the total, so that the map never reaches past what the export holds.
OSTRIVO_EXPORT int MakeExportMap(int samples, int columns, int rows, int tables, std::vector<int>& map,
                                 int* total);

} // namespace Ostrivo
