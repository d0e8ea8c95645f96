// xjcms_rdb_err: one formatted line to the utilities' error reporter. Format errors or a
// failing allocation must not escape into the caller, which is reporting an error already.
#include <Nucleorin/RdbError.h>

#include <cstdarg>
#include <string>

#include <NumberText/NumberText.h>
#include <Rebbelon/Rebbelon.h>

extern "C" void xjcms_rdb_err(const char* format, ...)
{
    try {
        std::string message;
        if (format) {
            va_list args;
            va_start(args, format);
            message = NumberText::vformat(format, args);
            va_end(args);
        }
        error_mess_fl("Nucleorin/rdb", 0, "%s", message.c_str());
    } catch (...) {
        // Nothing left to report through.
    }
}
