// The caption of one sample: lines, header variables, joining, copying, its ".TSD" items and dump.
#include "TextCaptionInfo.h"

#include "TsdItems.h"

#include <Dottavel/ErrorHandler.h>
#include <Dottavel/ScreenGenDB.h>
#include <Dottavel/ScreensContainer.h>
#include <NumberText/NumberText.h>
#include <Rodaven/Rodaven.h>

#include <cmath>
#include <cstdio>
#include <mutex>

using namespace Gantrel;

namespace {

constexpr const char* kDateTime = "{DATE_TIME}";
constexpr const char* kVersion = "{VERSION}";
constexpr const char* kDbVersion = "{DBVERSION}";

bool NearZero(double v)
{
    return std::fabs(v) < 0.01;
}

std::string DatabaseVersion()
{
    std::lock_guard<std::mutex> lock(GBL_ScreenGenDBMutex());
    const char* text = GBL_ScreenGenDB().GetScreenGenDBVersionStr();
    return text != nullptr ? text : "";
}

// A whole integer text (blanks around it allowed).
bool CaptionWholeNumber(const std::string& text, int& value)
{
    long v = 0;
    if (!NumberText::parseInt(text, v) || v < -2147483647L - 1 || v > 2147483647L)
        return false;
    value = static_cast<int>(v);
    return true;
}

} // namespace

CTextCaptionInfo::CTextCaptionInfo(CQN_ErrorHandler* handler, const char* versionText)
    : m_handler(handler), m_versionText(versionText != nullptr ? versionText : "")
{
}

int CTextCaptionInfo::TextCaptionInfo_SetDefaults()
{
    ClearLines();
    m_fontName = "Arial";
    m_vOffset = 10.0;
    m_hOffset = 0.0;
    m_charHeight = 8.0;
    m_rotation = 0;
    m_hAlignment = 1;
    return 0;
}

void CTextCaptionInfo::ClearLines()
{
    for (int i = 0; i < kMaxLines; ++i) {
        m_rawLines[i].clear();
        m_expandedLines[i].clear();
        m_autoLineTexts[i].clear();
    }
    m_textLines = 0;
    m_autoLines = 0;
}

void CTextCaptionInfo::SetAutoScreenInfoFlags(int flags)
{
    m_autoFlags = flags;
    if (flags < 0) {
        for (int i = 0; i < kMaxLines; ++i)
            m_autoLineTexts[i].clear();
        m_autoLines = 0;
    }
}

std::string CTextCaptionInfo::ExpandHeaderVariables(const std::string& line) const
{
    // One scan from left to right: each variable found is replaced and the scan goes on behind
    // the inserted value, so a value that holds a variable name stays as it is. The time is
    // taken once per line.
    std::string out;
    out.reserve(line.size());
    bool haveTime = false;
    std::string timeText;
    std::string dbVersion;
    bool haveDb = false;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line.compare(i, std::char_traits<char>::length(kDateTime), kDateTime) == 0) {
            if (!haveTime) {
                timeText = DateTimeText(Now());
                haveTime = true;
            }
            out += timeText;
            i += std::char_traits<char>::length(kDateTime);
        } else if (line.compare(i, std::char_traits<char>::length(kVersion), kVersion) == 0) {
            out += m_versionText;
            i += std::char_traits<char>::length(kVersion);
        } else if (line.compare(i, std::char_traits<char>::length(kDbVersion), kDbVersion) == 0) {
            if (!haveDb) {
                dbVersion = DatabaseVersion();
                haveDb = true;
            }
            out += dbVersion;
            i += std::char_traits<char>::length(kDbVersion);
        } else {
            out += line[i];
            ++i;
        }
    }
    return out;
}

int CTextCaptionInfo::AddLine(const std::string& line, bool automatic)
{
    if (line.empty())
        return 0;
    int& count = automatic ? m_autoLines : m_textLines;
    if (count >= kMaxLines) {
        std::fputs(NumberText::format("Warning: maximum number of lines %d exceeded (truncating...)\n", kMaxLines).c_str(),
                   stdout);
        return 0;
    }
    if (automatic) {
        m_autoLineTexts[count] = line;
    } else {
        m_rawLines[count] = line;
        m_expandedLines[count] = ExpandHeaderVariables(line);
    }
    ++count;
    return 0;
}

int CTextCaptionInfo::AddText(const std::string& text, bool split, bool automatic)
{
    if (automatic) {
        for (int i = 0; i < kMaxLines; ++i)
            m_autoLineTexts[i].clear();
        m_autoLines = 0;
    }
    if (text.empty())
        return 0;
    auto add = [&](const std::string& part) {
        if (AddLine(part, automatic) != 0) {
            m_handler->AppendError("CTextCaptionInfo::AddText", 0, "Error in AddLine()");
            return false;
        }
        return true;
    };
    if (!split)
        return add(text) ? 0 : m_handler->GetErrorNr();
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        if (!add(text.substr(start, end == std::string::npos ? std::string::npos : end - start)))
            return m_handler->GetErrorNr();
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return 0;
}

std::string CTextCaptionInfo::GetLine(int index, bool withAutomatic) const
{
    if (index >= 0 && index < m_textLines)
        return m_expandedLines[index];
    if (withAutomatic && index >= m_textLines && index - m_textLines < m_autoLines)
        return m_autoLineTexts[index - m_textLines];
    return std::string();
}

std::string CTextCaptionInfo::GetTextLine(int index) const
{
    return index >= 0 && index < m_textLines ? m_expandedLines[index] : std::string();
}

std::string CTextCaptionInfo::GetRawTextLine(int index) const
{
    return index >= 0 && index < m_textLines ? m_rawLines[index] : std::string();
}

std::string CTextCaptionInfo::GetAutoLine(int index) const
{
    return index >= 0 && index < m_autoLines ? m_autoLineTexts[index] : std::string();
}

std::string CTextCaptionInfo::JoinLines(bool textLines, bool automaticLines, const char* separator) const
{
    const std::string sep = separator != nullptr && *separator != '\0' ? separator : "\n";
    std::string out;
    if (textLines)
        for (int i = 0; i < m_textLines; ++i)
            out += m_expandedLines[i] + sep;
    if (automaticLines)
        for (int i = 0; i < m_autoLines; ++i)
            out += m_autoLineTexts[i] + sep;
    while (!out.empty() && sep.find(out.back()) != std::string::npos)
        out.pop_back();
    return out;
}

int CTextCaptionInfo::GetRotationQuarter() const
{
    const int r = ((m_rotation % 360) + 360) % 360;
    return r / 90;
}

int CTextCaptionInfo::SetFontName(const char* name)
{
    m_fontName = name != nullptr ? name : "";
    if (m_fontName.size() > kFontNameSize - 1)
        m_fontName.resize(kFontNameSize - 1);
    return 0;
}

int CTextCaptionInfo::SetImageBoundOffset_mm(double horizontal, double vertical)
{
    m_hOffset = horizontal;
    m_vOffset = vertical;
    if (NearZero(m_hOffset) && NearZero(m_vOffset))
        m_vOffset = 10.0;
    return 0;
}

int CTextCaptionInfo::CopyTextCaption(const CTextCaptionInfo& other)
{
    TextCaptionInfo_SetDefaults();
    SetAutoScreenInfoFlags(other.m_autoFlags);
    for (int i = 0; i < other.m_textLines; ++i)
        if (AddLine(other.m_rawLines[i], false) != 0)
            return m_handler->AppendError("CTextCaptionInfo::CopyTextCaption", 0, "Error in AddLine()");
    for (int i = 0; i < other.m_autoLines; ++i)
        if (AddLine(other.m_autoLineTexts[i], true) != 0)
            return m_handler->AppendError("CTextCaptionInfo::CopyTextCaption", 0, "Error in AddLine()");
    m_fontName = other.m_fontName;
    SetImageBoundOffset_mm(other.m_hOffset, other.m_vOffset);
    m_charHeight = other.m_charHeight;
    m_rotation = other.m_rotation;
    m_hAlignment = other.m_hAlignment;
    return 0;
}

int CTextCaptionInfo::TSDRead_captioninfo(rdb_db* db, const char* topic)
{
    int flags = -1;
    if (!FindInt(db, topic, "caption_autoscreeninfo", flags))
        flags = -1;
    SetAutoScreenInfoFlags(flags);
    const char* where = "CTextCaptionInfo::TSDRead_captioninfo";
    int lines = 0;
    if (!FindInt(db, topic, "caption_lines", lines) || lines < 1)
        return 0;
    int total = lines;
    int all = 0;
    if (flags >= 0 && FindInt(db, topic, "caption_lines_all", all) && all >= 1)
        total = all;
    // A caption holds kMaxLines text lines and as many automatic ones: a count beyond them is
    // no caption this writer made, refused with the item.
    try {
        if (lines > kMaxLines)
            RefuseItem(db, topic, "caption_lines", -1, "Too many caption lines");
        if (total > 2 * kMaxLines)
            RefuseItem(db, topic, "caption_lines_all", -1, "Too many caption lines");
    } catch (const RefusedValue& refused) {
        return RecordRefusal(*m_handler, where, refused);
    }
    for (int i = 0; i < total; ++i) {
        const bool automatic = i >= lines;
        const std::string item = NumberText::format(automatic ? "caption_auto%d" : "caption%d", i);
        std::string value;
        if (!FindItem(db, topic, item.c_str(), value))
            continue;
        if (AddLine(value, automatic) != 0)
            return m_handler->AppendError(where, 0, "Error in AddLine()");
    }
    double h = m_hOffset;
    double v = m_vOffset;
    double height = m_charHeight;
    try {
        FindReal(db, topic, "caption_hboundoffset_mm", h);
        FindReal(db, topic, "caption_vboundoffset_mm", v);
        FindReal(db, topic, "caption_CharHeight_mm", height);
    } catch (const RefusedValue& refused) {
        return RecordRefusal(*m_handler, where, refused);
    }
    SetImageBoundOffset_mm(h, v);
    m_charHeight = height;
    std::string text;
    if (FindItem(db, topic, "caption_fontname", text))
        SetFontName(text.c_str());
    FindInt(db, topic, "caption_Rotation_deg", m_rotation);
    if (FindItem(db, topic, "caption_HAlignment", text)) {
        int number = 0;
        if (CaptionWholeNumber(text, number))
            m_hAlignment = number;
        else if (text == "L")
            m_hAlignment = 0;
        else if (text == "R")
            m_hAlignment = 2;
        else
            m_hAlignment = 1;
    }
    return 0;
}

int CTextCaptionInfo::TSDWrite_captioninfo(rdb_db* db, int /*fileId*/, const char* topic)
{
    if (!HasLines())
        return 0;
    const char* where = "CTextCaptionInfo::TSDWrite_captioninfo";
    auto item = [&](const char* name, const std::string& value) {
        if (AddItem(db, topic, name, value))
            return true;
        m_handler->SetError(where, -1, "Error %d in rdb_add_item(<%s> <%s> %s)", rdb_err, topic, name, value.c_str());
        return false;
    };
    if (m_autoFlags >= 0 && !item("caption_autoscreeninfo", IntText(m_autoFlags)))
        return m_handler->GetErrorNr();
    if (!item("caption_lines", IntText(m_textLines)))
        return m_handler->GetErrorNr();
    for (int i = 0; i < m_textLines; ++i) {
        const std::string name = NumberText::format("caption%d", i);
        if (!item(name.c_str(), m_rawLines[i]))
            return m_handler->GetErrorNr();
    }
    if (!item("caption_hboundoffset_mm", RealText(m_hOffset)) || !item("caption_vboundoffset_mm", RealText(m_vOffset)) ||
        !item("caption_fontname", m_fontName) || !item("caption_CharHeight_mm", RealText(m_charHeight)) ||
        !item("caption_Rotation_deg", IntText(m_rotation)) || !item("caption_HAlignment", IntText(m_hAlignment)))
        return m_handler->GetErrorNr();
    return 0;
}

int CTextCaptionInfo::MmToPixels(double mm, double resolution)
{
    return Gantrel::MmToPixels(mm, resolution);
}

std::string CTextCaptionInfo::DumpText(const char* prefix, double resolution) const
{
    if (!HasLines())
        return std::string();
    const char* p = prefix != nullptr ? prefix : "";
    std::string s;
    s += NumberText::format("%s ------------------ \n", p);
    s += NumberText::format("%s Image Text Caption \n", p);
    s += NumberText::format("%s ------------------ \n", p);
    s += NumberText::format("%s\t Char height:          %.1f mm (%d pix) \n", p, m_charHeight,
                            MmToPixels(m_charHeight, resolution));
    s += NumberText::format("%s\t Font name:            %s \n", p, m_fontName.c_str());
    s += NumberText::format("%s\t Hori. bound offset :  %.1f mm (%d pix) \n", p, m_hOffset, MmToPixels(m_hOffset, resolution));
    s += NumberText::format("%s\t Vert. bound offset :  %.1f mm (%d pix) \n", p, m_vOffset, MmToPixels(m_vOffset, resolution));
    s += NumberText::format("%s\t Hori. text alignment: %d \n", p, m_hAlignment);
    s += NumberText::format("%s\t Text rotation (deg):  %d \n", p, m_rotation);
    s += NumberText::format("%s\t Number of lines:      %d \n", p, GetNumberOfLines());
    s += NumberText::format("%s\t Expanded text: \n", p);
    for (int i = 0; i < GetNumberOfLines(); ++i)
        s += NumberText::format("%s Line%d: %s\n", p, i, GetLine(i, true).c_str());
    return s;
}

void CTextCaptionInfo::Dump(const char* prefix, double resolution) const
{
    std::fputs(DumpText(prefix, resolution).c_str(), stdout);
}
