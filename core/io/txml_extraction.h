#pragma once
// The columns of a document set aside before its XML is parsed. A column of 2^20 numbers read as
// the text of an element would cost the XML reader far more than its numbers cost to convert: the
// text of each "Valeur" and "ValIncert" of a "VARIABLE" of the root is taken out of the bytes as it
// stands and replaced by a processing instruction that names it, and the reader of the document
// reads the column from the bytes directly. Only plain text is taken (ASCII, no reference, no
// markup), from elements outside comments, CDATA sections and processing instructions, so that
// the XML that remains means the same document; a file whose encoding is not ASCII-compatible,
// or that holds a document type declaration, is left whole.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

struct TlistesExtraites {
    // The document handed to the XML reader.
    QByteArray texte;
    // The texts taken out, in order; they point into the bytes read, which must outlive them.
    std::vector<QByteArrayView> listes;
};

// The target of the processing instruction left in place of a text; its data is the text's index.
inline const QString cibleListeExtraite = QStringLiteral("tavinexo-liste");

TlistesExtraites ExtraitListes(const QByteArray& octets);
