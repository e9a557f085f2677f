#pragma once
// A digest of what a save of the native document would write now, without what a document keeps
// only as a convenience of layout: the places and sizes of its windows and the widths of the
// grid's columns. Two documents of the same digest save the same values, texts, settings and
// fits; moving or resizing a window changes nothing here.
#include <QByteArray>
#include <QString>

#include <optional>

class QByteArrayView;
struct TinstantaneTw3;

struct TempreinteDocument {
    QByteArray octets;
    bool operator==(const TempreinteDocument&) const = default;
};

// The digest of the current document; none when it could not be taken (memory). The document is
// not changed. The long sections of rows are taken as their values, not formatted, so that the
// cost stays that of a copy of the columns.
std::optional<TempreinteDocument> EmpreinteDocument();
// The digest of a document already taken.
TempreinteDocument EmpreinteInstantane(const TinstantaneTw3& instantane);
// The bytes of a native document without its layout sections (for comparing two files).
QByteArray SansDisposition(QByteArrayView octets);

// The digest of the document as the last save of the native document wrote it, summed from what
// that save formatted rather than by a second pass over the document, taken once: none unless the
// last native file written was that save's, of `nomFichier`, or when it changed the document while
// writing it.
std::optional<TempreinteDocument> PrendEmpreinteEcrite(const QString& nomFichier);
// For the writer: the digest of the file it wrote (none to forget the last).
void NoteEmpreinteEcrite(const QString& nomFichier, std::optional<TempreinteDocument> empreinte);
