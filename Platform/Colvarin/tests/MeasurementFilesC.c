/* The measurement-file calls from C11: the header compiles as C and the device values of a
   record come out as the header describes. */
#include <Colvarin/MeasurementFiles.h>
#include <Nucleorin/RdbError.h>

int main(void)
{
    SFM_PROC_ID record = {2, 1, 3, 100.0, 0.0, 0, 9};
    double values[4] = {0};
    int count = 0;
    if (sfm_det_dev_coord(5, &record, values, &count) != 0 || count != 2)
        return 1;
    if (values[0] != 100.0 || values[1] != 50.0)
        return 2;
    if (sfm_det_dev_coord(9, &record, values, &count) == 0)
        return 3;
    if (sfm_close_file(0) != 0)
        return 4;
    xjcms_rdb_err("%s %d", "checked from C", 11);
    return 0;
}
