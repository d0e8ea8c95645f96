// The output description of a test sheet as outside hosts see it: format, names, sheet size,
// resolution and exposure flags, and the TIFF and LEN options with their name tables.
#pragma once

#include <Gantrel/Gantrel_export.h>

class GANTREL_EXPORT COutputFileSpecs {
public:
    enum COutType { kOUTTYPE_TIFF = 0, kOUTTYPE_LEN = 1, kNUMBER_OF_OUTPUT_FORMATS = 2 };

    COutputFileSpecs();
    virtual ~COutputFileSpecs();
    COutputFileSpecs(const COutputFileSpecs&) = delete;
    COutputFileSpecs& operator=(const COutputFileSpecs&) = delete;

    virtual int GetOutputFormat() const = 0;
    // The first free versioned full path into out (at least 4096 bytes); the version number, 0
    // when the plain name is free.
    virtual int GetVersionedOutputFileName(char* out) const = 0;
    virtual const char* GetOutputFileName() const = 0;
    virtual double GetResolution() const = 0;
    virtual double GetWidth_mm() const = 0;
    virtual double GetHeight_mm() const = 0;
    virtual int GetReverseExposure() const = 0;
    virtual int GetMirror() const = 0;
    virtual int GetJobRotation() const = 0;

    // "TIFF", "LEN"; ".TIF", ".LEN"; null outside the table.
    static const char* GetOutputFormatName(int format);
    static const char* GetOutputFormatExt(int format);
    static int GetNumberOfOutputFormats();
};

class GANTREL_EXPORT CTIFFOutputFileSpecs {
public:
    enum CTIFFCompression {
        kTIFFCOMPR_NONE = 0,
        kTIFFCOMPR_CCITT3 = 1,
        kTIFFCOMPR_CCITT4 = 2,
        kTIFFCOMPR_LZW = 3,
        kTIFFCOMPR_PACKBITS = 4,
        kNUM_TIFFCOMPRESSIONS = 5
    };
    enum CTIFFPadding { kTIFFPAD_NONE = 0, kTIFFPAD_BLACK = 1, kTIFFPAD_WHITE = 2, kTIFFPAD_LAST = 3, kNUM_TIFFPADDINGS = 4 };

    CTIFFOutputFileSpecs();
    virtual ~CTIFFOutputFileSpecs();
    CTIFFOutputFileSpecs(const CTIFFOutputFileSpecs&) = delete;
    CTIFFOutputFileSpecs& operator=(const CTIFFOutputFileSpecs&) = delete;

    // Stored without checks; 0.
    virtual int SetTIFFParams(int bigEndian, int compression, int stripSize, int padding) = 0;
    virtual int GetPaddingType() const = 0;
    virtual int GetCompression() const = 0;
    virtual int GetBigEndian() const = 0;
    virtual int GetStripSize() const = 0;

    // Null outside the table; a padding above 3 gives "NONE".
    static const char* GetCompressionStr(int compression);
    static const char* GetPaddingTypeStr(int padding);
    // The code the TIFF writer takes for a compression (1 outside the table).
    static int GetCompressionCode(int compression);
};

class GANTREL_EXPORT CLENOutputFileSpecs {
public:
    enum CLENType { kLENTYPE_FW8B = 0, kLENTYPE_FW88B = 1, kLENTYPE_FW16B = 2, kLENTYPE_HMRLE = 3, kNUM_LENTYPES = 4 };
    enum CLENCompression { kLENCOMPR_NONE = 0, kLENCOMPR_MASK = 1, kLENCOMPR_ZIP = 2, kNUM_LENCOMPRESSIONS = 3 };
    enum CLENDestination { kLENDEST_DEFAULT = 0, kLENDEST_FLATE = 1, kLENDEST_SUN = 2, kLENDEST_USER = 3, kNUM_LENDESTS = 4 };

    CLENOutputFileSpecs();
    virtual ~CLENOutputFileSpecs();
    CLENOutputFileSpecs(const CLENOutputFileSpecs&) = delete;
    CLENOutputFileSpecs& operator=(const CLENOutputFileSpecs&) = delete;

    // Stored without checks; 0.
    virtual int SetLENParams(int bigEndian, int destination, int type, int compression) = 0;
    virtual int GetDestination() const = 0;
    virtual int GetType() const = 0;
    virtual int GetCompression() const = 0;
    virtual int GetBigEndian() const = 0;

    // A type above 3 gives the first entry; other values outside the tables give null.
    static const char* GetTypeStr(int type);
    static const char* GetCompressionStr(int compression);
    static const char* GetDestinationStr(int destination);
    // The options a destination stands for; 0.
    static int GetDestinationParameters(int destination, int* type, int* compression, int* bigEndian);
};
