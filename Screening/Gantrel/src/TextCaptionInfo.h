// CTextCaptionInfo: the caption of one sample, up to 32 text lines (with header variables
// expanded when a line is added) and 32 automatic screen-information lines, with its font,
// character height, rotation, alignment and offsets from the image bound.
#pragma once

#include <string>

class CQN_ErrorHandler;
struct rdb_db;

class CTextCaptionInfo {
public:
    static constexpr int kMaxLines = 32;
    static constexpr int kFontNameSize = 4096;

    CTextCaptionInfo(CQN_ErrorHandler* handler, const char* versionText);
    ~CTextCaptionInfo() = default;
    CTextCaptionInfo(const CTextCaptionInfo&) = delete;
    CTextCaptionInfo& operator=(const CTextCaptionInfo&) = delete;

    int TextCaptionInfo_SetDefaults();
    void ClearLines();
    void SetAutoScreenInfoFlags(int flags);
    int GetAutoScreenInfoFlags() const { return m_autoFlags; }

    int AddLine(const std::string& line, bool automatic);
    int AddText(const std::string& text, bool split, bool automatic);

    int GetNumberOfTextLines() const { return m_textLines; }
    int GetNumberOfAutoLines() const { return m_autoLines; }
    int GetNumberOfLines() const { return m_textLines + m_autoLines; }
    bool HasLines() const { return GetNumberOfLines() > 0; }

    std::string GetLine(int index, bool withAutomatic) const;
    std::string GetTextLine(int index) const;
    std::string GetRawTextLine(int index) const;
    std::string GetAutoLine(int index) const;
    std::string JoinLines(bool textLines, bool automaticLines, const char* separator) const;
    std::string GetAutoText() const { return JoinLines(false, true, "\n"); }

    int GetRotationQuarter() const;
    int SetFontName(const char* name);
    const char* GetFontName() const { return m_fontName.c_str(); }
    int SetImageBoundOffset_mm(double horizontal, double vertical);
    double GetHBoundOffset_mm() const { return m_hOffset; }
    double GetVBoundOffset_mm() const { return m_vOffset; }
    void SetCharHeight_mm(double height) { m_charHeight = height; }
    double GetCharHeight_mm() const { return m_charHeight; }
    void SetRotation_deg(int degrees) { m_rotation = degrees; }
    int GetRotation_deg() const { return m_rotation; }
    void SetHAlignment(int alignment) { m_hAlignment = alignment; }
    int GetHAlignment() const { return m_hAlignment; }
    const std::string& GetVersionText() const { return m_versionText; }

    int CopyTextCaption(const CTextCaptionInfo& other);

    int TSDRead_captioninfo(rdb_db* db, const char* topic);
    int TSDWrite_captioninfo(rdb_db* db, int fileId, const char* topic);

    // The console dump as text (empty for a caption without lines), and its printing.
    std::string DumpText(const char* prefix, double resolution) const;
    void Dump(const char* prefix, double resolution) const;

    static int MmToPixels(double mm, double resolution);

    // The header variables of one line replaced by their values; an inserted value is never
    // searched again.
    std::string ExpandHeaderVariables(const std::string& line) const;

private:
    CQN_ErrorHandler* m_handler;
    std::string m_versionText;
    int m_autoFlags = -1;
    int m_textLines = 0;
    int m_autoLines = 0;
    std::string m_rawLines[kMaxLines];
    std::string m_expandedLines[kMaxLines];
    std::string m_autoLineTexts[kMaxLines];
    std::string m_fontName;
    double m_vOffset = 0.0;
    double m_hOffset = 0.0;
    double m_charHeight = 0.0;
    int m_rotation = 0;
    int m_hAlignment = 0;
};
