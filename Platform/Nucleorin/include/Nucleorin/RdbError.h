// The kernel's error line for resource-database errors: a printf-style message (numbers in the
// "C" locale) handed as one line to the utilities' error reporter, with the kernel as its source.
#pragma once

#include <Nucleorin/Nucleorin_export.h>

#ifdef __cplusplus
extern "C" {
#endif
NUCLEORIN_EXPORT void xjcms_rdb_err(const char* format, ...) __attribute__((format(printf, 1, 2)));
#ifdef __cplusplus
}
#endif
