#pragma once
// Compressed sound files (MP3, AAC, MP4, M4A) decoded into the 16-bit PCM WAV file that the
// sound window reads and plays, and a recording written as a WAV file in the format it was made in.
#include <QByteArray>
#include <QString>
#include <functional>

// The file's extension is one the conversion takes (letter case ignored).
bool ExtensionConvertible(const QString& nom);
// The file's extension is ".wav" (letter case ignored): it is read as it is.
bool ExtensionWav(const QString& nom);

// Decodes the first audio stream of `source` into `destination` (replaced): 16-bit PCM at the
// stream's rate, one channel for a mono stream, two for any other (more channels are mixed down).
// The data are written in chunks; after each one pending events run and `progres` gets the
// percentage read, and returns false to stop there. A stream that cannot be read or decoded, or a
// file that cannot be written, leaves no destination file and gives false. A stopped conversion
// keeps what it wrote, with its sizes set.
bool ConvertitEnWav(const QString& source, const QString& destination, const std::function<bool(int)>& progres);

// Writes samples recorded as interleaved PCM (8-bit unsigned or 16-bit signed little-endian)
// into a WAV file of the same format. False when the file cannot be written.
bool EcritEnregistrement(const QByteArray& pcm, int rate, int bits, bool stereo, const QString& nom);
