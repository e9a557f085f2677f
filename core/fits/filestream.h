#pragma once
// Byte streams over files, for FITS files opened by name.
#include "fits/stream.h"
#include "util/erreurs.h"

#include <QString>
#include <cstdint>

namespace Lumevant {

// Open modes of a file stream: one access part, optionally combined with the sharing part, or
// the create mode alone.
constexpr std::uint16_t cOuvreLecture = 0x0000;         // read only
constexpr std::uint16_t cOuvreEcriture = 0x0001;        // write only
constexpr std::uint16_t cOuvreLectureEcriture = 0x0002; // read and write
constexpr std::uint16_t cPartageTous = 0x0040;          // every other opener may read and write
constexpr std::uint16_t cCreeFichier = 0x1000;          // a new empty file, read and write

// A file that cannot be opened, sized or found.
class EFileStreamError : public EErreur {
public:
    using EErreur::EErreur;
};

// True when FileName names an existing file (symbolic links followed; a folder is no file).
bool FichierExiste(const QString& FileName);

// A stream over an open file. Files are never locked here, so the sharing part of the mode is
// always granted.
class TFileStream : public TStream {
public:
    // Opens FileName with Mode; the create mode makes the file anew, empty. A file that cannot be
    // opened raises EFileStreamError.
    TFileStream(const QString& FileName, std::uint16_t Mode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    std::int32_t Read(void* Buffer, std::int32_t Count) override;
    std::int32_t Write(const void* Buffer, std::int32_t Count) override;
    std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
    std::int64_t Size() override;
    // Cuts or extends the file (the new bytes read as zeros); a file that cannot be resized raises
    // EFileStreamError.
    void SetSize(std::int64_t NewSize) override;

    const QString& FileName() const { return FFileName; }

private:
    QString FFileName;
    int FHandle = -1;
};

} // namespace Lumevant
