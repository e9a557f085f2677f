#pragma once
// A digest of what a save of the native document would write now, without what a document keeps
// only as a convenience of layout: the places and sizes of its windows and the widths of the
// grid's columns. Two documents of the same digest save the same values, texts, settings and
// fits; moving or resizing a window changes nothing here.
#include <QByteArray>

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
