/*
 * Implements a byte stream directly on a POSIX file descriptor. The constructor opens the
 * descriptor or throws, so the other methods can count on having one, and the destructor closes
 * it. Reads, writes and seeks share the file position kept by the system. Opening and resizing
 * report failure by exception, whereas reading and writing report it through a short count.
 */
#include "fits/filestream.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Lumevant {

namespace {

QString TexteErreurSysteme(int Code)
{
    return QString::fromLocal8Bit(std::strerror(Code));
}

} // namespace

bool FichierExiste(const QString& FileName)
{
    struct stat etat {};
    return !FileName.isEmpty() && ::stat(QFile::encodeName(FileName).constData(), &etat) == 0 &&
           !S_ISDIR(etat.st_mode);
}

TFileStream::TFileStream(const QString& FileName, std::uint16_t Mode) : FFileName(FileName)
{
    // Close-on-exec keeps the descriptor from leaking into programs this process starts.
    int drapeaux = O_CLOEXEC;
    if (Mode == cCreeFichier) {
        drapeaux |= O_RDWR | O_CREAT | O_TRUNC;
    } else {
        // The mask drops the sharing bits: 0x0042 becomes 2, read and write. The create mode is
        // recognised only by exact equality above.
        switch (Mode & 0x0003) {
        case cOuvreEcriture:
            drapeaux |= O_WRONLY;
            break;
        case cOuvreLectureEcriture:
            drapeaux |= O_RDWR;
            break;
        default:
            drapeaux |= O_RDONLY;
            break;
        }
    }
    // A signal can interrupt the open before it completes; only that case is retried.
    do {
        FHandle = ::open(QFile::encodeName(FileName).constData(), drapeaux, 0666);
    } while (FHandle < 0 && errno == EINTR);
    if (FHandle < 0) {
        throw EFileStreamError(
            QStringLiteral("Cannot open file <%1>: %2").arg(FileName, TexteErreurSysteme(errno)));
    }
}

TFileStream::~TFileStream()
{
    ::close(FHandle);
}

std::int32_t TFileStream::Read(void* Buffer, std::int32_t Count)
{
    std::int32_t total = 0;
    auto* octets = static_cast<char*>(Buffer);
    while (total < Count) {
        const ssize_t n = ::read(FHandle, octets + total, std::size_t(Count - total));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // End of file (0) and an error both end the loop, and the bytes already read are still
        // counted. Callers compare the result with Count to notice either.
        if (n <= 0) {
            break;
        }
        total += std::int32_t(n);
    }
    return total;
}

std::int32_t TFileStream::Write(const void* Buffer, std::int32_t Count)
{
    std::int32_t total = 0;
    const auto* octets = static_cast<const char*>(Buffer);
    while (total < Count) {
        // The system may accept only part of the block, so each pass continues after the bytes
        // already written.
        const ssize_t n = ::write(FHandle, octets + total, std::size_t(Count - total));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        total += std::int32_t(n);
    }
    return total;
}

std::int64_t TFileStream::Seek(std::int64_t Offset, TSeekOrigin Origin)
{
    const int depuis = Origin == soCurrent ? SEEK_CUR : Origin == soEnd ? SEEK_END : SEEK_SET;
    const off_t position = ::lseek(FHandle, off_t(Offset), depuis);
    // A refused seek leaves the position where it was, and that position is returned, so callers
    // must compare it with the one they wanted.
    return position >= 0 ? std::int64_t(position) : std::int64_t(::lseek(FHandle, 0, SEEK_CUR));
}

std::int64_t TFileStream::Size()
{
    struct stat etat {};
    return ::fstat(FHandle, &etat) == 0 ? std::int64_t(etat.st_size) : 0;
}

void TFileStream::SetSize(std::int64_t NewSize)
{
    int r;
    do {
        // A negative size empties the file. The file position is not moved, even when it now lies
        // beyond the end.
        r = ::ftruncate(FHandle, off_t(NewSize < 0 ? 0 : NewSize));
    } while (r < 0 && errno == EINTR);
    if (r < 0) {
        throw EFileStreamError(
            QStringLiteral("Cannot resize file <%1>: %2").arg(FFileName, TexteErreurSysteme(errno)));
    }
}

} // namespace Lumevant
