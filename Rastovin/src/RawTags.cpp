// Raw access to the tags of the current directory.
#include "ReaderState.h"

#include <cstdlib>
#include <cstring>
#include <new>

using namespace Reader;

namespace {

// Position and byte length of a tag's values; false when the tag is not in the list.
bool tagLocation(TIFFRD_Reader* reader, unsigned short tag, unsigned int* offset, unsigned int* size)
{
    if (!reader)
        return false;
    const auto it = reader->tags.find(tag);
    if (it == reader->tags.end() || !it->second.hasPosition)
        return false;
    const uint64_t bytes = static_cast<uint64_t>(it->second.count) * elementSize(it->second.type);
    if (offset)
        *offset = it->second.position;
    if (size)
        *size = bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<unsigned int>(bytes);
    return true;
}

}  // namespace

extern "C" {

int TIFFRD_get_tag_content(TIFFRD_Reader* reader, unsigned short tag, unsigned short* type,
                           unsigned int* count, void** values)
{
    if (count)
        *count = 0;
    if (values)
        *values = nullptr;
    if (!reader)
        return -1;
    const auto it = reader->tags.find(tag);
    if (it == reader->tags.end() || !it->second.hasPosition)
        return -1;
    TagItem& item = it->second;
    if (item.type < 1 || item.type > 10 || elementSize(item.type) == 0)
        return -1;
    try {
        if (!readTagValues(*reader, tag, item))
            return -1;
    } catch (const std::bad_alloc&) {
        reportError(*reader, __LINE__, "no memory for read_values_alloc");
        return -1;
    }
    const size_t bytes = item.values.size();
    void* copy = std::malloc(bytes > 0 ? bytes : 1);
    if (!copy) {
        reportError(*reader, __LINE__, "no memory for malloc in TIFFRD_get_tag_content");
        return -1;
    }
    if (bytes > 0)
        std::memcpy(copy, item.values.data(), bytes);
    if (type)
        *type = item.type;
    if (count)
        *count = item.count;
    if (values)
        *values = copy;
    else
        std::free(copy);
    return 0;
}

int TIFFRD_get_tagtype_size(unsigned short type)
{
    switch (type) {
    case 1:
    case 2:
    case 6:
    case 7: return 1;
    case 3:
    case 4:
    case 8:
    case 9: return 4;
    case 5:
    case 10: return 8;
    default: return 0;
    }
}

int TIFFRD_isRGB(TIFFRD_Reader* reader)
{
    return reader && reader->photometric == 2 ? 1 : 0;
}

int TIFFRD_getPhotoShopResourcesTag(TIFFRD_Reader* reader, unsigned int* offset, unsigned int* size)
{
    return tagLocation(reader, 34377, offset, size) ? 1 : 0;
}

int TIFFRD_getXMPPacketTag(TIFFRD_Reader* reader, unsigned int* offset, unsigned int* size)
{
    return tagLocation(reader, 700, offset, size) ? 1 : 0;
}

int TIFFRD_hasEmbeddedCMSProfile(TIFFRD_Reader* reader)
{
    return reader && reader->tags.count(34675) ? 1 : 0;
}

}  // extern "C"
