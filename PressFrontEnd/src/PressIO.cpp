// The press database: construction, reading, saving and navigation.
#include "PressIO.h"

#include "FileFunctions.h"
#include "Session.h"
#include "XmlPlatformUsers.h"

#include <Tollomir/StaleTempFiles.h>
#include <Fylgrin/Fylgrin.h>
#include <Marbolin/SafeDOMParser.h>
#include <Marbolin/XmlString.h>
#include <NumberText/NumberText.h>

#include <xercesc/dom/DOMImplementationRegistry.hpp>
#include <xercesc/dom/DOMLSSerializer.hpp>
#include <xercesc/dom/DOMNode.hpp>
#include <xercesc/dom/DOMText.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace Quentic {

namespace {

const XMLCh kRootName[] = u"Quentic-Archive";

bool IsItem(const xercesc::DOMNode* node)
{
    return node && node->getNodeType() == xercesc::DOMNode::ELEMENT_NODE && node->hasAttributes();
}

PressIO::Item NextItemFrom(xercesc::DOMNode* node)
{
    while (node && !IsItem(node))
        node = node->getNextSibling();
    return static_cast<PressIO::Item>(node);
}

std::string Attribute(const xercesc::DOMElement* element, const char16_t* name)
{
    const XMLCh* value = element->getAttribute(name);
    return value ? XMLToUtf8String(value) : std::string();
}

bool OnlyWhiteSpace(const XMLCh* text)
{
    for (; text && *text; ++text)
        if (*text != u' ' && *text != u'\t' && *text != u'\r' && *text != u'\n')
            return false;
    return true;
}

// The indentation of a pretty-printed file is dropped on reading, so that saving pretty-prints
// afresh instead of adding its indentation to the old one.
void DropWhiteSpace(xercesc::DOMNode* root)
{
    std::vector<xercesc::DOMNode*> pending{root};
    while (!pending.empty()) {
        xercesc::DOMNode* node = pending.back();
        pending.pop_back();
        for (xercesc::DOMNode* child = node->getFirstChild(); child;) {
            xercesc::DOMNode* next = child->getNextSibling();
            if (child->getNodeType() == xercesc::DOMNode::TEXT_NODE && OnlyWhiteSpace(child->getNodeValue()))
                node->removeChild(child)->release();
            else if (child->getNodeType() == xercesc::DOMNode::ELEMENT_NODE)
                pending.push_back(child);
            child = next;
        }
    }
}

} // namespace

const char PressIO::kArchiveIdentification[] = "Digital Press Configuration v1.0";

std::shared_ptr<PressIO> PressIO::Create(const std::string& root, int logHandle)
{
    return std::make_shared<PressIO>(WorkFolder(root), logHandle);
}

PressIO::PressIO(const std::string& folder, int logHandle, PressIOTiming timing)
    : m_logHandle(logHandle), m_folder(folder), m_timing(std::move(timing))
{
    // A failure is logged by the count; the DOM implementation below fails with it.
    m_xmlUser = XmlPlatformUsers::Acquire(logHandle) == 0;
    if (EnsureFolder(folder) != 0) {
        m_status = 1;
        ErrorLine(m_logHandle, kPressIOCategory, "Unable to create subfolder.");
        return;
    }
    m_databasePath = DatabaseFilePath(folder);
    m_lockPath = JoinPath(folder, std::string("pressinfo") + "." + "lock");
    if (!m_xmlUser || SetUpImplementation() != 0 || !m_implementation) {
        m_status = 1;
        ErrorLine(m_logHandle, kPressIOCategory, "Error creating DOM implementation.");
    }
}

PressIO::~PressIO()
{
    LogLine(m_logHandle, 0, kPressIOCategory, "Closing database file %s", m_databasePath.c_str());
    DropDocument();
    ReleaseLock();
    m_changed = false;
    if (m_xmlUser)
        XmlPlatformUsers::Release();
}

int PressIO::SetUpImplementation()
{
    if (m_implementation) {
        ErrorLine(m_logHandle, kPressIOCategory, "Implementation already set up");
        return -1;
    }
    m_implementation = xercesc::DOMImplementationRegistry::getDOMImplementation(u"LS");
    return 0;
}

void PressIO::DropDocument()
{
    if (m_parser)
        m_parser.reset();
    else if (m_document)
        m_document->release();
    m_document = nullptr;
}

void PressIO::ReleaseLock()
{
    if (m_lock) {
        flock_free(m_lock);
        m_lock = 0;
    }
}

std::optional<PressIO::FileStamp> PressIO::StampOf(const std::string& path)
{
    struct stat status {};
    if (path.empty() || stat64i32_utf8(path.c_str(), &status) != 0)
        return std::nullopt;
    FileStamp stamp;
    stamp.device = status.st_dev;
    stamp.inode = status.st_ino;
    stamp.size = status.st_size;
    stamp.mtimeNs = static_cast<long long>(status.st_mtim.tv_sec) * 1000000000LL + status.st_mtim.tv_nsec;
    return stamp;
}

int PressIO::Read()
{
    LogLine(m_logHandle, 0, kPressIOCategory, "Reading database file %s", m_databasePath.c_str());
    DropDocument();
    ReleaseLock();
    m_changed = false;
    return ReadFile();
}

// Reads the file into a new document without touching the lock.
int PressIO::ReadFile()
{
    DropDocument();
    if (m_status != 0)
        return -1;
    FILE* file = fopen_regular_utf8(m_databasePath.c_str());
    if (!file) {
        if (errno != ENOENT) {
            m_stamp.reset();
            ErrorLine(m_logHandle, kPressIOCategory, "Couldn't read database file %s: %s", m_databasePath.c_str(),
                      std::strerror(errno));
            return -1;
        }
        if (!m_implementation)
            SetUpImplementation();
        if (!m_implementation)
            return -1;
        m_document = m_implementation->createDocument(nullptr, kRootName, nullptr);
        m_lastCheck = m_timing.now();
        return 0;
    }
    struct stat status {};
    std::string bytes;
    bool ok = fstat(fileno(file), &status) == 0;
    char chunk[64 * 1024];
    while (ok) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
        bytes.append(chunk, got);
        if (got < sizeof chunk) {
            ok = !std::ferror(file);
            break;
        }
    }
    const int readErrno = errno;
    std::fclose(file);
    if (!ok) {
        m_stamp.reset();
        ErrorLine(m_logHandle, kPressIOCategory, "Couldn't read database file %s: %s", m_databasePath.c_str(),
                  std::strerror(readErrno));
        return -1;
    }
    if (bytes.empty()) {
        m_stamp.reset();
        ErrorLine(m_logHandle, kPressIOCategory, "File size invalid");
        return -1;
    }
    auto parser = std::make_unique<Marbolin::SafeDOMParser>();
    if (!parser->parse(bytes) || !parser->document() || !parser->document()->getDocumentElement()) {
        m_stamp.reset();
        ErrorLine(m_logHandle, kPressIOCategory, "Unhandled exception parsing database file");
        return -1;
    }
    // The stamp of the bytes just read, not of whatever the path names by now.
    FileStamp stamp;
    stamp.device = status.st_dev;
    stamp.inode = status.st_ino;
    stamp.size = status.st_size;
    stamp.mtimeNs = static_cast<long long>(status.st_mtim.tv_sec) * 1000000000LL + status.st_mtim.tv_nsec;
    m_stamp = stamp;
    m_lastCheck = m_timing.now();
    m_parser = std::move(parser);
    m_document = m_parser->document();
    DropWhiteSpace(m_document->getDocumentElement());
    return 0;
}

std::string PressIO::Serialize() const
{
    xercesc::DOMLSSerializer* serializer = m_implementation->createLSSerializer();
    serializer->getDomConfig()->setParameter(xercesc::XMLUni::fgDOMWRTFormatPrettyPrint, true);
    serializer->setNewLine(u"\n");
    XMLCh* text = serializer->writeToString(m_document->getDocumentElement());
    std::string out = XMLToUtf8String(text);
    xercesc::XMLString::release(&text);
    serializer->release();
    // The serializer starts with a line break (where a declaration would end); the file starts
    // with the root element and ends with a line break.
    const std::size_t start = out.find_first_not_of("\n");
    out.erase(0, start == std::string::npos ? out.size() : start);
    if (!out.empty() && out.back() != '\n')
        out += '\n';
    return out;
}

int PressIO::Save()
{
    LogLine(m_logHandle, 0, kPressIOCategory, "Saving database file %s", m_databasePath.c_str());
    if (LockForWriting() < 0) {
        ErrorLine(m_logHandle, kPressIOCategory, "Couldn't lock database file for writing");
        return -1;
    }
    if (!Root()) {
        ErrorLine(m_logHandle, kPressIOCategory, "Couldn't get document element");
        return -1;
    }
    const std::string text = Serialize();
    Tollomir::RemoveStaleTemporaryFilesOf(m_databasePath);
    const int written = write_file_atomic_utf8(m_databasePath.c_str(), text.data(), text.size());
    if (written != 0) {
        const int failure = errno;
        if (written == -1) {
            ErrorLine(m_logHandle, kPressIOCategory, "Couldn't open file stream");
            // What stands at the database's name and was refused (a link to a device, ...) is
            // named on the next line.
            const std::string refused = Fylgrin::writeRefusalText(m_databasePath, failure);
            if (!refused.empty())
                ErrorLine(m_logHandle, kPressIOCategory, "%s", refused.c_str());
        } else {
            ErrorLine(m_logHandle, kPressIOCategory, "Couldn't write database file %s: %s", m_databasePath.c_str(),
                      std::strerror(failure));
        }
        return -1;
    }
    RecordFileTime();
    ReleaseLock();
    m_changed = false;
    return 0;
}

PressIO::Item PressIO::Root() const { return m_document ? m_document->getDocumentElement() : nullptr; }

PressIO::Item PressIO::FirstItem() const
{
    const Item root = Root();
    return root ? NextItemFrom(root->getFirstChild()) : nullptr;
}

PressIO::Item PressIO::FirstChildItem(Item item) const { return item ? NextItemFrom(item->getFirstChild()) : nullptr; }

PressIO::Item PressIO::NextItem(Item item) const { return item ? NextItemFrom(item->getNextSibling()) : nullptr; }

PressIO::Item PressIO::FindItem(const std::string& name, Item parent) const
{
    for (Item item = FirstChildItem(parent); item; item = NextItem(item))
        if (ItemName(item) == name)
            return item;
    return nullptr;
}

PressIO::Item PressIO::FindNextItem(const std::string& name, Item item) const
{
    for (Item next = NextItem(item); next; next = NextItem(next))
        if (ItemName(next) == name)
            return next;
    return nullptr;
}

std::string PressIO::ItemName(Item item) const { return item ? XMLToUtf8String(item->getTagName()) : std::string(); }

PressItem PressIO::ReadItem(Item item) const
{
    PressItem result;
    if (!item)
        return result;
    result.name = ItemName(item);
    const std::string type = Attribute(item, u"type");
    for (const int known : {Int, Double, String, Group})
        if (type == ItemTypeText(known))
            result.type = static_cast<ItemType>(known);
    result.value = Attribute(item, u"value");
    if (result.type == Int)
        result.intValue = std::atoi(result.value.c_str());
    else if (result.type == Double)
        result.doubleValue = NumberText::atof(result.value.c_str());
    return result;
}

} // namespace Quentic
