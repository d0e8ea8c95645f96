// The document type declaration of ".velmora" files, as written and as used for reading.
#include "VelmoraDTD.h"

namespace Sarnith {

const std::string& VelmoraDTD()
{
    static const std::string text =
        "<!DOCTYPE colDgc_xml [\n"
        "   <!ELEMENT colDgc_xml (administration,colDgc)>\n"
        "   <!ATTLIST colDgc_xml \n"
        "     version CDATA #FIXED \"1.0\"\n"
        "   >   <!ELEMENT administration (creationDate, modificationDate, annotation)>\n"
        "   <!ELEMENT modificationDate (#PCDATA)>\n"
        "   <!ELEMENT creationDate (#PCDATA)>\n"
        "   <!ELEMENT annotation (#PCDATA)>\n"
        "   <!ELEMENT colDgc (NONE|dgc|ink*|dotshape*|screenRuling*|screenAngle*|ct_lw*)>\n"
        "   <!ATTLIST colDgc\n"
        "     isExpanded (true | false) #REQUIRED\n"
        "   >\n"
        "   <!ELEMENT ink (NONE|dgc|CVCurve|CVCurveSet|dotshape*|screenRuling*|screenAngle*|ct_lw*)>\n"
        "   <!ATTLIST ink\n"
        "     inkBookName CDATA #REQUIRED\n"
        "     inkName CDATA #REQUIRED\n"
        "     isExpanded (true | false) #REQUIRED\n"
        "   >\n"
        "   <!ELEMENT dotshape (NONE|dgc|CVCurve|CVCurveSet|ink*|screenRuling*|screenAngle*|ct_lw*)>\n"
        "   <!ATTLIST dotshape\n"
        "     name CDATA #REQUIRED\n"
        "     isExpanded (true | false) #REQUIRED\n"
        "   >\n"
        "   <!ELEMENT screenRuling (NONE|CVCurve|CVCurveSet|dgc|ink*|dotshape*|screenAngle*|ct_lw*)>\n"
        "   <!ATTLIST screenRuling\n"
        "     lpi CDATA #REQUIRED\n"
        "     isExpanded (true | false) #REQUIRED\n"
        "   >\n"
        "   <!ELEMENT screenAngle (NONE|dgc|CVCurve|CVCurveSet|ink*|dotshape*|screenRuling*|ct_lw*)>\n"
        "   <!ATTLIST screenAngle\n"
        "     degrees CDATA #REQUIRED\n"
        "     modulo CDATA #IMPLIED\n"
        "     isExpanded (true | false) #REQUIRED\n"
        "   >\n"
        "   <!ELEMENT ct_lw (NONE|dgc|CVCurve|CVCurveSet|ink*|dotshape*|screenRuling*|screenAngle*)>\n"
        "   <!ATTLIST ct_lw\n"
        "     value (CT|LW) #REQUIRED\n"
        "     isExpanded (true | false) #REQUIRED\n"
        "   >\n"
        "   <!ELEMENT dgc EMPTY>\n"
        "   <!ATTLIST dgc\n"
        "     fileName CDATA #REQUIRED\n"
        "   >\n"
        "   <!ELEMENT CVCurveSet EMPTY>\n"
        "   <!ATTLIST CVCurveSet\n"
        "     fileName CDATA #REQUIRED\n"
        "   >\n"
        "\t<!ELEMENT CVCurve EMPTY>\n"
        "\t<!ATTLIST CVCurve\n"
        "\t series CDATA #REQUIRED\t midpoint CDATA #REQUIRED\t minimum CDATA #REQUIRED\t maximum CDATA "
        "#REQUIRED\n"
        "\t keep0 CDATA #IMPLIED\t shapeHL CDATA #IMPLIED\t keep100 CDATA #IMPLIED\t shapeSH CDATA #IMPLIED\n"
        "\t >\n"
        "   <!ELEMENT NONE EMPTY>\n"
        "]>\n";
    return text;
}

const std::string& VelmoraReadingDTD()
{
    // The same declarations with the version free, so that files of newer versions validate
    // and their version can be checked, and files without one are read.
    static const std::string text = [] {
        std::string dtd = VelmoraDTD();
        const std::string fixed = "version CDATA #FIXED \"1.0\"";
        dtd.replace(dtd.find(fixed), fixed.size(), "version CDATA #IMPLIED");
        return dtd;
    }();
    return text;
}

} // namespace Sarnith
