#pragma once
// Tables written by the tests into a temporary folder and imported into an emptied document,
// with a scripted user and a document view that keeps the expression lines.
#include "io/csv.h"
#include "io/tw3_empreinte.h"
#include "io/tw3_fenetres.h"
#include "model/compile.h"
#include "model/compile_parseur.h"
#include "reglages/tavmain_etat.h"
#include "util/tavutil_messages.h"

#include "../support/utilisateur_factice.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <iterator>
#include <optional>
#include <limits>
#include <vector>

inline constexpr double manqueCSV = std::numeric_limits<double>::quiet_NaN();

class ImportCSV : public ::testing::Test {
protected:
    QTemporaryDir dossier;
    TutilisateurFactice utilisateur;
    TvueDocumentMemoire vue;

    void SetUp() override
    {
        ASSERT_TRUE(dossier.isValid());
        InitialisationCompile();
        RazDocument();
        vuePrecedente_ = FixeVueDocument(&vue);
        erreurFichier.clear();
    }

    void TearDown() override
    {
        FixeVueDocument(vuePrecedente_);
        RazDocument();
        modeAcquisition = acqClavier;
    }

    QString Ecrit(const QByteArray& contenu, const QString& nom = QStringLiteral("table.csv"))
    {
        const QString chemin = dossier.filePath(nom);
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenu);
        return chemin;
    }

    // Writes the table, imports it and checks that the file was left as it was. Into an empty
    // document, the table is first read by pieces of a few bytes, which must give the same
    // document, messages and answer as the file read whole; that reading then goes.
    bool Importe(const QByteArray& contenu, bool nouveau = true, bool isPasco = false,
                 const TformatsDate& formats = TformatsDate())
    {
        const QString chemin = Ecrit(contenu);
        const bool comparee = nouveau && NbreGrandeurs == 0 && NbrePages == 0;
        const Tlecture parPieces = comparee ? LectureParPieces(chemin, isPasco, formats) : Tlecture();
        const qsizetype erreurs = std::ssize(utilisateur.erreurs);
        const qsizetype messages = utilisateur.messages.size();
        const bool lu = ImporteFichierCSV(chemin, nouveau, isPasco, formats);
        if (comparee) {
            const Tlecture entiere{lu, erreurFichier, Empreinte(), utilisateur.textesErreurs().mid(erreurs),
                                   utilisateur.messages.mid(messages)};
            EXPECT_EQ(parPieces.lu, entiere.lu) << "read by pieces";
            EXPECT_EQ(parPieces.erreur, entiere.erreur) << "read by pieces";
            EXPECT_EQ(parPieces.empreinte, entiere.empreinte) << "read by pieces";
            EXPECT_EQ(parPieces.erreurs, entiere.erreurs) << "read by pieces";
            EXPECT_EQ(parPieces.messages, entiere.messages) << "read by pieces";
        }
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), contenu) << "the importer wrote the user's file";
        return lu;
    }

    static QStringList Noms()
    {
        QStringList noms;
        for (int i = 0; i < NbreGrandeurs; ++i)
            noms << tabGrandeurs[i]->nom;
        return noms;
    }

    static Tgrandeur& Grandeur(const QString& nom)
    {
        const TcodeGrandeur g = IndexGrandeur(nom);
        EXPECT_NE(g, grandeurInconnue) << qPrintable(nom);
        return *tabGrandeurs[g == grandeurInconnue ? 0 : g];
    }

    // The values of a quantity on a page (the current page by default), NaN kept.
    static std::vector<double> Valeurs(const QString& nom, int page = 0)
    {
        const Tpage& p = *tabPages[page == 0 ? pageCourante : page];
        const TcodeGrandeur g = IndexGrandeur(nom);
        EXPECT_NE(g, grandeurInconnue) << qPrintable(nom);
        if (g == grandeurInconnue)
            return {};
        return std::vector<double>(p.ValeurVar[g].begin(), p.ValeurVar[g].begin() + p.nmes());
    }

private:
    TvueDocument* vuePrecedente_ = nullptr;

    struct Tlecture {
        bool lu = false;
        QString erreur;
        QByteArray empreinte;
        QStringList erreurs;
        QStringList messages;
    };

    static QByteArray Empreinte()
    {
        const std::optional<TempreinteDocument> e = EmpreinteDocument();
        return e ? e->octets : QByteArray();
    }

    // The import of the table read by three bytes at a time, then the document, the view and the
    // user as they were before it.
    Tlecture LectureParPieces(const QString& chemin, bool isPasco, const TformatsDate& formats)
    {
        const QStringList memo = vue.memo;
        const std::deque<bool> reponses = utilisateur.reponses;
        const auto erreurs = utilisateur.erreurs;
        const auto questions = utilisateur.questions;
        const QStringList messages = utilisateur.messages;
        const auto precedents = TfichierCSV::FixeLectureParPieces(0, 3);
        Tlecture l;
        l.lu = ImporteFichierCSV(chemin, true, isPasco, formats);
        TfichierCSV::FixeLectureParPieces(precedents.first, precedents.second);
        l.erreur = erreurFichier;
        l.empreinte = Empreinte();
        l.erreurs = utilisateur.textesErreurs().mid(std::ssize(erreurs));
        l.messages = utilisateur.messages.mid(messages.size());
        RazDocument();
        vue.memo = memo;
        utilisateur.reponses = reponses;
        utilisateur.erreurs = erreurs;
        utilisateur.questions = questions;
        utilisateur.messages = messages;
        erreurFichier.clear();
        return l;
    }
};

// Equal, NaN matching NaN.
inline ::testing::AssertionResult MemesValeurs(const std::vector<double>& obtenues, const std::vector<double>& attendues)
{
    if (obtenues.size() != attendues.size())
        return ::testing::AssertionFailure() << obtenues.size() << " values instead of " << attendues.size();
    for (std::size_t i = 0; i < obtenues.size(); ++i) {
        const bool egales = std::isnan(attendues[i]) ? std::isnan(obtenues[i])
                                                     : std::fabs(obtenues[i] - attendues[i]) <=
                                                           1E-9 * std::max(1.0, std::fabs(attendues[i]));
        if (!egales)
            return ::testing::AssertionFailure() << "row " << i << ": " << obtenues[i] << " instead of " << attendues[i];
    }
    return ::testing::AssertionSuccess();
}
