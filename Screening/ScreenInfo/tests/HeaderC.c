/* The exported header compiles as C11 and its records are usable from C. */
#include <Nestovar/Nestovar.h>

#include <stdio.h>
#include <string.h>

int main(void)
{
    advanced_parameters_t advanced;
    wendrill_properties_t* groove;
    quillon_properties_t* highlight;
    outputfilter_properties_t filter;
    _scrinfo_list entries[2];
    char text[16];
    int failures = 0;

    if (!scrinfo_get_default_advanced_parameters(&advanced) || advanced.output_max_level != -1)
        ++failures;
    groove = scrinfo_create_empty_wendrill_properties();
    if (groove == NULL || groove->resolution != 2540.0)
        ++failures;
    scrinfo_destroy_wendrill_properties(groove);
    highlight = scrinfo_create_empty_quillon_properties();
    if (highlight == NULL || highlight->sclevel != 1)
        ++failures;
    scrinfo_destroy_quillon_properties(highlight);
    if (scrinfo_get_outputfilter(NULL, "C", &filter) != 0 || filter.filter_off != 1)
        ++failures;
    if (scrinfo_expandenvironmentstrings("abc", text, (int)sizeof text) != 3 || strcmp(text, "abc") != 0)
        ++failures;
    if (scrinfo_list_dots(NULL, entries, 2, NULL) != 0 || scrinfo_open("") != NULL || scrinfo_get_error(NULL) != 2)
        ++failures;
    if (failures != 0)
        printf("%d failures\n", failures);
    return failures == 0 ? 0 : 1;
}
