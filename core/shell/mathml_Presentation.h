#pragma once
// The formula view of the quantities window: an HTML page in which every calculated quantity and
// every model line of the document is a MathML presentation expression (elements under the
// prefix "m"). The page is built line by line in pageMathML and saved as "essai.html" in a folder
// of the program's own, from which a browser shows it.
#include <QString>
#include <QStringList>

struct Telement;
class Tmodele;

// The lines of the page being built.
extern QStringList pageMathML;

// Empties the page and adds its head, up to "<body>".
void DebutPageMathML(const QString& titre);
// A heading in bold.
void TitreMathML(const QString& texte);
// The formula of calculated quantity `index`, then "<br/>".
void GrandeurMathML(int index);
// The formula of one model line.
void ModeleMathML(const Tmodele& modele);
void FinPageMathML();
// Saves the page in UTF-8 with the byte-order signature; raises EInOutError when it cannot be
// written.
void SauvePageMathML(const QString& nomFichier);

// The whole page of the document: its calculated quantities under "Phys. quantities", then its
// fitted and defined models under "Fit" when it has some.
void ConstruitPageMathML();
// Where the page is saved: "essai.html" in a folder of the program's own, removed when it ends
// (the user's folder may hold a page of that name); empty when that folder cannot be made.
QString FichierPageMathML();

// The MathML text of a tree; empty for nil and for the kinds of node that have no formula.
QString ElementMathML(const Telement* p);
// A name: a plain identifier for one character, an italic one for a longer name.
QString IdentMathML(const QString& nom);
// The text that stands for one character of a name.
QString CaractereMathML(QChar c);
QString IfThenElseMathML(const Telement* p);
QString PieceWiseMathML(const Telement* p);
QString IntegraleMathML(const Telement* p);
QString FonctionGlbMathML(const Telement* p);
