#include <Ostrivo/ExportMap.h>

namespace Ostrivo {

int MakeExportMap(int samples, int columns, int rows, int tables, std::vector<int>& map, int* total)
{
    map.clear();
    if (samples < 1 || columns < 1 || rows < 1 || tables < 1)
        return -1;
    const long long perTable = static_cast<long long>(columns) * rows;
    const long long n = (samples + perTable - 1) / perTable * perTable;
    if (n > (1LL << 24) || static_cast<long long>(tables) * perTable != n)
        return -1;
    map.reserve(static_cast<std::size_t>(n));
    for (long long k = 0; k < tables; ++k)
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < rows; ++r)
                map.push_back(static_cast<int>(k * perTable + c + static_cast<long long>(r) * columns));
    if (total)
        *total = static_cast<int>(n);
    return 0;
}

} // namespace Ostrivo
