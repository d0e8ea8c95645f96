// The press database: changes of the document, each under the lock.
#include "PressIO.h"

#include "Session.h"

#include <Fylgrin/Fylgrin.h>
#include <Marbolin/XmlString.h>
#include <Nucleorin/IllegalCharacters.h>
#include <NumberText/NumberText.h>

#include <xercesc/util/XMLString.hpp>

namespace Quentic {

namespace {


// Text that an XML 1.0 attribute can carry and read back: valid UTF-8 without control
// characters other than tab, line feed and carriage return, and without U+FFFE and U+FFFF.
bool IsXmlText(const std::string& utf8)
{
    for (const char c : utf8) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 && c != '\t' && c != '\n' && c != '\r')
            return false;
    }
    return IsValidUTF8String(utf8.c_str()) != 0 && utf8.find("\xEF\xBF\xBE") == std::string::npos &&
           utf8.find("\xEF\xBF\xBF") == std::string::npos;
}

struct XmlText {
    explicit XmlText(const std::string& utf8) : text(XMLFromUtf8String(utf8)) {}
    ~XmlText() { xercesc::XMLString::release(&text); }
    XmlText(const XmlText&) = delete;
    XmlText& operator=(const XmlText&) = delete;
    XMLCh* text;
};

} // namespace

bool PressIO::LockForChange(const char* operation)
{
    const int locked = LockForWriting();
    if (locked < 0) {
        ErrorLine(m_logHandle, kPressIOCategory, "%s() failed - couldn't lock file %s", operation, m_databasePath.c_str());
        return false;
    }
    if (locked == 1) {
        // The file was re-read: every item the caller holds belonged to the replaced document.
        ErrorLine(m_logHandle, kPressIOCategory, "%s() failed - file %s was re-read, the item is out of date", operation,
                  m_databasePath.c_str());
        return false;
    }
    return true;
}

int PressIO::SetChanged()
{
    if (!m_lock) {
        ErrorLine(m_logHandle, kPressIOCategory, "Setting 'changed' on unlocked file %s", m_databasePath.c_str());
        return -1;
    }
    m_changed = true;
    return 0;
}

PressIO::Item PressIO::AddItem(const std::string& name, Item parent)
{
    if (!parent || !LockForChange("AddItem"))
        return nullptr;
    XmlText tag(name);
    if (!tag.text || name.empty())
        return nullptr;
    // A name that is not an XML name raises the library's exception to the caller.
    Item item = m_document->createElement(tag.text);
    parent->appendChild(item);
    SetChanged();
    return item;
}

PressIO::Item PressIO::AddContainer(const std::string& name, Item parent)
{
    if (parent && !LockForChange("AddContainer"))
        return nullptr;
    Item item = AddItem(name, parent);
    if (!item)
        return nullptr;
    item->setAttribute(u"type", u"group");
    SetChanged();
    return item;
}

int PressIO::SetItemType(int type, Item item)
{
    if (!LockForChange("SetItemType"))
        return -1;
    if (type == None || !item)
        return -1;
    XmlText text(ItemTypeText(type));
    item->setAttribute(u"type", text.text);
    SetChanged();
    return 0;
}

int PressIO::SetItemValue(const std::string& value, Item item)
{
    if (!LockForChange("SetItemValue"))
        return -1;
    if (!item)
        return -1;
    // Bytes that the file could not carry would make it unreadable: they are refused.
    XmlText text(value);
    if (!text.text || !IsXmlText(value)) {
        ErrorLine(m_logHandle, kPressIOCategory, "SetItemValue() failed - the value is not UTF-8 text of XML");
        return -1;
    }
    item->setAttribute(u"value", text.text);
    SetChanged();
    return 0;
}

int PressIO::AddString(const std::string& name, const std::string& text, Item parent, bool escape)
{
    if (!LockForChange("AddString"))
        return -1;
    Item item = AddItem(name, parent);
    if (!item || SetItemType(String, item) != 0 ||
        SetItemValue(escape ? Nucleorin::EncodeIllegalCharacters(text, kIllegalCharacters) : text, item) != 0) {
        ErrorLine(m_logHandle, kPressIOCategory, "AddString() failed");
        return -1;
    }
    SetChanged();
    return 0;
}

int PressIO::SetString(const std::string& name, const std::string& text, Item parent, bool escape)
{
    if (!LockForChange("SetString"))
        return -1;
    Item item = FindItem(name, parent);
    if (!item)
        item = AddItem(name, parent);
    if (!item || SetItemType(String, item) != 0 ||
        SetItemValue(escape ? Nucleorin::EncodeIllegalCharacters(text, kIllegalCharacters) : text, item) != 0) {
        ErrorLine(m_logHandle, kPressIOCategory, "SetString() failed");
        return -1;
    }
    SetChanged();
    return 0;
}

int PressIO::SetInteger(const std::string& name, int value, Item parent)
{
    if (!LockForChange("SetInteger"))
        return -1;
    Item item = FindItem(name, parent);
    if (!item)
        item = AddItem(name, parent);
    if (!item || SetItemType(Int, item) != 0 || SetItemValue(NumberText::format("%d", value), item) != 0) {
        ErrorLine(m_logHandle, kPressIOCategory, "SetInteger() failed");
        return -1;
    }
    SetChanged();
    return 0;
}

int PressIO::AddDouble(const std::string& name, double value, Item parent)
{
    if (!LockForChange("AddDouble"))
        return -1;
    Item item = AddItem(name, parent);
    if (!item || SetItemType(Double, item) != 0 || SetItemValue(NumberText::format("%f", value), item) != 0) {
        ErrorLine(m_logHandle, kPressIOCategory, "AddDouble() failed");
        return -1;
    }
    SetChanged();
    return 0;
}

int PressIO::SetDouble(const std::string& name, double value, Item parent)
{
    if (!LockForChange("SetDouble"))
        return -1;
    Item item = FindItem(name, parent);
    if (!item)
        item = AddItem(name, parent);
    if (!item) {
        ErrorLine(m_logHandle, kPressIOCategory, "SetDouble() failed");
        return -1;
    }
    item->setAttribute(u"type", u"double");
    if (SetItemValue(NumberText::format("%f", value), item) != 0) {
        ErrorLine(m_logHandle, kPressIOCategory, "SetDouble() failed");
        return -1;
    }
    SetChanged();
    return 0;
}

PressIO::Item PressIO::Remove(Item item)
{
    if (!LockForChange("Remove") || !item)
        return nullptr;
    Item next = NextItem(item);
    if (xercesc::DOMNode* parent = item->getParentNode())
        parent->removeChild(item)->release();
    SetChanged();
    return next;
}

} // namespace Quentic
