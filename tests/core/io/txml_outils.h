#pragma once
// The XML document's tests: the native document's fixture (a document in memory, a fake of the
// windows, every setting put back), files written as the tests give them, and a small tree of the
// elements of a written file to look at.
#include "io/txml.h"
#include "tw3_outils.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

// An element as written: its name, attributes, text and child elements.
struct ElementLu {
    QString nom;
    QList<QPair<QString, QString>> attributs;
    QString texte;
    std::vector<ElementLu> enfants;

    QString attribut(const QString& cle) const
    {
        for (const auto& [c, v] : attributs)
            if (c == cle)
                return v;
        return {};
    }
    // The children of that name, in order.
    std::vector<const ElementLu*> tous(const QString& n) const
    {
        std::vector<const ElementLu*> liste;
        for (const ElementLu& e : enfants)
            if (e.nom == n)
                liste.push_back(&e);
        return liste;
    }
    const ElementLu* premier(const QString& n) const
    {
        const auto liste = tous(n);
        return liste.empty() ? nullptr : liste.front();
    }
    QStringList noms() const
    {
        QStringList liste;
        for (const ElementLu& e : enfants)
            liste << e.nom;
        return liste;
    }
};

inline ElementLu LitArbre(const QByteArray& octets)
{
    QXmlStreamReader xml(octets);
    ElementLu racine;
    std::vector<ElementLu*> pile;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ElementLu* e = &racine;
            if (!pile.empty())
                e = &pile.back()->enfants.emplace_back();
            e->nom = xml.name().toString();
            for (const QXmlStreamAttribute& a : xml.attributes())
                e->attributs.append({a.name().toString(), a.value().toString()});
            pile.push_back(e);
        } else if (xml.isEndElement()) {
            pile.pop_back();
        } else if (xml.isCharacters() && !xml.isWhitespace() && !pile.empty()) {
            pile.back()->texte += xml.text();
        }
    }
    EXPECT_FALSE(xml.hasError()) << qPrintable(xml.errorString());
    return racine;
}

class DocumentXML : public DocumentTw3 {
protected:
    void TearDown() override
    {
        for (const QString& nom : NomsElementsFenetres())
            EnregistreElementFenetre(nom, {});
        nbrePointsDerivee = 5;
        DocumentTw3::TearDown();
    }

    QString cheminXML(const QString& nom = QStringLiteral("essai.txml")) const { return chemin(nom); }

    // Writes the document and gives the file's bytes.
    QByteArray EcritXML()
    {
        EXPECT_NO_THROW(EcritDocumentXML(cheminXML()));
        return Contenu(cheminXML());
    }
    ElementLu EcritArbre() { return LitArbre(EcritXML()); }

    // Reads a file as the new document, the way the program opens one.
    static bool RelitXML(const QString& nom)
    {
        RazDocument();
        return LitDocumentXML(nom);
    }
    // Writes a text as a file and reads it as the new document.
    bool LitTexte(const QByteArray& texte, const QString& nom = QStringLiteral("texte.txml"))
    {
        QFile f(chemin(nom));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texte);
        f.close();
        return RelitXML(f.fileName());
    }
    // A document of the program around the given elements.
    bool LitElements(const QByteArray& elements) { return LitTexte("<?xml version=\"1.0\"?>\n<Tavinexo>" + elements + "</Tavinexo>"); }

    static Tgrandeur* Nomme(const QString& nom)
    {
        for (int i = 0; i < NbreGrandeurs; ++i)
            if (tabGrandeurs[i]->nom == nom)
                return tabGrandeurs[i];
        return nullptr;
    }
    static std::vector<double> Colonne(int page, const QString& nom, bool incert = false)
    {
        const Tgrandeur* g = Nomme(nom);
        if (!g || !tabPages[page])
            return {};
        const TVecteur& c = (incert ? tabPages[page]->IncertVar : tabPages[page]->ValeurVar)[g->indexG];
        return {c.begin(), c.begin() + tabPages[page]->nmes()};
    }
};

// Compares two columns, missing values equal to missing values. The file keeps 15 significant
// digits, so a value read back may differ from the one written in its last bits. (An exact
// comparison of the same name in csv_outils.h used to be replaced by this one at link time.)
inline ::testing::AssertionResult MemesValeursXML(const std::vector<double>& a, const std::vector<double>& b)
{
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << a.size() << " values against " << b.size();
    for (std::size_t i = 0; i < a.size(); ++i) {
        const bool egales = std::isnan(b[i]) ? std::isnan(a[i])
                                             : std::fabs(a[i] - b[i]) <= 1E-9 * std::max(1.0, std::fabs(b[i]));
        if (!egales)
            return ::testing::AssertionFailure() << "row " << i << ": " << a[i] << " against " << b[i];
    }
    return ::testing::AssertionSuccess();
}
