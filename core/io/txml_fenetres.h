#pragma once
// What the XML document needs of the windows that keep settings in it, which core does not see:
// the twin of the registry of window blocks of the native document (io/tw3_fenetres.h). Each
// window records, when its code starts, how to fill its element and how to read it back; the
// document writer and reader know the elements only by their names.
#include <QString>
#include <QStringList>

#include <functional>

class QXmlStreamReader;
class QXmlStreamWriter;

struct TelementFenetreXML {
    // The window exists: its element is written only then, except "Graphe", always written.
    std::function<bool()> existe;
    // Fills the window's element, which is open in the writer (its start written, its end to come).
    std::function<void(QXmlStreamWriter&)> EcritConfigXML;
    // Called with the reader on the start of the window's element: makes sure the window exists,
    // reads the element's children and returns with the reader on the element's end.
    std::function<void(QXmlStreamReader&)> LitConfigXML;
};

// The names of the elements, in the order they are written.
inline const QString elementGraphe = QStringLiteral("Graphe");
inline const QString elementFourier = QStringLiteral("FOURIER");
inline const QString elementGrapheP = QStringLiteral("GrapheP");
const QStringList& NomsElementsFenetres();

// Records the element of the window that has this name, replacing what was recorded (an empty one
// takes it out). False for a name that is not one of the list above.
bool EnregistreElementFenetre(const QString& nom, TelementFenetreXML element);
// The element recorded under the name (compared with its letter case); nullptr when none.
const TelementFenetreXML* ElementFenetre(const QString& nom);
