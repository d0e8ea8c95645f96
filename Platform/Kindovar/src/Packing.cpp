// Reading packed items back.
#include <Kindovar/Packing.h>

#include <stdexcept>

const XJ_TPacker::Item& XJ_TUnpacker::next(XJ_TPacker::Item::Kind kind, const std::string& name)
{
    if (m_next >= m_items.size() || m_items[m_next].kind != kind || m_items[m_next].name != name)
        throw std::runtime_error("unexpected packed item, wanted " + name);
    return m_items[m_next++];
}

void XJ_TUnpacker::OpenSection(const std::string& name) { next(XJ_TPacker::Item::OpenSection, name); }
void XJ_TUnpacker::CloseSection(const std::string& name) { next(XJ_TPacker::Item::CloseSection, name); }
std::string XJ_TUnpacker::Get(const std::string& name) { return next(XJ_TPacker::Item::Value, name).value; }
