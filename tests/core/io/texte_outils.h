#pragma once
// The document of the hand-over text tests: the fixture of the native document's tests, with
// the exchange reader answering the add-page question from a script and the user's locale set
// to one that writes dates day first.
#include "io/texte_echange.h"
#include "tw3_outils.h"
#include "util/tavutil_nombres.h"

#include <QLocale>

#include <deque>
#include <initializer_list>

class EchangeFactice : public TechangeTexte {
public:
    // The answers to the add-page question, in order; Cancel once used up.
    std::deque<int> reponses;
    // What the question showed each time: the document's variables, then the text's columns.
    QList<std::pair<QStringList, QStringList>> questions;

    int ChoisitAjoutPage(const QStringList& grandeurs, const QStringList& colonnes) override
    {
        questions.append({grandeurs, colonnes});
        if (reponses.empty())
            return resultatAnnule;
        const int r = reponses.front();
        reponses.pop_front();
        return r;
    }
};

// The separator that the first lines of a text give, checked case by case.
struct CasSeparateur {
    std::initializer_list<const char*> lignes;
    TformatSepare mode;
    char16_t separateur;
};
inline void VerifieSeparateurs(std::initializer_list<CasSeparateur> cas)
{
    for (const CasSeparateur& c : cas) {
        TtableTexte table;
        for (const char* l : c.lignes)
            table.donnees << QString::fromUtf8(l);
        SCOPED_TRACE(table.donnees.join(u'|').toStdString());
        table.ChoisitSeparateur();
        EXPECT_EQ(table.avecTab, c.mode);
        EXPECT_EQ(table.separateurCSV, QChar(c.separateur));
    }
}

class DocumentTexte : public DocumentTw3 {
protected:
    EchangeFactice echange;
    QLocale localePrecedente_ = localeUtilisateur();

    void SetUp() override
    {
        DocumentTw3::SetUp();
        setLocaleUtilisateur(QLocale(QLocale::French, QLocale::France));
        listeAcquisition.Clear();
        erreurFichier.clear();
    }
    void TearDown() override
    {
        setLocaleUtilisateur(localePrecedente_);
        listeAcquisition.Clear();
        erreurFichier.clear();
        DocumentTw3::TearDown();
    }

    void Texte(std::initializer_list<const char*> lignes)
    {
        echange.donnees.clear();
        for (const char* l : lignes)
            echange.donnees << QString::fromUtf8(l);
    }

    static Tgrandeur& G(const char* nom)
    {
        const int index = IndexNom(QString::fromUtf8(nom));
        EXPECT_NE(index, grandeurInconnue) << nom;
        static Tgrandeur absente;
        return index == grandeurInconnue ? absente : *tabGrandeurs[index];
    }
    // Row r of a quantity's values (or uncertainties) on page p.
    static double V(const char* nom, int r, int p = 1, bool incert = false)
    {
        const Tgrandeur& g = G(nom);
        const Tpage& page = *tabPages[p];
        return (incert ? page.IncertVar : page.ValeurVar)[g.indexG][static_cast<std::size_t>(r)];
    }
    static QStringList Noms()
    {
        QStringList noms;
        for (int i = 0; i < NbreGrandeurs; ++i)
            noms << tabGrandeurs[i]->nom;
        return noms;
    }
};
