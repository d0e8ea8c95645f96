// The shared body of the archive fuzz entries.
#include "ArchiveWalk.h"

#include "Archives.h"
#include "SampleRecord.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace KastrelFuzz {

namespace {

std::string tempFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    return (tmp && *tmp) ? std::string(tmp) : std::string("/tmp");
}

} // namespace

int WalkArchive(const uint8_t* data, std::size_t size, int ioMode)
{
    static const bool xml = Kastrel::InitializeXmlLibrary() == 0;
    if (!xml)
        return 0;
    std::string path = tempFolder() + "/kastrel-fuzz-XXXXXX";
    const int fd = ::mkstemp(path.data());
    if (fd < 0)
        return 0;
    const bool written = size == 0 || ::write(fd, data, size) == static_cast<ssize_t>(size);
    ::close(fd);
    if (written) {
        if (Kastrel::TReader* reader = Kastrel::OpenReader(path.c_str(), ioMode)) {
            KastrelTest::SampleRecord record;
            record.Read(*reader);
            Kastrel::DeleteReader(reader);
        }
        if (Kastrel::TReader* reader = Kastrel::OpenReader(path.c_str(), ioMode)) {
            const std::string copy = path + ".copy";
            Kastrel::TWriter* writer = Kastrel::OpenWriter(copy.c_str(), ioMode);
            if (writer && reader->OpenBracket(KastrelTest::kItemMarker)) {
                writer->OpenBracket(KastrelTest::kItemMarker);
                char name[Kastrel::kNameBufferSize];
                for (int fields = 0; fields < 10000 && !reader->CloseBracket(); ++fields) {
                    if (reader->ReadName(name) != 0 || writer->CopyField(name, reader) != 0)
                        break;
                }
                writer->CloseBracket();
            }
            Kastrel::AbandonWriter(writer);
            Kastrel::DeleteReader(reader);
        }
    }
    std::remove(path.c_str());
    return 0;
}

} // namespace KastrelFuzz
